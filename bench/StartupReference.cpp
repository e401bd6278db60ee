// The yardstick of the start-up benchmark (bench/startup.sh): the smallest
// Qt Widgets main window, a menu bar and a status bar, the size of the
// program's main window.  With GAUSSBENCH_TRACE_STARTUP=1 it traces its
// start as the program does, down to the line the program prints once its
// main window has been painted:
//   gaussbench-startup: first paint at <ms> ms (+<ms> ms), cpu <ms> ms
// It links Qt Widgets only.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

const bool tracing_ = qEnvironmentVariableIntValue("GAUSSBENCH_TRACE_STARTUP") != 0;
QElapsedTimer clock_;
double last_ = 0;

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3 +
         usage.ru_stime.tv_usec / 1e3;
}

void Mark(const char* phase) {
  if (!tracing_) return;
  const double now = clock_.nsecsElapsed() / 1e6;
  std::fprintf(stderr, "gaussbench-startup: %s at %.1f ms (+%.1f ms), cpu %.1f ms\n", phase, now, now - last_, CpuMs());
  std::fflush(stderr);
  last_ = now;
}

class FirstPaintMark : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, [] { Mark("first paint"); });
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  clock_.start();
  Mark("main");
  QApplication app(argc, argv);
  Mark("application object");
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Reference"));
  QMenu* file = window.menuBar()->addMenu(QStringLiteral("File"));
  file->addAction(QStringLiteral("Exit"), &window, &QWidget::close);
  window.statusBar()->showMessage(QStringLiteral("Ready"));
  window.resize(849, 636);
  FirstPaintMark firstPaint;
  Mark("main window made");
  if (tracing_) window.installEventFilter(&firstPaint);
  window.show();
  Mark("main window shown");
  return app.exec();
}
