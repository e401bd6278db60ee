// A drop-down bound to a list model (a catalogue list): it shows one column
// of the list, keeps showing it when the list is read again, can take typed
// text that completes on any part of a name ("ETD 3" offers the ETD 3x
// types), and leaves the mouse wheel alone unless it has the keyboard focus,
// so scrolling a page never changes the selection by accident.
//
// An accessibility client finds the list of a closed drop-down without
// items (the drop-down itself names the selected one) and, while the list is
// open, one item per row: a catalogue list of hundreds of rows and dozens of
// fields stays out of every walk of the window.
#pragma once

#include <QComboBox>
#include <QString>
#include <functional>

class QAbstractItemModel;
class QAccessibleInterface;
class QCompleter;

namespace gb::widgets {

class TColumnListModel;

class TListComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TListComboBox(QWidget* parent = nullptr);
  ~TListComboBox() override;

  // Shows `model`'s column `column()` (asked again whenever the model is
  // reset, since a re-read list may move its columns).  The drop-down, its
  // popup and its completer work on that one column (a TColumnListModel):
  // item i is row i of `model`, where the row's other fields stay to be read.
  void BindList(QAbstractItemModel* model, std::function<int()> column);

  // Typed text narrows the list to the names that contain it (letter case
  // ignored); picking one, or Enter on a whole name, selects it like a click
  // on the list.  Text that names nothing goes back to the selected name.
  // A click on the text opens the whole list, as on any drop-down; typing
  // while the list is open starts a search.
  void SetTypeToSearch(bool on);

  QCompleter* SearchCompleter() const { return completer_; }

 protected:
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void ShowSelectedName();
  void TypedTextEntered();
  // The accessibility factory of the popup's list: a list without items
  // while it is closed, Qt's own list while it is open.
  static QAccessibleInterface* PopupListAccessible(const QString& key, QObject* object);
  // Drops the popup list's accessibility interface when it no longer fits
  // the list's state (open or closed); the next client to ask gets one that does.
  void MatchPopupAccessible();

  TColumnListModel* list_ = nullptr;
  QCompleter* completer_ = nullptr;
  bool popupAccessibleMade_ = false;  // an interface for the popup's list was made
};

}  // namespace gb::widgets
