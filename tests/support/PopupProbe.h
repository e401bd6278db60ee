// Opens a drop-down's list the way a click does and counts the rows it shows:
// a list whose view has no height shows none.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>

namespace gb::test {

inline int VisibleRowsInPopup(QComboBox* combo) {
  combo->showPopup();
  QApplication::processEvents();
  QAbstractItemView* view = combo->view();
  int rows = 0;
  if (view->window()->isVisible() && view->height() > 4) {
    for (int r = 0; r < combo->model()->rowCount(); ++r) {
      const QRect rect = view->visualRect(view->model()->index(r, combo->modelColumn()));
      if (rect.isValid() && rect.height() > 0 && view->viewport()->rect().intersects(rect)) ++rows;
    }
  }
  combo->hidePopup();
  QApplication::processEvents();
  return rows;
}

}  // namespace gb::test
