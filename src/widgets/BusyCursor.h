// Shows the busy cursor for the life of the object, also when a failure
// leaves the scope.
#pragma once

#include <QApplication>
#include <QCursor>

namespace gb::widgets {

class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~BusyCursor() {
    // The error handler may have restored every cursor already.
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace gb::widgets
