/*
 * Sets up the application object: it records startup trace marks, sets the name, the program icon
 * and a style built on the current one, and routes every event through notify. notify turns any
 * exception that escapes a handler into a failure report.
 */
#include "TGaussbenchApplication.h"

#include <exception>

#include "FillsInPlace.h"
#include "Icons.h"
#include "TProgramStyle.h"
#include "data/StartupTrace.h"

namespace gb::app {

using gb::widgets::ReportFailure;
using gb::widgets::UnknownFailureText;

TGaussbenchApplication::TGaussbenchApplication(int& argc, char** argv) : QApplication(argc, argv) {
  gb::data::StartupTrace::Mark("application object");
  KeepFillsInPlace();
  setApplicationName(QStringLiteral("Gaussbench"));
  setWindowIcon(MakeIcon(IconKind::Program));
  setStyle(new TProgramStyle(style()->name()));
  gb::data::StartupTrace::Mark("program icon");
}

bool TGaussbenchApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ReportFailure(QString::fromUtf8(e.what()));
  } catch (...) {
    // Nothing may leave an event handler through Qt's own code.
    ReportFailure(UnknownFailureText());
  }
  // Reached only after a caught failure: the event counts as not handled.
  return false;
}

}  // namespace gb::app
