// Child windows made ahead while the program idles.  Opening one shows the
// window made ahead, which works as one made at the opening; until then it
// is nowhere to be seen (no window of its own, nothing in the main window's
// accessibility tree); a closed window is made again, afresh; what another
// program changed meanwhile is read when the window opens; a failure while
// idle stays quiet and is said when the user opens the window.
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSpinBox>
#include <QSqlTableModel>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "AccessibleTree.h"
#include "AppTestSupport.h"
#include "CatalogueFaults.h"
#include "app/TMainForm.h"
#include "corewin/AlValuePage.h"
#include "corewin/DataOverviewPage.h"
#include "corewin/TCoreForm.h"
#include "matwin/TMaterialPropertiesForm.h"
#include "widgets/Reporter.h"

namespace {

using gb::app::TMainForm;
using gb::corewin::TCoreForm;
using gb::test::PrepareWindows;
using gb::test::ProcessEvents;
using gb::test::ProgramFolder;

// The texts of a page's boxes, by name.
QStringList Texts(const QWidget& page) {
  QStringList texts;
  for (const QLineEdit* edit : page.findChildren<QLineEdit*>())
    if (!edit->objectName().isEmpty()) texts << edit->objectName() + QLatin1Char('=') + edit->text();
  return texts;
}

}  // namespace

TEST(PreparedWindows, OpeningShowsTheWindowMadeAheadAndAClosedOneIsMadeAfresh) {
  ProgramFolder folder;
  TMainForm main(folder.Dm(), folder.Path());
  main.show();
  ProcessEvents();
  const auto windowsBefore = QGuiApplication::topLevelWindows().size();
  const int accessibleBefore = gb::test::CountAccessible(&main);

  ASSERT_TRUE(PrepareWindows(main));
  QPointer<TCoreForm> core = qobject_cast<TCoreForm*>(main.PreparedCoreForm());
  ASSERT_NE(core, nullptr);
  ASSERT_NE(qobject_cast<gb::matwin::TMaterialPropertiesForm*>(main.PreparedMaterialForm()), nullptr);
  for (int page = 0; page < core->pgMain()->count(); ++page) EXPECT_TRUE(core->IsPageMade(page)) << page;
  EXPECT_FALSE(core->isVisible());
  EXPECT_EQ(QGuiApplication::topLevelWindows().size(), windowsBefore) << "no window of its own before it opens";
  EXPECT_EQ(gb::test::CountAccessible(&main), accessibleBefore);
  EXPECT_TRUE(main.MdiArea()->subWindowList().isEmpty());
  EXPECT_FALSE(main.CoreFormExist());

  main.OpenCoreWindow(TCoreForm::AlValue);
  ProcessEvents();
  ASSERT_EQ(main.CoreForm(), core.data());
  EXPECT_EQ(main.PreparedCoreForm(), nullptr);
  EXPECT_EQ(core->pgMain()->currentIndex(), TCoreForm::AlValue);
  ASSERT_EQ(main.MdiArea()->subWindowList().size(), 1);
  EXPECT_TRUE(main.MdiArea()->subWindowList().first()->isMaximized());
  EXPECT_EQ(main.MdiArea()->currentSubWindow(), main.MdiArea()->subWindowList().first());
  EXPECT_TRUE(core->AlValuePage()->isVisible());

  // The page shows what a window made at the opening shows.
  {
    TMainForm other(folder.Dm(), folder.Path());
    other.show();
    other.OpenCoreWindow(TCoreForm::AlValue);
    ProcessEvents();
    EXPECT_EQ(Texts(*core->AlValuePage()), Texts(*other.CoreForm()->AlValuePage()));
  }

  // Closed after a change, the window is made again as new.
  auto* turns = core->findChild<QSpinBox*>(QStringLiteral("edtTurns"));
  ASSERT_NE(turns, nullptr);
  const int defaultTurns = turns->value();
  turns->setValue(defaultTurns + 7);
  main.MdiArea()->subWindowList().first()->close();
  ASSERT_TRUE(PrepareWindows(main));
  EXPECT_TRUE(core.isNull()) << "the closed window is freed";
  main.OpenCoreWindow(TCoreForm::AlValue);
  ProcessEvents();
  ASSERT_NE(main.CoreForm(), nullptr);
  EXPECT_EQ(main.CoreForm()->findChild<QSpinBox*>(QStringLiteral("edtTurns"))->value(), defaultTurns);

  // The material window likewise.
  QPointer<QWidget> material = main.PreparedMaterialForm();
  main.OpenMaterialWindow(gb::matwin::TMaterialPropertiesForm::UiT);
  ProcessEvents();
  EXPECT_EQ(main.MaterialFormWidget(), material.data());
  EXPECT_EQ(main.MaterialForm()->pgMain()->currentIndex(), gb::matwin::TMaterialPropertiesForm::UiT);
  EXPECT_EQ(main.MdiArea()->subWindowList().size(), 2);
}

