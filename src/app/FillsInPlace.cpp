#include "FillsInPlace.h"

#include <QRunnable>
#include <QThreadPool>
#include <QtGlobal>

#include <functional>
#include <utility>

namespace gb::app {

void KeepFillsInPlace() {
  if (qEnvironmentVariableIsEmpty("QT_NO_GUI_THREADPOOL")) qputenv("QT_NO_GUI_THREADPOOL", "1");
}

}  // namespace gb::app

#if QT_VERSION < QT_VERSION_CHECK(6, 6, 0)  // where start() takes a std::function, not any callable
// Takes the place of Qt's own definition for the whole program (the program
// comes first when the dynamic linker looks a name up). Qt's does the same
// as the last line.
void QThreadPool::start(std::function<void()> functionToRun, int priority) {
  if (!functionToRun) return;
  if (this == QThreadPool::globalInstance()) {
    functionToRun();
    return;
  }
  start(QRunnable::create(std::move(functionToRun)), priority);
}
#endif
