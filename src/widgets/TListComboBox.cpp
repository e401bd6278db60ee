#include "TListComboBox.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QWheelEvent>
#include <algorithm>

namespace gb::widgets {

TListComboBox::TListComboBox(QWidget* parent) : QComboBox(parent) {
  // Focus by click or Tab, not by the wheel passing over it.
  setFocusPolicy(Qt::StrongFocus);
  setInsertPolicy(QComboBox::NoInsert);
}

void TListComboBox::BindList(QAbstractItemModel* model, std::function<int()> column) {
  column_ = std::move(column);
  setModel(model);
  ApplyColumn();
  // A reset model sends its item view back to column 0, and a popup that
  // shows column 0 of a list whose text is in another column has no height
  // at all: the column is set again after every reset.
  connect(model, &QAbstractItemModel::modelReset, this, &TListComboBox::ApplyColumn);
  connect(model, &QAbstractItemModel::layoutChanged, this, &TListComboBox::ApplyColumn);
}

void TListComboBox::ApplyColumn() {
  if (!column_ || !model()) return;
  const int column = std::max(0, column_());
  setModelColumn(column);
  if (auto* list = qobject_cast<QListView*>(view())) list->setModelColumn(column);
  if (completer_) {
    completer_->setModel(model());
    completer_->setCompletionColumn(column);
  }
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
