// gaussbench-cli: the calculation pages without a window.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "CliCommands.h"
#include "CliSelection.h"
#include "data/DataErrors.h"
#include "data/ProgramPlaces.h"
#include "data/TDm.h"
#include "magnetics/MagneticsError.h"

namespace {

// One line on standard error.  Messages quote the user's input only as
// short excerpts; whatever else comes from outside (a path, a storage
// message) still gets no control character through and no endless line.
void PrintErr(const QString& text) {
  constexpr int kLongest = 600;
  QString line = text.left(kLongest);
  for (QChar& c : line)
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) c = QLatin1Char('?');
  if (text.size() > kLongest) line += QStringLiteral("...");
  std::fputs(("gaussbench-cli: " + line + "\n").toUtf8().constData(), stderr);
}

void PrintOut(const QByteArray& text) { std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout); }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);

  QString catalogueFolder = QCoreApplication::applicationDirPath();
  bool catalogueGiven = false;
  while (!args.isEmpty() && args.first().size() > 1 && args.first().startsWith(QLatin1Char('-'))) {
    const QString option = args.takeFirst();
    if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
      PrintOut(gb::cli::ProgramHelp().toUtf8());
      return gb::cli::kExitOk;
    }
    if (option == QLatin1String("--catalogue") || option.startsWith(QLatin1String("--catalogue="))) {
      if (catalogueGiven) {
        PrintErr("--catalogue is given more than once");
        return gb::cli::kExitRefused;
      }
      catalogueGiven = true;
      QString path = option.section(QLatin1Char('='), 1);
      if (!option.contains(QLatin1Char('='))) {
        if (args.isEmpty()) {
          PrintErr("--catalogue needs a path");
          return gb::cli::kExitRefused;
        }
        path = args.takeFirst();
      }
      const QFileInfo info(path);
      if (info.fileName() != gb::data::TDm::CatalogueFileName()) {
        PrintErr(QStringLiteral("--catalogue: the catalogue file is called %1").arg(gb::data::TDm::CatalogueFileName()));
        return gb::cli::kExitRefused;
      }
      catalogueFolder = info.absolutePath();
      continue;
    }
    PrintErr(QStringLiteral("unknown option %1 (see --help)").arg(gb::cli::Excerpt(option)));
    return gb::cli::kExitRefused;
  }
  if (args.isEmpty()) {
    PrintErr("no command given (see --help)");
    return gb::cli::kExitRefused;
  }
  const QString command = args.takeFirst();
  if (!gb::cli::IsCommand(command)) {
    PrintErr(QStringLiteral("unknown command '%1' (see --help)").arg(gb::cli::Excerpt(command)));
    return gb::cli::kExitRefused;
  }
  if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
    PrintOut(gb::cli::CommandHelp(command).toUtf8());
    return gb::cli::kExitOk;
  }

  gb::data::TDm dm;
  try {
    // Without --catalogue: the program's own catalogue, installed or not,
    // with the user's cores beside an installed one.  Only material-import
    // writes: it makes the user database when there is none (none there is
    // no user cores and no user materials).
    const gb::data::TProgramPlaces places =
        catalogueGiven ? gb::data::TProgramPlaces{catalogueFolder, catalogueFolder, QString()}
                       : gb::data::FindProgramPlaces(catalogueFolder);
    dm.Open(places.catalogueFolder, places.userDatabase);
  } catch (const gb::data::CatalogueOpenError& e) {
    PrintErr(e.message().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return gb::cli::kExitCatalogue;
  } catch (const gb::data::DataError& e) {
    PrintErr(e.message());
    return gb::cli::kExitCatalogue;
  }

  try {
    const gb::cli::Output output = gb::cli::RunCommand(dm, command, args);
    PrintOut(output.out);
    for (const QString& warning : output.warnings) PrintErr(QStringLiteral("warning: ") + warning);
    return output.exitCode;
  } catch (const gb::data::CatalogueReadError& e) {
    // Damaged or locked: the catalogue cannot be read, whatever was asked.
    PrintErr(e.message());
    return gb::cli::kExitCatalogue;
  } catch (const gb::cli::Refused& e) {
    PrintErr(QString::fromUtf8(e.what()));
    return gb::cli::kExitRefused;
  } catch (const gb::data::NoDataError& e) {
    PrintErr(e.message());
    return gb::cli::kExitNoData;
  } catch (const gb::magnetics::MagneticsError& e) {
    PrintErr(QString::fromUtf8(e.what()));
    return gb::cli::kExitRefused;
  } catch (const gb::data::DataError& e) {
    PrintErr(e.message());
    return gb::cli::kExitNoData;
  }
}
