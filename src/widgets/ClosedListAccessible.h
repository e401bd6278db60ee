// The list of a closed drop-down as an accessibility client finds it: a list
// without items (the drop-down itself names the selected one).  The
// drop-down keeps its list's selection on its current item, and Qt reports
// each change of it as a change of a list item: such a report gets an item
// interface of that row, made on demand, so a walk of the list still meets
// no item.
#pragma once

class QAbstractItemView;
class QAccessibleInterface;
class QComboBox;

namespace gb::widgets {

// An interface for `list`, the list of `owner`'s popup, while the popup is closed.
QAccessibleInterface* NewClosedListAccessible(QAbstractItemView* list, QComboBox* owner);
bool IsClosedListAccessible(const QAccessibleInterface* iface);

}  // namespace gb::widgets
