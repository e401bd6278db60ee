// Fills stay on the thread that paints: what Qt's raster engine hands to the
// global pool as functions (the pieces of a large fill, which it waits for)
// runs in place, on any thread. Work given to another pool, or given to the
// global pool as a QRunnable (QtConcurrent's way), still runs on a pool thread.
#include <QImage>
#include <QPainter>
#include <QRunnable>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using Id = std::thread::id;

TEST(FillsInPlace, FunctionsForTheGlobalPoolRunInPlaceOtherWorkOnAPoolThread) {
  const Id gui = std::this_thread::get_id();
  QThreadPool& global = *QThreadPool::globalInstance();

  Id ranOn;
  global.start([&ranOn] { ranOn = std::this_thread::get_id(); });
  EXPECT_EQ(ranOn, gui) << "not run before start returned, or not on the GUI thread";

  Id worker, fromWorkerRanOn;
  std::thread other([&] {
    worker = std::this_thread::get_id();
    global.start([&fromWorkerRanOn] { fromWorkerRanOn = std::this_thread::get_id(); });
  });
  other.join();
  EXPECT_EQ(fromWorkerRanOn, worker);

  QThreadPool own;
  std::atomic<Id> ownRanOn;
  own.start([&ownRanOn] { ownRanOn = std::this_thread::get_id(); });
  own.waitForDone();
  EXPECT_NE(ownRanOn.load(), Id());
  EXPECT_NE(ownRanOn.load(), gui);

  std::atomic<Id> runnableRanOn;
  global.start(QRunnable::create([&runnableRanOn] { runnableRanOn = std::this_thread::get_id(); }));
  global.waitForDone();
  EXPECT_NE(runnableRanOn.load(), Id());
  EXPECT_NE(runnableRanOn.load(), gui);
}

// A fill large enough for Qt to split, painted on the GUI thread and on
// another, covers every line (the pieces all ran, in place).
TEST(FillsInPlace, LargeFillIsWhole) {
  const auto paint = [] {
    QImage image(640, 480, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(10, 5, 600, 470), QColor(10, 120, 200));
    return image;
  };
  QImage onOther;
  std::thread other([&] { onOther = paint(); });
  other.join();
  for (const QImage& image : {paint(), onOther}) {
    for (const int y : {4, 5, 240, 474, 475}) {
      const bool inside = y >= 5 && y < 475;
      EXPECT_EQ(image.pixel(300, y), inside ? qRgb(10, 120, 200) : qRgb(255, 255, 255)) << y;
    }
  }
}

}  // namespace
