// The core window as an accessibility client (a screen reader, a UI test
// driver) meets it, on the delivered catalogue: one walk of its whole tree,
// and closing the window after walks (the core list walked open once).
// Part of gaussbench_gui_bench (its main is in PagesBench.cpp).
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "AccessibilityBench.h"
#include "corewin/TCoreForm.h"
#include "data/TDm.h"
#include "widgets/Reporter.h"

namespace {

struct CoreWindow {
  QTemporaryDir dir;
  gb::data::TDm dm;
  gb::widgets::CapturingReporter messages;
  std::unique_ptr<gb::corewin::TCoreForm> form;
  CoreWindow() {
    QFile::copy(QStringLiteral(GB_DELIVERED_CATALOGUE), dir.path() + "/gbx.db");
    dm.Open(dir.path());
    form = std::make_unique<gb::corewin::TCoreForm>(dm);
    form->resize(1000, 700);
    form->show();
    QApplication::processEvents();
  }
};

// The windows of the two benchmarks, made on first use; widgets must go
// before the application does, not among the static objects at exit.
std::unique_ptr<CoreWindow> walked, closed;
CoreWindow& Window(std::unique_ptr<CoreWindow>& w) {
  if (!w) w = std::make_unique<CoreWindow>();
  return *w;
}

// Every object below `iface`, asked what a client asks (role, name, state).
int Walk(QAccessibleInterface* iface) {
  if (!iface || !iface->isValid()) return 0;
  benchmark::DoNotOptimize(iface->role());
  benchmark::DoNotOptimize(iface->text(QAccessible::Name));
  benchmark::DoNotOptimize(iface->state());
  int count = 1;
  for (int i = 0; i < iface->childCount(); ++i) count += Walk(iface->child(i));
  return count;
}

void BM_CoreWindow_AccessibleWalk(benchmark::State& state) {
  CoreWindow& w = Window(walked);
  w.form->pgMain()->setCurrentIndex(gb::corewin::TCoreForm::DataOverview);
  w.form->pgMainChange();
  int objects = 0;
  for (auto _ : state) objects = Walk(QAccessible::queryAccessibleInterface(w.form.get()));
  state.counters["objects"] = objects;
}
BENCHMARK(BM_CoreWindow_AccessibleWalk)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CoreWindow_CloseAfterWalk(benchmark::State& state) {
  CoreWindow& w = Window(closed);
  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<gb::corewin::TCoreForm>(w.dm);
    form->resize(1000, 700);
    form->show();
    QApplication::processEvents();
    auto* cores = form->findChild<QComboBox*>("dblkcbbCore");
    cores->showPopup();
    QApplication::processEvents();
    Walk(QAccessible::queryAccessibleInterface(form.get()));
    cores->hidePopup();
    QApplication::processEvents();
    Walk(QAccessible::queryAccessibleInterface(form.get()));
    state.ResumeTiming();
    form.reset();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_CoreWindow_CloseAfterWalk)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

void gb::bench::ReleaseAccessibilityWindows() {
  walked.reset();
  closed.reset();
}
