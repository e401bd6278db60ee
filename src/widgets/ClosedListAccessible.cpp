#include "ClosedListAccessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHash>
#include <QItemSelectionModel>
#include <QListView>
#include <QPointer>
#include <utility>

namespace gb::widgets {

namespace {

class TClosedListItem : public QAccessibleInterface {
 public:
  TClosedListItem(QAbstractItemView* list, int row) : list_(list), row_(row) {}

  bool isValid() const override { return Index().isValid(); }
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* parent() const override { return list_ ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? Index().data().toString() : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = true;
    state.selectable = true;
    const QModelIndex index = Index();
    state.selected = index.isValid() && list_->selectionModel() && list_->selectionModel()->isSelected(index);
    return state;
  }

 private:
  QModelIndex Index() const {
    if (!list_ || !list_->model()) return {};
    const auto* shown = qobject_cast<const QListView*>(list_.data());
    return list_->model()->index(row_, shown ? shown->modelColumn() : 0, list_->rootIndex());
  }

  QPointer<QAbstractItemView> list_;
  int row_;
};

class TClosedListAccessible : public QAccessibleWidget {
 public:
  TClosedListAccessible(QAbstractItemView* list, QComboBox* owner)
      : QAccessibleWidget(list, QAccessible::List), owner_(owner) {}
  ~TClosedListAccessible() override { DropItems(); }

  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  // As with Qt's list of a drop-down: its parent is the drop-down, not the popup frame.
  QAccessibleInterface* parent() const override {
    return owner_ ? QAccessible::queryAccessibleInterface(owner_.data()) : nullptr;
  }

  // Only asked for by Qt's reports of a changed current item: the row's item,
  // kept for the few latest rows asked for.
  QAccessibleInterface* child(int row) const override {
    auto* list = qobject_cast<QAbstractItemView*>(object());
    if (!list || !list->model() || row < 0 || row >= list->model()->rowCount(list->rootIndex())) return nullptr;
    if (const auto made = items_.constFind(row); made != items_.constEnd())
      if (QAccessibleInterface* item = QAccessible::accessibleInterface(made.value())) return item;
    if (items_.size() >= kKeptItems) DropItems();
    auto* item = new TClosedListItem(list, row);
    items_.insert(row, QAccessible::registerAccessibleInterface(item));
    return item;
  }

 private:
  static constexpr int kKeptItems = 4;

  void DropItems() const {
    const QHash<int, QAccessible::Id> items = std::exchange(items_, {});
    for (const QAccessible::Id id : items) QAccessible::deleteAccessibleInterface(id);
  }

  QPointer<QComboBox> owner_;
  mutable QHash<int, QAccessible::Id> items_;
};

}  // namespace

QAccessibleInterface* NewClosedListAccessible(QAbstractItemView* list, QComboBox* owner) {
  return new TClosedListAccessible(list, owner);
}

bool IsClosedListAccessible(const QAccessibleInterface* iface) {
  return dynamic_cast<const TClosedListAccessible*>(iface) != nullptr;
}

}  // namespace gb::widgets
