// The core window used as a user meets it, on the delivered catalogue: on
// every page every drop-down opens with rows, every input and button can be
// reached at the main window's minimum size (scrolling where needed), with
// the default font and at 12 points, and the page's commands run after
// "Clear chart" on cores that give a large µe without an axis running away.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLogValueAxis>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QTabWidget>
#include <QTableView>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <tuple>

#include "AppTestSupport.h"
#include "PopupProbe.h"
#include "app/TMainForm.h"
#include "charts/TChartView.h"
#include "corewin/TCoreForm.h"
#include "data/TStandingList.h"
#include "widgets/Reporter.h"

namespace {

using gb::app::TMainForm;
using gb::corewin::TCoreForm;
using gb::test::DeliveredProgram;

// Whether the whole of `w` can be seen inside `top` once the scroll areas
// around it have scrolled to it.
bool Reachable(QWidget* w, QWidget* top) {
  QApplication::processEvents();
  for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget()) {
      // The whole widget, as a user scrolls to it (ensureWidgetVisible only
      // brings a text field's cursor into view).
      const QPoint centre = w->mapTo(area->widget(), w->rect().center());
      area->ensureVisible(centre.x(), centre.y(), w->width() / 2 + 1, w->height() / 2 + 1);
    }
  QApplication::processEvents();
  QRect r = w->rect();
  for (QWidget* c = w; c != top; c = c->parentWidget()) {
    if (!c->parentWidget()) return false;
    r.translate(c->pos());
    r &= c->parentWidget()->rect();
  }
  return r.size() == w->size() && w->width() >= 12 && w->height() >= 10;
}

// The controls a user works with on the visible page and the selection band.
QList<QWidget*> Controls(QWidget* form) {
  QList<QWidget*> controls;
  for (QWidget* w : form->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    if (qobject_cast<QTabBar*>(w->parentWidget())) continue;  // the tab bar's own scroll arrows
    if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
      continue;  // the text field inside a drop-down or spin box is checked with it
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
        qobject_cast<QComboBox*>(w) || qobject_cast<QTableView*>(w))
      controls << w;
  }
  return controls;
}

double TickCount(const QAbstractAxis* axis) {
  if (const auto* v = qobject_cast<const QValueAxis*>(axis))
    return v->tickType() == QValueAxis::TicksFixed ? v->tickCount() : (v->max() - v->min()) / v->tickInterval() + 1;
  if (const auto* l = qobject_cast<const QLogValueAxis*>(axis))
    return (std::log10(l->max()) - std::log10(l->min())) / std::log10(l->base()) + 1;
  return 0;
}

QString Name(const QWidget* w) {
  QString name = w->objectName();
  if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && name.isEmpty()) name = b->text();
  return name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name;
}

// The font size (0: the default) and whether the window was made ahead
// while the program idled.
class CoreWindowAsAUser : public ::testing::TestWithParam<std::tuple<int, bool>> {};

}  // namespace

