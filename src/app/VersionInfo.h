// The program's version record and the version texts of the caption and the
// about box.
//
// The record is built into the program: the four numbers come from the
// project version (GB_VERSION_MAJOR/MINOR/PATCH, build number 0 unless
// GB_VERSION_TWEAK is set), with one translation, US English / Unicode.  The
// "link time" is the time BuildStamp.cpp was compiled (__DATE__, __TIME__,
// local time of the build machine).
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

namespace gb::app {

// The file version: major, minor, release, build.
struct TFixedFileInfo {
  std::uint16_t Major = 0;
  std::uint16_t Minor = 0;
  std::uint16_t Release = 0;
  std::uint16_t Build = 0;
};

// One translation of the version texts.
struct TTransRec {
  std::uint16_t Lang = 0;
  std::uint16_t CharSet = 0;
};

// Eight lower-case hexadecimal digits: language, then character set
// (1033, 1200 -> "040904b0").
QString FormatTranslation(std::uint16_t lang, std::uint16_t charSet);

class TVerInfo {
 public:
  // No version record.
  TVerInfo() = default;
  // A record with the given numbers, translations and named texts (keyed by
  // translation text, then name).
  TVerInfo(const TFixedFileInfo& fixed, std::vector<TTransRec> translations,
           std::map<QString, std::map<QString, QString>> strings = {});

  // The record of this program.
  static TVerInfo ForProgram();

  bool HasVerInfo() const { return fHasVerInfo; }
  const TFixedFileInfo& FixedFileInfo() const { return fFixedFileInfo; }
  int TranslationCount() const { return static_cast<int>(fTransTable.size()); }
  // Throws std::out_of_range for an index outside the table.
  const TTransRec& Translations(int index) const;
  QString GetTranslation(int index) const;
  // The text stored under a translation ("040904b0") and a name
  // ("ProductName"); empty when there is none.
  QString GetString(const QString& trans, const QString& name) const;

 private:
  bool fHasVerInfo = false;
  TFixedFileInfo fFixedFileInfo;
  std::vector<TTransRec> fTransTable;
  std::map<QString, std::map<QString, QString>> strings_;
};

// The file version formatted with `format`: each "%d" takes the next of
// major, minor, release, build; "%%" is a percent sign; anything else is
// copied as it stands (a fifth "%d" is copied too).  Empty without a record.
QString Sto_GetFmtFileVersion(const TVerInfo& info, const QString& format);
// The same for this program.
QString Sto_GetFmtFileVersion(const QString& format);

// When this program was built, local time.
QDateTime ProgramLinkTime();

// " ver.M.m.r.b; 64 bit" (or "; 32 bit"), with "; compiled on: dd.MM.yyyy
// hh:mm" when the record has a translation and the link time is not later
// than today at 00:00; a link time of exactly midnight shows the date only.
// Just " ver." without a record.
QString ProgramVersionText(const TVerInfo& info, const QDateTime& linkTime, const QDateTime& now);
// The same for this program, now.
QString ProgramVersionText();

// The about box's version label: a line break after the ";" of
// "; compiled on: ", or in front of the whole text when it has no date.
QString VersionLabelText(const QString& versionText);

// The main window's caption: the product name, " ver." and the version as
// "%d.%d.%d." ("Gaussbench ver.0.1.0.").
QString MainCaption(const TVerInfo& info);

}  // namespace gb::app
