/*
 * Puts a form in an MDI frame that copies the form's title and icon, deletes itself on close, and
 * emits Closed only when the close is accepted.
 */
#include "TChildWindow.h"

#include <QCloseEvent>

namespace gb::app {

TChildWindow::TChildWindow(QWidget* form, QWidget* parent) : QMdiSubWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWidget(form);
  setWindowTitle(form->windowTitle());
  setWindowIcon(form->windowIcon());
}

void TChildWindow::closeEvent(QCloseEvent* event) {
  QMdiSubWindow::closeEvent(event);
  if (event->isAccepted()) emit Closed();
}

}  // namespace gb::app
