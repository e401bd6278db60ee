#pragma once

#include <QString>
#include <QStringList>
#include <utility>

namespace gb::data {
class TDm;
}

namespace gb::cli {

struct Output {
  Output(QByteArray text, int code, QStringList standardErrorWarnings = {})
      : out(std::move(text)), exitCode(code), warnings(std::move(standardErrorWarnings)) {}
  QByteArray out;  // standard output
  int exitCode = 0;
  // Warnings for standard error, one a line (CSV output has no room for them).
  QStringList warnings;
};

// Runs one subcommand on an open catalogue.  Throws Refused for bad input;
// gb::data::NoDataError when the catalogue has no data for the selection;
// gb::data::CatalogueReadError when the catalogue is damaged or locked.
Output RunCommand(gb::data::TDm& dm, const QString& command, const QStringList& args);

// Help texts.
QString ProgramHelp();
// Empty for an unknown command.
QString CommandHelp(const QString& command);
bool IsCommand(const QString& command);

}  // namespace gb::cli
