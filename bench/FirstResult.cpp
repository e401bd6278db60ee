// Launch to first result, as a user gets it: the program starts, its main
// window is painted, "Core calculation" -> "Al value" opens the core window,
// the user picks E 25/13/7 and KX1, types Al = 250 nH and presses
// "Calculate".  Built and linked as the program is (bench/startup.cmake), so
// that it loads what the program loads; it drives the window through Qt's
// own interfaces only.  Prints, for bench/startup.sh:
//   first-result: <step> at <ms> ms
// counted from GB_LAUNCH_NS (the launch time, ns of the realtime clock, set
// by the script) or else from main, and ends.
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <exception>
#include <functional>

#include "app/Program.h"
#include "app/StartupWarmup.h"
#include "app/TGaussbenchApplication.h"
#include "app/TMainForm.h"
#include "widgets/TNumEdit.h"

namespace {

double launchMs = -1;
QElapsedTimer sinceMain;

double NowMs() {
  if (launchMs < 0) return sinceMain.nsecsElapsed() / 1e6;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6 - launchMs;
}

void Step(const char* step, const QString& detail = QString()) {
  std::fprintf(stderr, "first-result: %s at %.1f ms%s%s\n", step, NowMs(), detail.isEmpty() ? "" : " ",
               detail.toUtf8().constData());
  std::fflush(stderr);
}

// Runs `next` once `widget` has been painted (on the turn of the event loop
// after its paint event).
class AfterPaint : public QObject {
 public:
  AfterPaint(QWidget* widget, std::function<void()> next) : QObject(widget), next_(std::move(next)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] {
        next_();
        deleteLater();
      });
    }
    return false;
  }

 private:
  std::function<void()> next_;
};

bool Pick(QWidget* form, const char* comboName, const QString& text) {
  auto* combo = form->findChild<QComboBox*>(QLatin1String(comboName));
  const int index = combo ? combo->findText(text) : -1;
  if (index < 0) {
    Step("failed: no list item", text);
    QCoreApplication::exit(1);
    return false;
  }
  combo->setCurrentIndex(index);
  emit combo->activated(index);  // as a click in the list does
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  sinceMain.start();
  if (const QByteArray launch = qgetenv("GB_LAUNCH_NS"); !launch.isEmpty()) launchMs = launch.toDouble() / 1e6;
  Step("main");
  gb::app::TStartupWarmup warmup;  // as the program starts
  gb::app::TGaussbenchApplication app(argc, argv);
  warmup.ApplicationMade();
  const auto warmupEnded = qScopeGuard([&warmup] { warmup.Finish(); });  // before the application object goes
  try {
    return gb::app::RunProgram(app, QCoreApplication::applicationDirPath(), [](gb::app::TMainForm& main) {
      new AfterPaint(&main, [&main] {
        Step("main window painted");
        main.OpenCoreWindow(1);  // "Al value"
        QMdiSubWindow* window = main.MdiArea()->currentSubWindow();
        Step("core window made");
        new AfterPaint(window, [&main, window] {
          Step("core window painted");
          QWidget* form = window->widget();
          if (!Pick(form, "dblkcbbCore", QStringLiteral("E 25/13/7")) ||
              !Pick(form, "dblkcbbMaterial", QStringLiteral("KX1")))
            return;
          form->findChild<gb::widgets::TNumEdit*>(QStringLiteral("neAl1"))->SetValue(250);
          form->findChild<QPushButton*>(QStringLiteral("btnCalculateAl"))->click();
          auto* gap = form->findChild<gb::widgets::TNumEdit*>(QStringLiteral("nesAl1"));
          Step("AL computed", QStringLiteral("s = %1 mm").arg(gap->text()));
          new AfterPaint(gap, [&main] {
            Step("AL shown");
            main.close();
          });
        });
      });
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gaussbench-first-result: %s\n", e.what());
    return 1;
  }
}