TEST_P(CoreWindowAsAUser, EveryPageOpensReachesAndCalculates) {
  const auto [fontSize, madeAhead] = GetParam();
  DeliveredProgram program(fontSize);
  TMainForm& main = *program.form;
  if (madeAhead) {
    ASSERT_TRUE(gb::test::PrepareWindows(main));
    ASSERT_NE(main.PreparedCoreForm(), nullptr);
  }
  main.OpenCoreWindow(TCoreForm::DataOverview);
  TCoreForm* form = main.CoreForm();
  ASSERT_NE(form, nullptr);
  gb::test::ProcessEvents();
  // The core window fits the main window at its minimum size.
  auto* area = main.findChild<QMdiArea*>();
  ASSERT_NE(area, nullptr);
  EXPECT_LE(form->minimumSizeHint().height(), area->viewport()->height() + 40);

  for (int page = 0; page < form->pgMain()->count(); ++page) {
    SCOPED_TRACE("page " + std::to_string(page) + " " + form->pgMain()->tabText(page).toStdString());
    main.OpenCoreWindow(page);
    gb::test::ProcessEvents();

    // The page, made now, has the window's fonts: headings as the selection
    // band's, text boxes at the size the user chose.
    const QFont heading = form->findChild<QGroupBox*>("gbCoreSel")->font();
    EXPECT_TRUE(heading.bold());
    QWidget* shown = form->pgMain()->currentWidget();
    for (QGroupBox* box : shown->findChildren<QGroupBox*>())
      if (box->property("tag").toInt() == 0) {
        EXPECT_EQ(box->font().pointSize(), heading.pointSize()) << Name(box).toStdString();
        EXPECT_TRUE(box->font().bold()) << Name(box).toStdString();
      }
    for (QLineEdit* edit : shown->findChildren<QLineEdit*>())
      EXPECT_EQ(edit->font().pointSize(), form->font().pointSize()) << Name(edit).toStdString();
    // A heading's labels do not take its weight (a result may be bold by
    // design, not every label of a group).
    for (QGroupBox* box : shown->findChildren<QGroupBox*>()) {
      const QList<QLabel*> labels = box->findChildren<QLabel*>();
      if (box->property("tag").toInt() != 0 || labels.size() < 2) continue;
      EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel* l) { return !l->font().bold(); }))
          << Name(box).toStdString() << ": every label bold";
    }

    for (QComboBox* combo : form->findChildren<QComboBox*>()) {
      if (!combo->isVisible() || combo->count() == 0) continue;
      EXPECT_GE(gb::test::VisibleRowsInPopup(combo), std::min(combo->count(), 3)) << Name(combo).toStdString();
    }
    for (QWidget* control : Controls(form))
      EXPECT_TRUE(Reachable(control, &main)) << Name(control).toStdString() << " on a window of "
                                             << main.width() << "x" << main.height();
    if (gb::charts::TChartView* chart = form->ActiveChart()) {
      EXPECT_GE(chart->width(), 150);
      EXPECT_GE(chart->height(), 120);
    }

    // The page's commands after "Clear chart", on a few cores and on the
    // grade with the largest µi (an ungapped core then has µe in the thousands).
    gb::data::TStandingList& cores = *program.dm.adsCoreHeadList();
    gb::data::TStandingList& grades = *program.dm.adsMaterialList();
    int largest = 0;
    for (int i = 0; i < grades.RecordCount(); ++i)
      if (grades.ValueAt(i, "mui").toDouble() > grades.ValueAt(largest, "mui").toDouble()) largest = i;
    const int picks[][2] = {{0, 0}, {cores.RecordCount() / 2, largest}, {cores.RecordCount() - 1, largest}};
    for (const auto& pick : picks) {
      main.findChild<QAction*>("acClearChart")->trigger();
      if (cores.RecordCount() > 0) form->dblkcbbCoreClick(std::min(pick[0], cores.RecordCount() - 1));
      if (grades.RecordCount() > 0) form->dblkcbbMaterialClick(std::min(pick[1], grades.RecordCount() - 1));
      for (QPushButton* button : form->findChildren<QPushButton*>())
        if (button->isVisible() && button->isEnabled() && button->text() == QStringLiteral("Calculate"))
          button->click();
      gb::test::ProcessEvents();
      if (gb::charts::TChartView* chart = form->ActiveChart()) {
        for (QAbstractAxis* axis : {chart->BottomAxis(), chart->LeftAxis()}) EXPECT_LE(TickCount(axis), 41);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fonts, CoreWindowAsAUser, ::testing::Combine(::testing::Values(0, 12), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                           const int size = std::get<0>(info.param);
                           return (size ? "Font" + std::to_string(size) + "pt" : std::string("DefaultFont")) +
                                  (std::get<1>(info.param) ? "MadeAhead" : "");
                         });

// The keyboard from a page's tab: Tab reaches the page's own boxes before
// anything outside the window, on a page made when first shown and on one
// shown again after another window was opened (whose widgets were made later).
class CoreWindowKeyboard : public ::testing::TestWithParam<bool> {};

TEST_P(CoreWindowKeyboard, TabFromThePageTabReachesThePage) {
  DeliveredProgram program;
  TMainForm& main = *program.form;
  main.resize(main.minimumSize());  // the tab bar scrolls: its arrows are in the order too
  main.show();
  if (GetParam()) {
    ASSERT_TRUE(gb::test::PrepareWindows(main));  // every page made ahead, in a hidden window
  }
  main.OpenCoreWindow(TCoreForm::Bias);
  main.OpenMaterialWindow(0);
  for (const int page : {TCoreForm::WireCalc, TCoreForm::AlValue, TCoreForm::HarmDist, TCoreForm::Bias}) {
    SCOPED_TRACE(page);
    main.OpenCoreWindow(page);
    gb::test::ProcessEvents();
    TCoreForm* form = main.CoreForm();
    QWidget* shown = form->pgMain()->currentWidget();
    QTabBar* tabs = form->pgMain()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    tabs->setFocus(Qt::TabFocusReason);
    QStringList path;
    bool reached = false;
    for (int i = 0; i < 8 && !reached; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focus = QApplication::focusWidget();
      ASSERT_NE(focus, nullptr);
      path << Name(focus);
      reached = shown->isAncestorOf(focus) && (qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractButton*>(focus));
      EXPECT_TRUE(form->isAncestorOf(focus)) << path.join(QStringLiteral(" > ")).toStdString();
    }
    EXPECT_TRUE(reached) << path.join(QStringLiteral(" > ")).toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, CoreWindowKeyboard, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("MadeAhead") : std::string("MadeWhenOpened");
                         });
