// A drop-down bound to a list model (a catalogue list): it shows one column
// of the list, keeps showing it when the list is read again, can take typed
// text that completes on any part of a name ("ETD 3" offers the ETD 3x
// types), and leaves the mouse wheel alone unless it has the keyboard focus,
// so scrolling a page never changes the selection by accident.
#pragma once

#include <QComboBox>
#include <QString>
#include <functional>

class QAbstractItemModel;
class QCompleter;

namespace gb::widgets {

class TListComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TListComboBox(QWidget* parent = nullptr);

  // Shows `model`'s column `column()` (asked again whenever the model is
  // reset, since a re-read list may move its columns).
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
  void ApplyColumn();
  void TypedTextEntered();

  std::function<int()> column_;
  QCompleter* completer_ = nullptr;
};

}  // namespace gb::widgets
