// The frame of a child window in the main window's MDI area.  It frees
// itself when closed and says so at once, so the main window forgets it
// before the deferred deletion happens.
#pragma once

#include <QMdiSubWindow>

namespace gb::app {

class TChildWindow : public QMdiSubWindow {
  Q_OBJECT

 public:
  explicit TChildWindow(QWidget* form, QWidget* parent = nullptr);

 signals:
  // The window accepted a close and is about to be deleted.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace gb::app
