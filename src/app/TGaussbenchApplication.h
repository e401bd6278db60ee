// The application object, with the program-wide error handler: a failure
// thrown from any event handler (a command, a page, a child window) is shown
// in one error box and the program goes on running.
#pragma once

#include <QApplication>

#include "widgets/Guarded.h"

namespace gb::app {

class TGaussbenchApplication : public QApplication {
  Q_OBJECT

 public:
  TGaussbenchApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace gb::app
