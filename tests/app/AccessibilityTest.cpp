// The windows as an accessibility client (a screen reader, a UI test
// driver) walks them, on the delivered catalogue with all its core types:
// each window is a tree of a few hundred objects on every page, the core
// list offers one item per core type while it is open and none while it is
// closed, and the program closes after such walks.
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

#include "AccessibleTree.h"
#include "AppTestSupport.h"
#include "app/TMainForm.h"
#include "corewin/TCoreForm.h"
#include "data/TStandingList.h"
#include "matwin/TMaterialPropertiesForm.h"

namespace {

using gb::test::CountAccessible;
using gb::test::FindAccessible;

// A window's frame in the main window, as the client meets it.
QMdiSubWindow* Frame(QWidget* form) {
  for (QWidget* w = form; w; w = w->parentWidget())
    if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) return frame;
  return nullptr;
}

QAccessibleInterface* Below(QWidget* root, QObject* object) {
  return FindAccessible(QAccessible::queryAccessibleInterface(root),
                        [object](QAccessibleInterface* i) { return i->object() == object; });
}

// What the client finds below a drop-down: its list.
QAccessibleInterface* ListOf(QComboBox* combo) {
  return FindAccessible(QAccessible::queryAccessibleInterface(combo),
                        [](QAccessibleInterface* i) { return i->role() == QAccessible::List; });
}

constexpr int kMostObjectsOfAWindow = 2000;

}  // namespace

TEST(WindowsForAccessibilityClients, SmallTreesOnTheDeliveredCatalogue) {
  gb::test::AccessibilityOn accessibility;
  if (gb::test::AccessibilityOn::Possible()) {
    ASSERT_TRUE(QAccessible::isActive());
  }
  auto program = std::make_unique<gb::test::DeliveredProgram>();
  gb::app::TMainForm& main = *program->form;

  main.OpenCoreWindow(gb::corewin::TCoreForm::DataOverview);
  gb::test::ProcessEvents();
  gb::corewin::TCoreForm* core = main.CoreForm();
  ASSERT_NE(core, nullptr);
  QMdiSubWindow* coreFrame = Frame(core);
  ASSERT_NE(coreFrame, nullptr);
  auto* coreList = core->findChild<QComboBox*>("dblkcbbCore");
  ASSERT_NE(coreList, nullptr);
  const int coreTypes = program->dm.adsCoreHeadList()->RecordCount();
  ASSERT_GT(coreTypes, 700);  // the delivered catalogue, every type listed
  ASSERT_EQ(coreList->count(), coreTypes);

  for (int page = 0; page < core->pgMain()->count(); ++page) {
    SCOPED_TRACE("core window, page " + core->pgMain()->tabText(page).toStdString());
    main.OpenCoreWindow(page);
    gb::test::ProcessEvents();
    EXPECT_LE(CountAccessible(coreFrame), kMostObjectsOfAWindow);
    if (coreList->isVisible()) {
      EXPECT_NE(Below(coreFrame, coreList), nullptr);  // the walk passes the core list
    }
  }

  // The open core list: one item per core type, named as the list shows it.
  main.OpenCoreWindow(gb::corewin::TCoreForm::DataOverview);
  gb::test::ProcessEvents();
  coreList->showPopup();
  gb::test::ProcessEvents();
  QAccessibleInterface* open = ListOf(coreList);
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(open->childCount(), coreTypes);
  for (int row : {0, coreTypes / 2, coreTypes - 1})
    EXPECT_EQ(open->child(row)->text(QAccessible::Name), coreList->itemText(row));
  coreList->hidePopup();
  gb::test::ProcessEvents();
  EXPECT_EQ(ListOf(coreList)->childCount(), 0);
  EXPECT_LE(CountAccessible(coreFrame), kMostObjectsOfAWindow);

  main.OpenMaterialWindow(gb::matwin::TMaterialPropertiesForm::MatSpec);
  gb::test::ProcessEvents();
  gb::matwin::TMaterialPropertiesForm* material = main.MaterialForm();
  ASSERT_NE(material, nullptr);
  QMdiSubWindow* materialFrame = Frame(material);
  ASSERT_NE(materialFrame, nullptr);
  for (int page = 0; page < material->pgMain()->count(); ++page) {
    SCOPED_TRACE("material window, page " + material->pgMain()->tabText(page).toStdString());
    main.OpenMaterialWindow(page);
    gb::test::ProcessEvents();
    EXPECT_LE(CountAccessible(materialFrame), kMostObjectsOfAWindow);
    EXPECT_NE(Below(materialFrame, material->cbMaterial()), nullptr);
  }

  // The program closes after the walks (the core list once walked open).
  coreList->showPopup();
  gb::test::ProcessEvents();
  CountAccessible(coreFrame);
  coreList->hidePopup();
  main.close();
  program.reset();
  gb::test::ProcessEvents();
}

// The user-core grid holds only the columns it shows: with many user cores
// the window stays a small tree (every user core used to bring 31 cells, 20
// of them hidden columns).
TEST(WindowsForAccessibilityClients, UserCoreGridExposesItsShownColumnsOnly) {
  gb::test::AccessibilityOn accessibility;
  auto program = std::make_unique<gb::test::DeliveredProgram>();
  gb::app::TMainForm& main = *program->form;
  main.OpenCoreWindow(gb::corewin::TCoreForm::DataOverview);
  gb::test::ProcessEvents();
  gb::corewin::TCoreForm* core = main.CoreForm();
  const int type = static_cast<int>(program->dm.adsCoreHeadList()->AsNumber(QStringLiteral("N")));
  QString error;
  ASSERT_TRUE(program->dm.CreateUserCore(type, 1, &error)) << error.toStdString();
  for (int i = 0; i < 99; ++i) ASSERT_TRUE(program->dm.CreateUserCore(type, 1, &error)) << error.toStdString();
  core->Action(QStringLiteral("acRefreshUserData"))->trigger();
  gb::test::ProcessEvents();
  auto* grid = core->findChild<QAbstractItemView*>("dbdvgrdUserData");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->model()->rowCount(), 100);
  ASSERT_EQ(grid->model()->columnCount(), 10);
  const int cells = CountAccessible(grid);
  EXPECT_LE(cells, 101 * 11 + 20) << cells;  // rows and header × shown columns and row header
  EXPECT_LE(CountAccessible(Frame(core)), kMostObjectsOfAWindow);
}