// Every page of both windows, opened made ahead, shows what it shows in a
// window made at the opening.
TEST(PreparedWindows, EveryPageShowsWhatAWindowMadeAtTheOpeningShows) {
  gb::test::DeliveredProgram ahead;
  gb::test::DeliveredProgram atOpening;
  ASSERT_TRUE(PrepareWindows(*ahead.form));
  for (int page = 0; page < 9; ++page) {
    SCOPED_TRACE("core window page " + std::to_string(page));
    ahead.form->OpenCoreWindow(page);
    atOpening.form->OpenCoreWindow(page);
    ProcessEvents();
    EXPECT_EQ(Texts(*ahead.form->CoreForm()->pgMain()->currentWidget()),
              Texts(*atOpening.form->CoreForm()->pgMain()->currentWidget()));
  }
  using gb::matwin::TMaterialPropertiesForm;
  for (int page = 0; page < 6; ++page) {
    SCOPED_TRACE("material window page " + std::to_string(page));
    // Each time a new window: closed, the window made ahead again.
    for (gb::test::DeliveredProgram* program : {&ahead, &atOpening})
      if (QMdiSubWindow* open = program->form->MdiArea()->currentSubWindow()) open->close();
    ASSERT_TRUE(PrepareWindows(*ahead.form));
    atOpening.form->SetPrepareWindowsWhenIdle(false);
    ahead.form->OpenMaterialWindow(page);
    atOpening.form->OpenMaterialWindow(page);
    ProcessEvents();
    const TMaterialPropertiesForm* a = ahead.form->MaterialForm();
    const TMaterialPropertiesForm* b = atOpening.form->MaterialForm();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->cbMaterial()->count(), b->cbMaterial()->count());
    EXPECT_EQ(a->cbMaterial()->currentText(), b->cbMaterial()->currentText());
    EXPECT_EQ(Texts(*a->pgMain()->currentWidget()), Texts(*b->pgMain()->currentWidget()));
  }
}

// A user core another program saved while the window waited is in the grid
// and in the core list when the window opens.
TEST(PreparedWindows, UserCoresAreReadWhenTheWindowOpens) {
  ProgramFolder folder;
  TMainForm main(folder.Dm(), folder.Path());
  main.show();
  ASSERT_TRUE(PrepareWindows(main));
  auto* core = qobject_cast<TCoreForm*>(main.PreparedCoreForm());
  ASSERT_NE(core, nullptr);
  const int before = core->DataOverviewPage()->UserData()->rowCount();
  const double type = core->SelectedCoreType().Number(QStringLiteral("N"));

  gb::data::TDm otherProgram;
  otherProgram.Open(folder.Path());
  QString error;
  ASSERT_TRUE(otherProgram.CreateUserCore(type, 2, &error).has_value()) << error.toStdString();

  main.OpenCoreWindow(TCoreForm::DataOverview);
  ProcessEvents();
  ASSERT_EQ(main.CoreForm(), core);
  EXPECT_EQ(core->DataOverviewPage()->UserData()->rowCount(), before + 1);
}

// A list the catalogue cannot give: nothing is said while the program idles;
// opening the window says it, as without making ahead, and the program goes on.
TEST(PreparedWindows, AFailureWhileIdleIsSaidWhenTheWindowOpens) {
  gb::widgets::CapturingReporter messages;
  const gb::test::TempFolder folder;
  gb::test::WriteTestCatalogue(folder.Path());
  gb::test::DamageTable(folder.Path() + QStringLiteral("gbx.db"), QStringLiteral("Kernform"));
  gb::data::TDm dm;
  dm.Connect(folder.Path());
  TMainForm main(dm, folder.Path());
  main.show();
  EXPECT_TRUE(PrepareWindows(main)) << "given up";
  EXPECT_EQ(main.PreparedCoreForm(), nullptr);
  EXPECT_TRUE(messages.Messages().empty());

  EXPECT_ANY_THROW(main.OpenCoreWindow(TCoreForm::AlValue));
  EXPECT_FALSE(main.CoreFormExist());
}
