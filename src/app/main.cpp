// Gaussbench: a design aid for inductors and transformers on ferrite cores.
#include <QCoreApplication>
#include <QScopeGuard>
#include <exception>

#include "app/Program.h"
#include "app/StartupWarmup.h"
#include "app/TGaussbenchApplication.h"
#include "data/StartupTrace.h"

int main(int argc, char** argv) {
  gb::data::StartupTrace::Mark("main");
  gb::app::TStartupWarmup warmup;  // fontconfig set up while the application object connects to the display
  gb::app::TGaussbenchApplication app(argc, argv);
  warmup.ApplicationMade();  // fonts read, icons painted while the catalogue opens and the main window is built
  const auto warmupEnded = qScopeGuard([&warmup] { warmup.Finish(); });  // before the application object goes
  try {
    return gb::app::RunProgram(app, QCoreApplication::applicationDirPath());
  } catch (const std::exception& e) {
    // A failure outside any event handler (while the windows are built).
    gb::widgets::ReportFailure(QString::fromUtf8(e.what()));
    return 1;
  }
}
