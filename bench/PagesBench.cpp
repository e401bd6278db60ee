// Each page's command as the user runs it, chart update included, on the
// delivered catalogue: the cases that once froze the program (Clear chart,
// then a curve of a large µe; an empty curve before a wide one) included.
// Each must stay well within one frame (16 ms).  Also the core window as an
// accessibility client meets it: one walk of its whole tree, and closing
// the window after walks (the core list walked open once).
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "charts/TChartView.h"
#include "corewin/AlValuePage.h"
#include "corewin/TCoreForm.h"
#include "corewin/UeTPage.h"
#include "data/TDm.h"
#include "data/TStandingList.h"
#include "widgets/Reporter.h"

namespace {

struct Window {
  QTemporaryDir dir;
  gb::data::TDm dm;
  std::unique_ptr<gb::corewin::TCoreForm> form;
  gb::widgets::CapturingReporter messages;
  Window() {
    QFile::copy(QStringLiteral(GB_DELIVERED_CATALOGUE), dir.path() + "/gbx.db");
    dm.Open(dir.path());
    form = std::make_unique<gb::corewin::TCoreForm>(dm);
    form->resize(1000, 700);
    form->show();
    QApplication::processEvents();
  }
  // The grade with the largest µi: an ungapped core then has µe in the thousands.
  void PickLargestMui() {
    gb::data::TStandingList& grades = *dm.adsMaterialList();
    int largest = 0;
    for (int i = 0; i < grades.RecordCount(); ++i)
      if (grades.ValueAt(i, "mui").toDouble() > grades.ValueAt(largest, "mui").toDouble()) largest = i;
    form->dblkcbbMaterialClick(largest);
  }
  void GoTo(int page) {
    form->pgMain()->setCurrentIndex(page);
    form->pgMainChange();
  }
};

Window& Shared() {
  static Window window;
  return window;
}

void BM_UeT_ClearThenCalculateLargeMue(benchmark::State& state) {
  Window& w = Shared();
  w.GoTo(gb::corewin::TCoreForm::UeT);
  w.PickLargestMui();
  for (auto _ : state) {
    gb::charts::DeleteSeriesFromChart(w.form->ActiveChart());
    w.form->UeTPage()->acUevsTExecute();
    QApplication::processEvents();  // the chart lays its axes out
  }
}
BENCHMARK(BM_UeT_ClearThenCalculateLargeMue)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UeT_ClearThenEnterPage(benchmark::State& state) {
  Window& w = Shared();
  w.GoTo(gb::corewin::TCoreForm::UeT);
  w.PickLargestMui();
  for (auto _ : state) {
    gb::charts::DeleteSeriesFromChart(w.form->ActiveChart());
    w.form->pgMainChange();  // entering the page draws a curve at once
    QApplication::processEvents();
  }
}
BENCHMARK(BM_UeT_ClearThenEnterPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UeT_AccumulatingCurves(benchmark::State& state) {
  Window& w = Shared();
  w.GoTo(gb::corewin::TCoreForm::UeT);
  gb::charts::DeleteSeriesFromChart(w.form->ActiveChart());
  for (auto _ : state) {
    if (w.form->ActiveChart()->CurveCount() >= 38) gb::charts::DeleteSeriesFromChart(w.form->ActiveChart());
    w.form->UeTPage()->acUevsTExecute();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_UeT_AccumulatingCurves)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_AlValue_Calculate(benchmark::State& state) {
  Window& w = Shared();
  w.GoTo(gb::corewin::TCoreForm::AlValue);
  for (auto _ : state) {
    w.form->AlValuePage()->acCalculateAlExecute();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_AlValue_Calculate)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
  Window& w = Shared();
  w.GoTo(gb::corewin::TCoreForm::DataOverview);
  int objects = 0;
  for (auto _ : state) objects = Walk(QAccessible::queryAccessibleInterface(w.form.get()));
  state.counters["objects"] = objects;
}
BENCHMARK(BM_CoreWindow_AccessibleWalk)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CoreWindow_CloseAfterWalk(benchmark::State& state) {
  Window& w = Shared();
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

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
