#include "VersionInfo.h"

#include <iterator>
#include <stdexcept>

namespace gb::app {

namespace {

const QString kCompiledOn = QStringLiteral("; compiled on: ");

}  // namespace

QString FormatTranslation(std::uint16_t lang, std::uint16_t charSet) {
  return QStringLiteral("%1%2").arg(lang, 4, 16, QLatin1Char('0')).arg(charSet, 4, 16, QLatin1Char('0'));
}

TVerInfo::TVerInfo(const TFixedFileInfo& fixed, std::vector<TTransRec> translations,
                   std::map<QString, std::map<QString, QString>> strings)
    : fHasVerInfo(true), fFixedFileInfo(fixed), fTransTable(std::move(translations)), strings_(std::move(strings)) {}

TVerInfo TVerInfo::ForProgram() {
#ifdef GB_VERSION_TWEAK
  constexpr int build = GB_VERSION_TWEAK;
#else
  constexpr int build = 0;
#endif
  const TFixedFileInfo fixed{GB_VERSION_MAJOR, GB_VERSION_MINOR, GB_VERSION_PATCH, build};
  const TTransRec english{1033, 1200};
  const QString version = Sto_GetFmtFileVersion(TVerInfo(fixed, {}), QStringLiteral("%d.%d.%d.%d"));
  std::map<QString, QString> texts{
      {QStringLiteral("ProductName"), QStringLiteral("Gaussbench")},
      {QStringLiteral("FileDescription"), QStringLiteral("Gaussbench - design aid for ferrite cores")},
      {QStringLiteral("FileVersion"), version},
      {QStringLiteral("ProductVersion"), version},
      {QStringLiteral("LegalCopyright"), QStringLiteral("Copyright (c) the Gaussbench authors")},
  };
  return TVerInfo(fixed, {english}, {{FormatTranslation(english.Lang, english.CharSet), texts}});
}

const TTransRec& TVerInfo::Translations(int index) const {
  if (index < 0 || index >= TranslationCount()) throw std::out_of_range("translation index out of range");
  return fTransTable[static_cast<std::size_t>(index)];
}

QString TVerInfo::GetTranslation(int index) const {
  const TTransRec& rec = Translations(index);
  return FormatTranslation(rec.Lang, rec.CharSet);
}

QString TVerInfo::GetString(const QString& trans, const QString& name) const {
  const auto table = strings_.find(trans);
  if (table == strings_.end()) return {};
  const auto value = table->second.find(name);
  return value == table->second.end() ? QString() : value->second;
}

QString Sto_GetFmtFileVersion(const TVerInfo& info, const QString& format) {
  if (!info.HasVerInfo()) return {};
  const TFixedFileInfo& f = info.FixedFileInfo();
  const int numbers[] = {f.Major, f.Minor, f.Release, f.Build};
  std::size_t next = 0;
  QString text;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (c == QLatin1Char('%') && i + 1 < format.size()) {
      const QChar d = format[i + 1];
      if (d == QLatin1Char('%')) {
        text += c;
        ++i;
        continue;
      }
      if (d == QLatin1Char('d') && next < std::size(numbers)) {
        text += QString::number(numbers[next++]);
        ++i;
        continue;
      }
    }
    text += c;
  }
  return text;
}

QString Sto_GetFmtFileVersion(const QString& format) { return Sto_GetFmtFileVersion(TVerInfo::ForProgram(), format); }

QString ProgramVersionText(const TVerInfo& info, const QDateTime& linkTime, const QDateTime& now) {
  QString text = QStringLiteral(" ver.");
  if (!info.HasVerInfo()) return text;
  text += Sto_GetFmtFileVersion(info, QStringLiteral("%d.%d.%d.%d"));
  text += QStringLiteral("; %1 bit").arg(sizeof(void*) * 8);
  const QDateTime todayMidnight(now.date(), QTime(0, 0));
  if (info.TranslationCount() > 0 && linkTime.isValid() && linkTime <= todayMidnight) {
    const QString format = linkTime.time() == QTime(0, 0) ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("dd.MM.yyyy hh:mm");
    text += kCompiledOn + linkTime.toString(format);
  }
  return text;
}

QString ProgramVersionText() {
  return ProgramVersionText(TVerInfo::ForProgram(), ProgramLinkTime(), QDateTime::currentDateTime());
}

QString VersionLabelText(const QString& versionText) {
  const qsizetype at = versionText.indexOf(kCompiledOn);
  if (at < 0) return QLatin1Char('\n') + versionText;
  return versionText.left(at + 1) + QLatin1Char('\n') + versionText.mid(at + 1);
}

QString MainCaption(const TVerInfo& info) {
  return QStringLiteral("Gaussbench ver.") + Sto_GetFmtFileVersion(info, QStringLiteral("%d.%d.%d."));
}

}  // namespace gb::app
