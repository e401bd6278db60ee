// A window opened or a page entered is painted once, laid out and with its
// results, not once per level of layout that settles nor again for the
// widgets just shown or the page's handler (each pass repaints the whole
// window, which was most of the time a page took).
#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/TMainForm.h"
#include "corewin/TCoreForm.h"
#include "matwin/TMaterialPropertiesForm.h"

namespace {

using gb::app::TMainForm;
using gb::corewin::TCoreForm;
using gb::matwin::TMaterialPropertiesForm;

// Counts the paintings of the widgets named `name` while it lives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QString name) : name_(std::move(name)) { qApp->installEventFilter(this); }
  ~PaintCounter() override { qApp->removeEventFilter(this); }
  int Count() const { return count_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->objectName() == name_) ++count_;
    return false;
  }

 private:
  QString name_;
  int count_ = 0;
};

// Everything the step posted, as several turns of the event loop would.
void Settle() {
  for (int turn = 0; turn < 4; ++turn) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
}

class PaintedOnce : public ::testing::TestWithParam<bool> {};

}  // namespace

TEST_P(PaintedOnce, OpeningAWindowAndEnteringAPage) {
  gb::test::DeliveredProgram program;
  TMainForm& main = *program.form;
  // At the size the program opens with.  (At its smallest, a window made at
  // the opening is painted again once Qt's own deferred clean-ups of the
  // opening have laid a scroll bar out again.)
  main.resize(TMainForm::kDesignWidth, TMainForm::kDesignHeight);
  if (GetParam()) {
    ASSERT_TRUE(gb::test::PrepareWindows(main));
  }
  Settle();
  {
    PaintCounter tabs(QStringLiteral("pgMain"));
    main.OpenCoreWindow(TCoreForm::AlValue);
    Settle();
    EXPECT_EQ(tabs.Count(), 1) << "core window opened";
  }
  for (const int page : {TCoreForm::Bias, TCoreForm::UeT, TCoreForm::Nonsinus, TCoreForm::WireCalc}) {
    PaintCounter tabs(QStringLiteral("pgMain"));
    main.CoreForm()->pgMain()->setCurrentIndex(page);  // as a click on the tab
    Settle();
    EXPECT_EQ(tabs.Count(), 1) << "core window page " << page;
  }
  {
    PaintCounter tabs(QStringLiteral("pgMain"));
    main.OpenMaterialWindow(TMaterialPropertiesForm::Hysteresis);
    Settle();
    EXPECT_EQ(tabs.Count(), 1) << "material window opened";
  }
  for (const int page : {TMaterialPropertiesForm::UiT, TMaterialPropertiesForm::PvFBT}) {
    PaintCounter tabs(QStringLiteral("pgMain"));
    main.MaterialForm()->pgMain()->setCurrentIndex(page);
    Settle();
    EXPECT_EQ(tabs.Count(), 1) << "material window page " << page;
  }
  {
    PaintCounter tabs(QStringLiteral("pgMain"));
    main.OpenCoreWindow(TCoreForm::HarmDist);  // brought forward at another page
    Settle();
    EXPECT_EQ(tabs.Count(), 1) << "core window brought forward";
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, PaintedOnce, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return info.param ? std::string("MadeAhead") : std::string("MadeWhenOpened");
});
