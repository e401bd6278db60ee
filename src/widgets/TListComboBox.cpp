#include "TListComboBox.h"

#include "ClosedListAccessible.h"
#include "TColumnListModel.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QCompleter>
#include <QLineEdit>
#include <QWheelEvent>

namespace gb::widgets {

TListComboBox::TListComboBox(QWidget* parent) : QComboBox(parent) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(&TListComboBox::PopupListAccessible);
    return true;
  }();
  Q_UNUSED(factoryInstalled);
  // Focus by click or Tab, not by the wheel passing over it.
  setFocusPolicy(Qt::StrongFocus);
  setInsertPolicy(QComboBox::NoInsert);
  view()->installEventFilter(this);  // the list opens and closes
}

QAccessibleInterface* TListComboBox::PopupListAccessible(const QString&, QObject* object) {
  // The list of one of ours sits in the popup frame the drop-down owns.  (The
  // drop-down is not asked for its view: this runs while the view is made.)
  auto* list = qobject_cast<QAbstractItemView*>(object);
  QWidget* frame = list ? list->parentWidget() : nullptr;
  auto* owner = frame && frame->windowType() == Qt::Popup ? qobject_cast<TListComboBox*>(frame->parentWidget()) : nullptr;
  if (!owner) return nullptr;
  owner->popupAccessibleMade_ = true;
  if (list->isVisible()) return nullptr;  // open: Qt's own list, one item per row
  return NewClosedListAccessible(list, owner);
}

void TListComboBox::MatchPopupAccessible() {
  if (!popupAccessibleMade_) return;  // no client has asked: nothing to match
  QAbstractItemView* list = view();
  QAccessibleInterface* made = QAccessible::queryAccessibleInterface(list);
  const bool closedKind = IsClosedListAccessible(made);
  if (!made || closedKind != list->isVisible()) return;
  popupAccessibleMade_ = false;
  QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

TListComboBox::~TListComboBox() {
  // The list model goes before the popup.  Each item the popup handed to an
  // accessibility client holds an index into the model: with the model gone
  // those indexes are void and the items go at once, whereas a model that
  // outlives the popup updates its index records for every item dropped.
  delete list_;
  list_ = nullptr;
}

void TListComboBox::BindList(QAbstractItemModel* model, std::function<int()> column) {
  auto* list = new TColumnListModel(model, std::move(column), this);
  setModel(list);
  delete list_;  // a list bound before
  list_ = list;
  if (completer_) {
    completer_->setModel(list_);
    completer_->setCompletionColumn(0);
  }
  // A reset list empties the text field of an editable drop-down: the
  // selected name goes back in.
  connect(list_, &QAbstractItemModel::modelReset, this, &TListComboBox::ShowSelectedName);
}

void TListComboBox::ShowSelectedName() {
  if (isEditable() && currentIndex() >= 0 && lineEdit() && !lineEdit()->hasFocus())
    lineEdit()->setText(itemText(currentIndex()));
}

void TListComboBox::SetTypeToSearch(bool on) {
  if (!on) {
    setEditable(false);
    completer_ = nullptr;
    return;
  }
  setEditable(true);
  completer_ = new QCompleter(this);
  completer_->setModel(model());
  completer_->setCompletionColumn(modelColumn());
  completer_->setCaseSensitivity(Qt::CaseInsensitive);
  completer_->setFilterMode(Qt::MatchContains);
  completer_->setCompletionMode(QCompleter::PopupCompletion);
  completer_->setMaxVisibleItems(maxVisibleItems());
  setCompleter(completer_);
  // The combo box selects the row of a picked completion itself and emits
  // activated; Enter on typed text that is a whole name does the same there.
  // What remains is text that names nothing: back to the selected name.
  connect(lineEdit(), &QLineEdit::editingFinished, this, &TListComboBox::TypedTextEntered);
  lineEdit()->installEventFilter(this);
  view()->installEventFilter(this);
}

bool TListComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view() && event->type() == QEvent::Show) {
    MatchPopupAccessible();  // before the list takes the focus and names its current item
  } else if (watched == view() && event->type() == QEvent::Hide) {
    // Later: the list may close from inside a call on one of its items.
    QMetaObject::invokeMethod(this, &TListComboBox::MatchPopupAccessible, Qt::QueuedConnection);
  }
  if (!completer_) return QComboBox::eventFilter(watched, event);
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool searching = completer_->popup() && completer_->popup()->isVisible();
    if (mouse->button() == Qt::LeftButton && !searching && isEnabled()) {
      showPopup();
      return true;
    }
  }
  if (watched == view() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (!text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      // Typing in the open list searches: the text field takes over.
      hidePopup();
      lineEdit()->setFocus(Qt::OtherFocusReason);
      lineEdit()->selectAll();
      QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), text);
      QApplication::sendEvent(lineEdit(), &typed);
      return true;
    }
  }
  return QComboBox::eventFilter(watched, event);
}

void TListComboBox::TypedTextEntered() {
  if (!isEditable() || !lineEdit()) return;
  const int row = findText(lineEdit()->text(), Qt::MatchFixedString);
  if (row < 0 || row != currentIndex()) lineEdit()->setText(currentIndex() >= 0 ? itemText(currentIndex()) : QString());
}

void TListComboBox::wheelEvent(QWheelEvent* event) {
  if (!hasFocus()) {
    event->ignore();  // the page scrolls instead
    return;
  }
  QComboBox::wheelEvent(event);
}

void TListComboBox::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  // A popup of the completer takes the focus for a moment; leave the text alone then.
  if (completer_ && completer_->popup() && completer_->popup()->isVisible()) return;
  TypedTextEntered();
}

}  // namespace gb::widgets
