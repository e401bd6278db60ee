// The list drop-down over a wide table: it shows one column, its items are
// the table's rows (whose other fields stay readable in the table), and an
// accessibility client finds one item per row while the list is open and
// none while it is closed.
#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "AccessibleTree.h"
#include "widgets/TColumnListModel.h"
#include "widgets/TListComboBox.h"

using gb::widgets::TColumnListModel;
using gb::widgets::TListComboBox;

namespace {

// A table of `rows` rows and `columns` fields; the field "Name" sits in
// column `nameColumn` and reads "name <row>", the others "<field>/<row>".
std::unique_ptr<QStandardItemModel> Table(int rows, int columns, int nameColumn) {
  auto table = std::make_unique<QStandardItemModel>(rows, columns);
  for (int c = 0; c < columns; ++c) {
    const QString field = c == nameColumn ? QStringLiteral("Name") : QStringLiteral("f%1").arg(c);
    table->setHorizontalHeaderItem(c, new QStandardItem(field));
    for (int r = 0; r < rows; ++r)
      table->setItem(r, c, new QStandardItem(c == nameColumn ? QStringLiteral("name %1").arg(r)
                                                             : QStringLiteral("%1/%2").arg(field).arg(r)));
  }
  return table;
}

// The column of field "Name", as the windows find their list's columns.
std::function<int()> NameColumnOf(const QStandardItemModel* table) {
  return [table] {
    for (int c = 0; c < table->columnCount(); ++c)
      if (table->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Name")) return c;
    return 0;
  };
}

QStringList Names(const QAbstractItemModel& list) {
  QStringList names;
  for (int r = 0; r < list.rowCount(); ++r) names << list.index(r, 0).data().toString();
  return names;
}

// The accessible list below the drop-down (its popup's list).
QAccessibleInterface* AccessibleList(QComboBox* combo) {
  return gb::test::FindAccessible(QAccessible::queryAccessibleInterface(combo),
                                  [](QAccessibleInterface* i) { return i->role() == QAccessible::List; });
}

}  // namespace

// The list follows every change of the table: its rows are the table's
// rows, its one column the named field wherever the field moves.
TEST(ColumnListModel, FollowsTheTable) {
  auto table = Table(4, 5, 2);
  TColumnListModel list(table.get(), NameColumnOf(table.get()));
  QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(static_cast<const QAbstractItemModel&>(list).columnCount(), 1);
  EXPECT_EQ(Names(list), (QStringList{"name 0", "name 1", "name 2", "name 3"}));
  EXPECT_EQ(list.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));

  QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
  const struct {
    const char* change;
    std::function<void()> apply;
    QStringList names;
    int dataChanges;
  } cases[] = {
      {"another field changes", [&] { table->item(1, 0)->setText("x"); }, {"name 0", "name 1", "name 2", "name 3"}, 0},
      {"the name changes", [&] { table->item(1, 2)->setText("renamed"); }, {"name 0", "renamed", "name 2", "name 3"}, 1},
      {"a row is added", [&] { table->appendRow({new QStandardItem("a"), new QStandardItem("b"), new QStandardItem("new")}); },
       {"name 0", "renamed", "name 2", "name 3", "new"}, 0},
      {"a row goes", [&] { table->removeRow(0); }, {"renamed", "name 2", "name 3", "new"}, 0},
      {"a field is put before the name", [&] { table->insertColumn(0); }, {"renamed", "name 2", "name 3", "new"}, 0},
      {"the table is sorted", [&] { table->sort(3, Qt::DescendingOrder); }, {"renamed", "new", "name 3", "name 2"}, 0},
      {"the table is emptied", [&] { table->setRowCount(0); }, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    changed.clear();
    c.apply();
    EXPECT_EQ(Names(list), c.names);
    EXPECT_EQ(changed.count(), c.dataChanges);
  }
  table.reset();  // a list whose table goes is empty
  EXPECT_EQ(list.rowCount(), 0);
  EXPECT_EQ(list.Table(), nullptr);
}

// A sort of the table keeps a held item on its row of the table, as the
// drop-down's current item is held.
TEST(ColumnListModel, HeldItemsFollowASort) {
  auto table = Table(5, 3, 1);
  TColumnListModel list(table.get(), NameColumnOf(table.get()));
  const QPersistentModelIndex held(list.index(1, 0));
  table->sort(1, Qt::DescendingOrder);
  ASSERT_TRUE(held.isValid());
  EXPECT_EQ(held.row(), 3);
  EXPECT_EQ(held.data().toString(), QStringLiteral("name 1"));
}

// Item i of the drop-down is row i of the table: a pick reads the row's
// other fields from the table.
TEST(ListComboBox, PickedItemIsTheTableRow) {
  auto table = Table(30, 12, 7);
  TListComboBox combo;
  combo.BindList(table.get(), NameColumnOf(table.get()));
  combo.SetTypeToSearch(true);
  combo.show();
  QApplication::setActiveWindow(&combo);
  EXPECT_EQ(combo.count(), 30);
  EXPECT_EQ(combo.currentText(), QStringLiteral("name 0"));

  QSignalSpy picked(&combo, &QComboBox::activated);
  combo.showPopup();
  QApplication::processEvents();
  for (int i = 0; i < 4; ++i) QTest::keyClick(combo.view(), Qt::Key_Down);
  QTest::keyClick(combo.view(), Qt::Key_Return);
  ASSERT_EQ(picked.count(), 1);
  const int row = picked.at(0).at(0).toInt();
  EXPECT_EQ(row, 4);
  EXPECT_EQ(combo.currentText(), QStringLiteral("name 4"));
  EXPECT_EQ(table->index(row, 3).data().toString(), QStringLiteral("f3/4"));

  // Typed text completes on the shown field only.
  EXPECT_EQ(combo.SearchCompleter()->completionColumn(), 0);
  EXPECT_EQ(combo.SearchCompleter()->model(), combo.model());
}

// Qt's accessibility warnings (an item Qt reports on that the list cannot
// give, say), collected while it lives.
class AccessibilityWarnings {
 public:
  AccessibilityWarnings() { previous_ = qInstallMessageHandler(&Collect); }
  ~AccessibilityWarnings() { qInstallMessageHandler(previous_); }
  static QStringList& Texts() {
    static QStringList texts;
    return texts;
  }

 private:
  static void Collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && QByteArray(context.category ? context.category : "").startsWith("qt.accessibility"))
      Texts() << text;
  }
  QtMessageHandler previous_ = nullptr;
};

// An accessibility client walking the window meets no item of a closed
// list, and one item per row, named as shown, while the list is open; the
// popup opens and closes any number of times.  Qt's reports of the closed
// list's current item name the item.
TEST(ListComboBox, AccessibleItemsOnlyWhileTheListIsOpen) {
  gb::test::AccessibilityOn accessibility;
  if (gb::test::AccessibilityOn::Possible()) {
    ASSERT_TRUE(QAccessible::isActive());
  }
  AccessibilityWarnings warnings;
  AccessibilityWarnings::Texts().clear();
  auto table = Table(300, 30, 12);
  auto combo = std::make_unique<TListComboBox>();
  combo->BindList(table.get(), NameColumnOf(table.get()));
  combo->show();
  QApplication::processEvents();

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    QAccessibleInterface* closed = AccessibleList(combo.get());
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->childCount(), 0);
    EXPECT_LE(gb::test::CountAccessible(combo.get()), 5);

    combo->showPopup();
    QApplication::processEvents();
    QAccessibleInterface* open = AccessibleList(combo.get());
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->childCount(), 300);  // one per row, not one per field
    for (int row : {0, 1, 150, 299}) {
      QAccessibleInterface* item = open->child(row);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("name %1").arg(row));
      EXPECT_EQ(open->indexOfChild(item), row);
    }
    EXPECT_EQ(open->parent()->object(), combo.get());
    EXPECT_LE(gb::test::CountAccessible(combo.get()), 300 + 5);

    combo->hidePopup();
    QApplication::processEvents();
  }
  QAccessibleEvent report(combo->view(), QAccessible::SelectionAdd);
  report.setChild(8);
  QAccessibleInterface* reported = report.accessibleInterface();
  ASSERT_NE(reported, nullptr);
  EXPECT_EQ(reported->role(), QAccessible::ListItem);
  EXPECT_EQ(reported->text(QAccessible::Name), QStringLiteral("name 8"));
  EXPECT_TRUE(reported->state().invisible);
  EXPECT_EQ(AccessibleList(combo.get())->childCount(), 0);
  EXPECT_EQ(AccessibilityWarnings::Texts(), QStringList());

  // A popup whose items a client has walked goes with the drop-down.
  combo->showPopup();
  QApplication::processEvents();
  gb::test::CountAccessible(combo.get());
  combo.reset();
}
