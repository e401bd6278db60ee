// Command-line arguments and the core/material selection of the CLI.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <stdexcept>

#include "calc/InputRange.h"
#include "calc/TRow.h"
#include "calc/Warning.h"

namespace gb::data {
class TDm;
}

namespace gb::cli {

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitCatalogue = 1;  // the catalogue cannot be read (not opened, damaged, locked)
inline constexpr int kExitRefused = 2;    // bad arguments, unknown core or material
inline constexpr int kExitNoData = 3;     // the catalogue has no data for the selection

// A refusal: printed as one line on standard error, exit code 2.
class Refused : public std::runtime_error {
 public:
  explicit Refused(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// At most a short, printable piece of a user's text for a message: control
// characters (line breaks, terminal escapes) become "?", and a long text is
// cut to its beginning and "...".
QString Excerpt(const QString& text);

// A JSON document as the commands print it (indented).
QByteArray JsonText(const QJsonObject& object);

// A figure in the JSON output: null when the page has none (its warning says why).
QJsonValue JsonNumber(const std::optional<double>& v);

// The transformer's converters as ptrans and advise name them, in the order
// of the page's list.
inline constexpr const char* kTransformerConverterNames[] = {"push-pull", "single-ended", "flyback"};
// The item of the named converter in that list; -1 for a name it does not hold.
int TransformerConverterItem(const QString& name);

// Options of one subcommand: "--name value" pairs, "--flag" switches and
// positional words.  Refused: unknown options, single-dash options, an
// option given twice, and more positional words than the command takes.
class Options {
 public:
  // `valued` and `flags` list the options the command knows (without "--");
  // `words` is how many positional words it takes (core NAME: 1).
  Options(const QString& command, const QStringList& args, const QStringList& valued, const QStringList& flags,
          int words = 0);

  // The accepted ranges of the command's numeric options (the calculation
  // unit's table): refusals name them.
  void SetRanges(gb::calc::TInputRanges ranges) { ranges_ = ranges; }

  bool Has(const QString& name) const { return values_.count(name) > 0 || flags_.contains(name); }
  bool Flag(const QString& name) const { return flags_.contains(name); }
  QString Text(const QString& name) const;
  // The value read as a number the way the input boxes read it ("2,5" or
  // "2.5"); a value that is not a number is refused, so is a number beyond
  // what a double holds (1e999, 1e-400), with the option's accepted range.
  std::optional<double> Number(const QString& name) const;
  double Number(const QString& name, double fallback) const;
  const QStringList& Positional() const { return positional_; }

  // Throws Refused for the first refusal of the unit's input check (exit 2),
  // naming the option of the box it focuses, the value and the accepted range.
  void RefuseInput(const gb::calc::TWarnings& refused) const;

 private:
  QString command_;
  std::map<QString, QString> values_;
  QStringList flags_;
  QStringList positional_;
  gb::calc::TInputRanges ranges_;
};

// The selection a calculation page works on.
struct Selection {
  QString kerntyp;
  bool lowProfile = false;
  bool withHole = false;
  gb::calc::TRow core;      // the selected core variant
  gb::calc::TRow material;  // the selected material
};

// Filters the standing lists as the core window does on `page` and picks the
// core type, its variant and the material by name.  Unknown names, and a
// variant the type does not have, are refused.
Selection SelectOnPage(gb::data::TDm& dm, int page, const QString& coreName, bool lowProfile, bool withHole,
                       const QString& materialName);

}  // namespace gb::cli
