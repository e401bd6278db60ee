#pragma once

#include <QString>
#include <QStringList>

namespace gb::data {
class TDm;
}

namespace gb::cli {

struct Output {
  QByteArray out;  // standard output
  int exitCode = 0;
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
