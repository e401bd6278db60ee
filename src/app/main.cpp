// Gaussbench: a design aid for inductors and transformers on ferrite cores.
#include <QCoreApplication>
#include <exception>

#include "app/Program.h"
#include "app/TGaussbenchApplication.h"
#include "data/StartupTrace.h"

int main(int argc, char** argv) {
  gb::data::StartupTrace::Mark("main");
  gb::app::TGaussbenchApplication app(argc, argv);
  try {
    return gb::app::RunProgram(app, QCoreApplication::applicationDirPath());
  } catch (const std::exception& e) {
    // A failure outside any event handler (while the windows are built).
    gb::widgets::ReportFailure(QString::fromUtf8(e.what()));
    return 1;
  }
}
