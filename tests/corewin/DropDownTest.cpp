// The drop-downs of the selection band open with their rows visible, after
// any refresh, requery or filter change of the lists behind them.
#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QWheelEvent>
#include <QTest>
#include <functional>

#include "CoreWindowFixture.h"
#include "PopupProbe.h"

using gb::test::VisibleRowsInPopup;

TEST_F(CoreWindow, DropDownsOpenWithRowsAfterEveryRefresh) {
  form_->show();
  auto* core = form_->findChild<QComboBox*>("dblkcbbCore");
  auto* material = form_->findChild<QComboBox*>("dblkcbbMaterial");
  const std::function<void()> steps[] = {
      [] {},
      [this] { dm_->adsCoreHeadList()->Refresh(); },
      [this] { dm_->adsMaterialList()->Refresh(); },
      [this] { GoToPage(gb::corewin::TCoreForm::Impedance); },
      [this] { GoToPage(gb::corewin::TCoreForm::AlValue); },
      [this] {
        dm_->adsCoreHeadList()->Close();
        dm_->adsCoreHeadList()->Open(dm_->conGbx());
        dm_->adsMaterialList()->Close();
        dm_->adsMaterialList()->Open(dm_->conGbx());
      },
  };
  int step = 0;
  for (const auto& change : steps) {
    SCOPED_TRACE(step++);
    change();
    EXPECT_GE(VisibleRowsInPopup(core), std::min(core->count(), 3));
    EXPECT_GE(VisibleRowsInPopup(material), std::min(material->count(), 3));
  }
}

TEST_F(CoreWindow, CoreListCompletesTypedTextOnAnyPartOfTheName) {
  form_->show();
  QApplication::setActiveWindow(form_.get());
  auto* core = form_->findChild<QComboBox*>("dblkcbbCore");
  QLineEdit* edit = core->lineEdit();
  ASSERT_NE(edit, nullptr);
  QCompleter* completer = edit->completer();
  ASSERT_NE(completer, nullptr);

  const struct {
    const char* typed;
    QStringList offered;
  } cases[] = {
      {"m 8", {"RM 8"}},                               // inside the name, letter case ignored
      {"10", {"E 20/10/6", "Q 100", "R 10/6/4", "T 100"}},  // in the list's order
      {"zz", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QString::fromUtf8(c.typed));
    QStringList offered;
    for (int i = 0; i < completer->completionCount(); ++i) {
      completer->setCurrentRow(i);
      offered << completer->currentCompletion();
    }
    EXPECT_EQ(offered, c.offered);
    completer->popup()->hide();
  }

  // Picking an offered name selects that core type, as a click in the list would.
  edit->clear();
  QTest::keyClicks(edit, QStringLiteral("m 8"));
  ASSERT_TRUE(completer->popup()->isVisible());
  QTest::keyClick(completer->popup(), Qt::Key_Down);
  QTest::keyClick(completer->popup(), Qt::Key_Return);
  EXPECT_EQ(dm_->adsCoreHeadList()->AsText("Kerntyp"), QStringLiteral("RM 8"));
  EXPECT_EQ(core->currentText(), QStringLiteral("RM 8"));

  // Text that names nothing goes back to the selected name when the field is left.
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("no such core"));
  completer->popup()->hide();
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->text(), QStringLiteral("RM 8"));
  EXPECT_EQ(dm_->adsCoreHeadList()->AsText("Kerntyp"), QStringLiteral("RM 8"));
}

TEST_F(CoreWindow, WheelOverAClosedDropDownWithoutFocusChangesNothing) {
  form_->show();
  QApplication::setActiveWindow(form_.get());
  GoToPage(gb::corewin::TCoreForm::UeT);
  for (const char* name : {"dblkcbbCore", "dblkcbbMaterial"}) {
    SCOPED_TRACE(name);
    auto* combo = form_->findChild<QComboBox*>(name);
    form_->pgMain()->setFocus();
    const int before = combo->currentIndex();
    const QPoint centre = combo->rect().center();
    QWheelEvent down(centre, combo->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &down);
    EXPECT_EQ(combo->currentIndex(), before);
    combo->setFocus();
    QApplication::sendEvent(combo, &down);
    EXPECT_NE(combo->currentIndex(), before);  // with the focus it still scrolls the selection
  }
}

// The core list is editable, yet a click on its text opens the whole list
// like any drop-down, and typing in the open list starts a search.
TEST_F(CoreWindow, ClickOnTheCoreTextOpensTheListAndTypingSearches) {
  form_->show();
  QApplication::setActiveWindow(form_.get());
  auto* core = form_->findChild<QComboBox*>("dblkcbbCore");
  QTest::mouseClick(core->lineEdit(), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_TRUE(core->view()->isVisible());
  EXPECT_GE(VisibleRowsInPopup(core), 3);
  core->showPopup();
  QApplication::processEvents();
  QTest::keyClick(core->view(), Qt::Key_M);
  QApplication::processEvents();
  EXPECT_FALSE(core->view()->isVisible());
  EXPECT_EQ(core->lineEdit()->text(), QStringLiteral("m"));
  EXPECT_EQ(core->lineEdit()->completer()->completionCount(), 1);  // RM 8
}
