// The program's start: the catalogue, then the main window and the message
// loop.
#pragma once

#include <QString>
#include <functional>

class QApplication;

namespace gb::app {

class TMainForm;

// Opens the catalogue in `folder` and, when the connection is open, shows
// the main window and runs the message loop until the program ends.  The
// catalogue's standing lists are checked here and read when the first child
// window opens.  A
// catalogue that cannot be opened gives one error box and exit code 1 with
// no window; a failure after the connection opened gives an error box and
// the program goes on.  `shown` (optional) is called once the main window
// is shown, before the message loop runs.
int RunProgram(QApplication& app, const QString& folder,
               const std::function<void(TMainForm&)>& shown = {});

}  // namespace gb::app
