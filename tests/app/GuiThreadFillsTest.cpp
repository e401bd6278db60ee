// Painting stays on the GUI thread: what Qt's raster engine hands to the
// global pool from the GUI thread (the pieces of a large fill) runs there at
// once; from any other thread, or to any other pool, a function still runs on
// a pool thread, so nothing else of Qt's or ours changes.
#include <QPainter>
#include <QImage>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using Id = std::thread::id;

TEST(GuiThreadFills, OnlyTheGuiThreadsFunctionsForTheGlobalPoolRunInPlace) {
  const Id gui = std::this_thread::get_id();
  QThreadPool& global = *QThreadPool::globalInstance();

  Id ranOn;
  global.start([&ranOn] { ranOn = std::this_thread::get_id(); });
  EXPECT_EQ(ranOn, gui) << "not run before start returned, or not on the GUI thread";

  QThreadPool own;
  std::atomic<Id> ownRanOn;
  own.start([&ownRanOn] { ownRanOn = std::this_thread::get_id(); });
  own.waitForDone();
  EXPECT_NE(ownRanOn.load(), Id());
  EXPECT_NE(ownRanOn.load(), gui);

  Id caller;
  std::atomic<Id> fromWorkerRanOn;
  std::thread worker([&] {
    caller = std::this_thread::get_id();
    global.start([&fromWorkerRanOn] { fromWorkerRanOn = std::this_thread::get_id(); });
  });
  worker.join();
  global.waitForDone();
  EXPECT_NE(fromWorkerRanOn.load(), Id());
  EXPECT_NE(fromWorkerRanOn.load(), caller);
  EXPECT_NE(fromWorkerRanOn.load(), gui);
}

// A fill large enough for Qt to split, painted on the GUI thread, covers
// every line (the pieces all ran, in place).
TEST(GuiThreadFills, LargeFillIsWhole) {
  QImage image(640, 480, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.fillRect(QRect(10, 5, 600, 470), QColor(10, 120, 200));
  }
  for (const int y : {4, 5, 240, 474, 475}) {
    const bool inside = y >= 5 && y < 475;
    EXPECT_EQ(image.pixel(300, y), inside ? qRgb(10, 120, 200) : qRgb(255, 255, 255)) << y;
  }
}

}  // namespace
