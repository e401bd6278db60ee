// gaussbench-cli run as a program: its exit code, standard output and error.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "TestCatalogue.h"

namespace gb::test {

struct CliRun {
  int exitCode = -1;
  QByteArray out;
  QString err;
  QJsonObject Json() const { return QJsonDocument::fromJson(out).object(); }
  QJsonObject Results() const { return Json()["results"].toObject(); }
};

inline CliRun RunCli(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(GB_CLI_PATH), args);
  p.waitForFinished(60000);
  return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

// The same on a test catalogue.
inline CliRun RunCli(const TestCatalogue& catalogue, const QStringList& args) {
  return RunCli(QStringList{"--catalogue", catalogue.FilePath()} + args);
}

#ifdef GB_DELIVERED_CATALOGUE
// The catalogue built with the program, whether this build has it, and the
// CLI run on it.
inline QString DeliveredCatalogue() { return QStringLiteral(GB_DELIVERED_CATALOGUE); }
inline bool HaveDeliveredCatalogue() { return QFile::exists(DeliveredCatalogue()); }
inline CliRun RunCliOnDelivered(const QStringList& args) {
  return RunCli(QStringList{"--catalogue", DeliveredCatalogue()} + args);
}
#endif

}  // namespace gb::test
