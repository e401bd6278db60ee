// What the program does ahead at start so that its main window is on the
// screen sooner: icons painted on another thread, its own bar icons in the
// style, the warm-up thread. None of it may change what the user sees.
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

#include "app/BesideThread.h"
#include "app/Icons.h"
#include "app/StartupWarmup.h"
#include "app/TProgramStyle.h"

namespace {

using gb::app::IconKind;
using gb::app::MakeIcon;

// Whether a picture has a pixel that is not wholly transparent.
bool Drawn(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) return true;
  return false;
}

// An icon painted ahead on another thread is the icon painted when shown,
// pixel for pixel, in every mode (the disabled form is made from it). The
// sizes are ones nothing else in this process asks for.
TEST(StartupWork, IconPaintedAheadOnAnotherThreadIsTheIconPaintedWhenShown) {
  const struct {
    IconKind kind;
    int side;
  } cases[] = {{IconKind::Program, 47}, {IconKind::Core, 31}, {IconKind::ChartSettings, 29}};
  for (const auto& c : cases) {
    const QIcon shownFirst = MakeIcon(c.kind);
    const QImage normal = shownFirst.pixmap(c.side).toImage();
    const QImage disabled = shownFirst.pixmap(QSize(c.side, c.side), QIcon::Disabled).toImage();
    ASSERT_TRUE(Drawn(normal));

    std::thread painter([&c] { gb::app::PaintIconsAhead({{c.kind, c.side}}); });
    painter.join();
    const QIcon ahead = MakeIcon(c.kind);
    EXPECT_EQ(ahead.pixmap(c.side).toImage().convertToFormat(normal.format()), normal) << c.side;
    EXPECT_EQ(ahead.pixmap(QSize(c.side, c.side), QIcon::Disabled).toImage().convertToFormat(disabled.format()),
              disabled)
        << c.side;
  }
}

// The warm-up ends (its destructor waits for it, or Finish, as often as
// called), also when the program ends before its application object was
// made, and leaves the icons it painted to the main window's. It reads the
// font database while the main thread measures text, as the main window
// does while it is built.
TEST(StartupWork, WarmupEndsAndTheWindowIconIsAsPainted) {
  { const gb::app::TStartupWarmup neverMade; }
  const QImage before = MakeIcon(IconKind::Program).pixmap(24).toImage();
  {
    gb::app::TStartupWarmup warmup;
    warmup.ApplicationMade();
    QFont bold = QApplication::font();
    bold.setBold(true);
    for (const QFont& font : {QApplication::font(), bold})
      EXPECT_GT(QFontMetrics(font).horizontalAdvance(QStringLiteral("Core calculation")), 0);
    warmup.Finish();
    warmup.Finish();
  }
  EXPECT_EQ(MakeIcon(IconKind::Program).pixmap(24).toImage().convertToFormat(before.format()), before);
}

// A thread started beside the caller runs its work once, and from the work's
// first step on it is where the caller put it: off the caller's processor
// (when the program may use two or more), at the lowest priority. A thread
// that set these itself would already have run on the caller's processor at
// the caller's priority.
TEST(StartupWork, IdleThreadRunsItsWorkWhereAndAsItWasPut) {
  cpu_set_t processAllowed;
  CPU_ZERO(&processAllowed);
  ASSERT_EQ(sched_getaffinity(0, sizeof processAllowed, &processAllowed), 0);
  const int processors = CPU_COUNT(&processAllowed);
  int runs = 0;
  int policy = -1;
  int allowed = -1;
  gb::app::StartIdleBeside([&] {
    ++runs;
    policy = sched_getscheduler(0);
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) allowed = CPU_COUNT(&set);
  }).join();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(policy, SCHED_IDLE);
  EXPECT_EQ(allowed, processors >= 2 ? processors - 1 : processors);
  EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER) << "the caller keeps its own priority";
}

// The program's style paints the buttons of a bar that does not fit (the
// base style would read image files for them, loading every image plugin)
// and leaves every other icon to the base style.
TEST(StartupWork, ProgramStylePaintsTheBarButtonsAndKeepsTheRest) {
  gb::app::TProgramStyle style(QStringLiteral("Fusion"));
  for (const auto icon : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    const QIcon shown = style.standardIcon(icon);
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(Drawn(shown.pixmap(16).toImage())) << icon;
  }
  const QImage right = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16).toImage();
  const QImage down = style.standardIcon(QStyle::SP_ToolBarVerticalExtensionButton).pixmap(16).toImage();
  EXPECT_NE(right, down) << "one points right, the other down";
  EXPECT_STREQ(style.baseStyle()->metaObject()->className(), "QFusionStyle");
  EXPECT_EQ(style.standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32).toImage(),
            style.baseStyle()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32).toImage());
}

}  // namespace
