// Every command a user triggers in the two windows, run the way the user runs
// it (a button's click, a tab, a pick in a drop-down, a main-window command)
// on the delivered catalogue, with what it posts (page change, chart layout,
// painting) processed.  Each must stay within one frame (16 ms median); no
// single run may take over 100 ms.
//
// The commands come from tables.  A page is one line of Pages(): its entry
// (a click on its tab) and, where a new selection recomputes the page, the
// switches of material and core are made from it.  Every further button or
// choice of a page is one line of PageCommands().  The main window's commands
// (opening each window, bringing it forward, the chart commands on a
// 100-point chart) and the user-core commands of "Input data used for
// calculations" have their own tables below.
//
// Each run is timed alone (manual time): what a run needs first (another page,
// a cleared chart, a file removed) is done untimed before it.  Besides the
// wall time, counters give the main thread's CPU time per run (cpu_ms; the
// machine may be shared) and the slowest single run (max_ms); the "max"
// aggregate of max_ms is the slowest run of all repetitions.
// bench/gui_bench_table.py makes the table of figures from the JSON output
// (--benchmark_out=gui.json --benchmark_out_format=json).
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QValueAxis>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "AccessibilityBench.h"
#include "app/TGaussbenchApplication.h"
#include "app/TMainForm.h"
#include "charts/TChartView.h"
#include "corewin/DataOverviewPage.h"
#include "corewin/TCoreForm.h"
#include "data/TDm.h"
#include "data/TStandingList.h"
#include "matwin/TMaterialPropertiesForm.h"
#include "widgets/Reporter.h"
#include "widgets/SaveDialog.h"
#include "widgets/TNumEdit.h"

namespace {

using gb::app::TMainForm;
using gb::charts::TChartView;
using gb::corewin::TCoreForm;
using gb::matwin::TMaterialPropertiesForm;

constexpr int kRuns = 20;         // timed runs per repetition
constexpr int kRepetitions = 5;
// GB_GUI_BENCH_RUNS=n: n runs, one repetition (a look under a profiler).
int Runs() {
  return qEnvironmentVariableIsSet("GB_GUI_BENCH_RUNS") ? qEnvironmentVariableIntValue("GB_GUI_BENCH_RUNS") : kRuns;
}
int Repetitions() { return qEnvironmentVariableIsSet("GB_GUI_BENCH_RUNS") ? 1 : kRepetitions; }
constexpr int kKeptCurves = 10;   // a chart is cleared (untimed) once it holds this many curves

enum class Win { Core, Material };

[[noreturn]] void Fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

// Runs what the last step posted (a page change, chart layout, painting) and,
// as the event loop does once a handler returns, the deferred deletions (the
// items of a removed curve or axis; left alone, they pile up in the chart's
// scene and every later run draws them).
void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The program as a user has it: the main window over a copy of the delivered
// catalogue, message boxes answered (Yes) and recorded instead of shown.
class Program {
 public:
  Program() {
    if (!QFile::copy(QStringLiteral(GB_DELIVERED_CATALOGUE), Path(QStringLiteral("gbx.db"))))
      Fail(QStringLiteral("no catalogue at ") + QStringLiteral(GB_DELIVERED_CATALOGUE));
    dm.Open(dir.path());
    main = std::make_unique<TMainForm>(dm, dir.path());
    main->show();
    // As the program does; the wait for the user's next command is Idle().
    main->SetPrepareWindowsWhenIdle(true, 0);
    Settle();
  }

  QString Path(const QString& name) const { return dir.filePath(name); }

  // A main-window command.
  void Trigger(const char* name) {
    auto* action = main->findChild<QAction*>(QString::fromUtf8(name));
    if (!action) Fail(QStringLiteral("no command ") + QString::fromUtf8(name));
    action->trigger();
  }

  QWidget* Form(Win w) const {
    return w == Win::Core ? static_cast<QWidget*>(main->CoreForm()) : static_cast<QWidget*>(main->MaterialForm());
  }
  // The window's form, opened (untimed) when it is not.
  QWidget& Open(Win w) {
    if (!Form(w)) {
      Trigger(w == Win::Core ? "acCoreCalculation" : "acMaterial");
      Settle();
    }
    return *Form(w);
  }
  TCoreForm& Core() { return static_cast<TCoreForm&>(Open(Win::Core)); }
  TMaterialPropertiesForm& Material() { return static_cast<TMaterialPropertiesForm&>(Open(Win::Material)); }
  QTabWidget* Pages(Win w) { return w == Win::Core ? Core().pgMain() : Material().pgMain(); }
  QWidget* Page(Win w, int page) { return Pages(w)->widget(page); }
  QMdiSubWindow* Frame(Win w) const {
    QWidget* form = Form(w);
    return form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
  }
  void Activate(Win w) {
    Open(w);
    main->MdiArea()->setActiveSubWindow(Frame(w));
    Settle();
  }
  // The page as a click on its tab shows it.
  void GoTo(Win w, int page) {
    Activate(w);
    Pages(w)->setCurrentIndex(page);
    Settle();
  }
  void Close(Win w) {
    if (QMdiSubWindow* frame = Frame(w)) frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Settle();
  }
  // The pause before the user's next command: what the program does while
  // idle (making the windows that are not open ahead) is done.
  void Idle() {
    QElapsedTimer waited;
    waited.start();
    while (!main->WindowsPrepared() && waited.elapsed() < 10000)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    Settle();
  }

  QTemporaryDir dir;
  gb::data::TDm dm;
  gb::widgets::CapturingReporter messages;
  // A save dialog nobody scripted is cancelled rather than left open.
  gb::widgets::ScriptedSaveDialog noSaveDialog{QStringList{}};
  std::unique_ptr<gb::widgets::ScriptedSaveDialog> saveDialog;
  std::unique_ptr<TMainForm> main;
  int turn = 0;     // counts the runs of a benchmark (for alternating choices)
  int pick = -1;    // the row a pick chooses, set before the run
  std::vector<std::pair<double, double>> axes;  // axis ranges kept over a zoom
};

Program* program = nullptr;

using Step = std::function<void(Program&)>;

// The save dialog will answer `file` of the program's folder, a new file.
void SaveAs(Program& p, const QString& file) {
  p.saveDialog.reset();  // one scripted dialog at a time
  QFile::remove(p.Path(file));
  p.saveDialog = std::make_unique<gb::widgets::ScriptedSaveDialog>(QStringList{p.Path(file)});
}

// ---- Finding controls --------------------------------------------------------

template <typename T>
T* Find(QWidget* scope, const QString& name) {
  if (T* byName = scope->findChild<T*>(name)) return byName;
  if constexpr (std::is_base_of_v<QAbstractButton, T>) {
    for (T* button : scope->findChildren<T*>())
      if (button->text() == name) return button;
  }
  Fail(QStringLiteral("no control ") + name);
}

// The control of `scope` of that object name, or the button of that caption.
QObject* Control(QWidget* scope, const QString& name) {
  if (QObject* o = scope->findChild<QObject*>(name)) return o;
  for (QAbstractButton* button : scope->findChildren<QAbstractButton*>())
    if (button->text() == name) return button;
  return nullptr;
}

// Types `value` into control `name` of `scope` (a check box or radio button:
// "1" checks it), as a user does.
void Set(QWidget* scope, const QString& name, const QString& value) {
  QObject* o = Control(scope, name);
  if (auto* edit = qobject_cast<gb::widgets::TNumEdit*>(o)) {
    edit->SetValue(value.toDouble());
  } else if (auto* combo = qobject_cast<QComboBox*>(o)) {
    const int i = combo->findText(value);
    if (i >= 0)
      combo->setCurrentIndex(i);
    else if (combo->isEditable())
      combo->setEditText(value);
    else
      Fail(QStringLiteral("no item ") + value + QStringLiteral(" in ") + name);
  } else if (auto* spin = qobject_cast<QSpinBox*>(o)) {
    spin->setValue(value.toInt());
  } else if (auto* button = qobject_cast<QAbstractButton*>(o)) {
    if (button->isChecked() != (value == QLatin1String("1"))) button->click();
  } else {
    Fail(QStringLiteral("no input ") + name);
  }
}

int Row(const gb::data::TStandingList& list, const QString& field, const QString& value) {
  for (int i = 0; i < list.RecordCount(); ++i)
    if (list.TextAt(i, field) == value) return i;
  Fail(value + QStringLiteral(" is not in the list"));
}

// ---- Steps ---------------------------------------------------------------------

// A click on a button (by object name or caption) of a page or of the window's band.
Step Click(Win w, int page, const char* name) {
  return [w, page, name](Program& p) {
    const QString caption = QString::fromUtf8(name);
    QWidget* shown = p.Page(w, page);
    auto* button = Find<QAbstractButton>(Control(shown, caption) ? shown : p.Form(w), caption);
    if (!button->isEnabled()) Fail(QStringLiteral("button ") + QString::fromUtf8(name) + QStringLiteral(" is disabled"));
    button->click();
  };
}

// A command of the window's own (a tool bar button of the user-core grid).
Step FormAction(Win w, const char* name) {
  return [w, name](Program& p) {
    auto* action = p.Open(w).findChild<QAction*>(QString::fromUtf8(name));
    if (!action) Fail(QStringLiteral("no command ") + QString::fromUtf8(name));
    if (!action->isEnabled()) Fail(QStringLiteral("command ") + QString::fromUtf8(name) + QStringLiteral(" is disabled"));
    action->trigger();
  };
}

Step MainCommand(const char* name) {
  return [name](Program& p) { p.Trigger(name); };
}

// A click on row `row` of a list of the material window.
Step PickItem(int page, const char* list, int row) {
  return [page, list, row](Program& p) {
    auto* widget = Find<QListWidget>(p.Page(Win::Material, page), QString::fromUtf8(list));
    if (row >= widget->count()) Fail(QStringLiteral("list ") + QString::fromUtf8(list) + QStringLiteral(" is too short"));
    widget->setCurrentRow(row);
    emit widget->itemClicked(widget->item(row));
  };
}

// The curves of the page's charts: cleared once there are `kept` (0: before every run).
Step KeepCurves(Win w, int page, int kept) {
  return [w, page, kept](Program& p) {
    for (TChartView* chart : p.Page(w, page)->findChildren<TChartView*>())
      if (chart->CurveCount() >= kept) gb::charts::DeleteSeriesFromChart(chart);
  };
}

Step Then(Step a, Step b) {
  if (!a) return b;
  if (!b) return a;
  return [a = std::move(a), b = std::move(b)](Program& p) {
    a(p);
    b(p);
  };
}

// ---- The tables ----------------------------------------------------------------

using Inputs = std::vector<std::pair<const char*, const char*>>;

struct PageLine {
  Win window;
  int page;
  const char* title;
  // The selection the page's commands run on, and the other one a switch
  // alternates with (none where the page shows no such choice).
  const char* core = nullptr;
  const char* otherCore = nullptr;
  const char* material = nullptr;
  const char* otherMaterial = nullptr;
  Inputs inputs = {};       // typed into the page (or the window's band) before its commands
  bool recomputes = false;  // a new material (or core) recomputes the page
  int keptCurves = kKeptCurves;  // 0: a page that keeps one curve per material draws anew only on a clear chart
  Step prepare = {};        // further set-up once the page is shown (untimed)
};

const std::vector<PageLine>& Pages() {
  static const std::vector<PageLine> pages = {
      {Win::Core, TCoreForm::DataOverview, "Input data used for calculations", "ETD 34", nullptr, "KX3"},
      {Win::Core, TCoreForm::AlValue, "Al value", "E 25/13/7", nullptr, "KX1", nullptr,
       {{"neAl1", "250"}, {"neAlFringeFlux", "250"}, {"neAlL", "250"}, {"neLN", "40"}}},
      {Win::Core, TCoreForm::UeT, "µe vs. T", "ETD 34", "E 25/13/7", "KX3", "KX1", {{"neUes", "0.5"}}, true},
      {Win::Core, TCoreForm::PTrans, "Ptrans", "E 25/13/7", "ETD 34", "KX3", "KX1",
       {{"nePFreq", "100"}, {"Flyback", "1"}}, true},
      {Win::Core, TCoreForm::Bias, "DC-BIAS", "ETD 34", "E 25/13/7", "KX3", "KX1",
       {{"neBiasL", "0.5"}, {"neBiasIdc", "3"}, {"neBiasDmurev", "10"}}, true},
      {Win::Core, TCoreForm::HarmDist, "Harm. distortion", "RM 10", "RM 8", "KX7", "KX3",
       {{"neccFreq", "10"}, {"neccRs", "600"}, {"neccRl", "600"}, {"cbInput1", "1"}, {"neInput1N1", "1"},
        {"neInput1N2", "1"}, {"neInput1L1", "10"}, {"neInput1R1", "0.235"}, {"neInput1R2", "0.235"},
        {"neInput1fCu", "0.4493"}},
       true},
      {Win::Core, TCoreForm::WireCalc, "Wire calculation", "E 25/13/7", nullptr, nullptr, nullptr,
       {{"neNTotal", "40"}, {"neLayer", "2"}, {"neWireFreq", "100"}}},
      {Win::Core, TCoreForm::Nonsinus, "Non-sinusoidal core loss density", nullptr, nullptr, "KX3", nullptr,
       {{"cbSinConverter", "Cont. flyback"}, {"cbSinFreq", "100"}, {"cbSinFluxDen", "100"},
        {"cbSinTemperature", "100"}, {"neSinDelta", "0.3"}}},
      {Win::Core, TCoreForm::Impedance, "Impedance Z", "R 25/15/10", "R 20/10/7", "KX8", "KX3",
       {{"edtTurns", "10"}, {"edtZFreq", "100"}}, true},
      {Win::Material, TMaterialPropertiesForm::MatSpec, "Material specifications", nullptr, nullptr, "KX3", "KX1",
       {}, true},
      {Win::Material, TMaterialPropertiesForm::Hysteresis, "Hysteresis", nullptr, nullptr, "KX3", "KX1", {}, true, 0},
      {Win::Material, TMaterialPropertiesForm::UiT, "µi vs. T", nullptr, nullptr, "KX3", "KX1", {{"neuiT", "100"}},
       true, 0},
      {Win::Material, TMaterialPropertiesForm::PvFBT, "Pv vs. f,B,T", nullptr, nullptr, "KX3", "KX1",
       {{"rbPlv", "1"}, {"rbT", "1"}, {"nePvT", "100"}, {"nePvf", "100"}, {"nePvB", "200"}}, true, kKeptCurves,
       // A curve on the chart and its Steinmetz coefficients in the table.
       Then(PickItem(TMaterialPropertiesForm::PvFBT, "lstFreq", 2),
            PickItem(TMaterialPropertiesForm::PvFBT, "lstB", 0))},
      {Win::Material, TMaterialPropertiesForm::UaB, "µa vs. B", nullptr, nullptr, "KX3", "KX1", {{"neMuaB", "200"}},
       true},
      {Win::Material, TMaterialPropertiesForm::CmplPerm, "µ' - µ'' vs. f", nullptr, nullptr, "KX3", "KX1",
       {{"neuiFreq", "100"}}, true},
  };
  return pages;
}

const PageLine& PageOf(Win w, int page) {
  for (const PageLine& line : Pages())
    if (line.window == w && line.page == page) return line;
  Fail(QStringLiteral("no page %1").arg(page));
}

// The page shown, with its selection and inputs (untimed).
void PreparePage(Program& p, const PageLine& page);

std::string Title(const PageLine& page) {
  return std::string(page.window == Win::Core ? "Core window | " : "Material window | ") + page.title;
}

// One benchmark: set-up once, then each run: `before` (untimed), `run` and
// the events it posted (timed), `after` (untimed).
struct Command {
  std::string name;
  Step prepare;
  Step run;
  Step before = {};
  Step after = {};
  bool asks = false;  // the command asks a question (answered Yes); no other message is expected
};

// A command of a page: the page, its selection and inputs set up first.
struct PageCommand {
  Win window;
  int page;
  const char* command;
  Step run;
  Step before = {};
  Step after = {};
  int keptCurves = -1;  // -1: as the page
  Step prepare = {};
};

Step ZoomKept(bool restore) {
  return [restore](Program& p) {
    TChartView* chart = p.Page(Win::Material, TMaterialPropertiesForm::Hysteresis)->findChild<TChartView*>();
    const auto range = [](QAbstractAxis* axis) {
      return std::pair{axis->property("min").toDouble(), axis->property("max").toDouble()};
    };
    if (!restore) {
      p.axes = {range(chart->BottomAxis()), range(chart->LeftAxis())};
      return;
    }
    chart->SetBottomRange(p.axes[0].first, p.axes[0].second);
    chart->SetLeftRange(p.axes[1].first, p.axes[1].second);
  };
}

const std::vector<PageCommand>& PageCommands() {
  using M = TMaterialPropertiesForm;
  constexpr Win C = Win::Core;
  constexpr Win W = Win::Material;
  static const std::vector<PageCommand> commands = {
      {C, TCoreForm::AlValue, "Calculate", Click(C, TCoreForm::AlValue, "btnCalculateAl")},
      {C, TCoreForm::UeT, "Calculate", Click(C, TCoreForm::UeT, "btnUevsT")},
      {C, TCoreForm::UeT, "Calculate, up to 38 curves", Click(C, TCoreForm::UeT, "btnUevsT"), {}, {}, 38},
      {C, TCoreForm::UeT, "Calculate on a cleared chart, largest µi", Click(C, TCoreForm::UeT, "btnUevsT"), {}, {}, 0,
       [](Program& p) {
         // An ungapped core in the grade of the largest µi: µe in the thousands.
         Set(p.Page(Win::Core, TCoreForm::UeT), QStringLiteral("neUes"), QStringLiteral("0"));
         const gb::data::TStandingList& grades = *p.dm.adsMaterialList();
         int largest = 0;
         for (int i = 0; i < grades.RecordCount(); ++i)
           if (grades.ValueAt(i, "mui").toDouble() > grades.ValueAt(largest, "mui").toDouble()) largest = i;
         p.Core().dblkcbbMaterialClick(largest);
       }},
      {C, TCoreForm::UeT, "µe(T)/µe(25 °C)", Click(C, TCoreForm::UeT, "rbUeTT"), Click(C, TCoreForm::UeT, "rbUeT")},
      {C, TCoreForm::UeT, "µe(T)", Click(C, TCoreForm::UeT, "rbUeT"), Click(C, TCoreForm::UeT, "rbUeTT")},
      {C, TCoreForm::PTrans, "Calculate", Click(C, TCoreForm::PTrans, "btnPtrans")},
      {C, TCoreForm::PTrans, "Get Rac/Rdc from wire calculation", Click(C, TCoreForm::PTrans, "btnRacRdc"), {}, {}, -1,
       [](Program& p) {
         // Rac and Rdc of the wire page first.
         PreparePage(p, PageOf(Win::Core, TCoreForm::WireCalc));
         Click(Win::Core, TCoreForm::WireCalc, "btnWireCalc")(p);
         p.GoTo(Win::Core, TCoreForm::PTrans);
       }},
      {C, TCoreForm::Bias, "Calculate", Click(C, TCoreForm::Bias, "btnDCBias")},
      {C, TCoreForm::Bias, "Plot", Click(C, TCoreForm::Bias, "btnPlotDCBias")},
      {C, TCoreForm::Bias, "x-axis Hdc", Click(C, TCoreForm::Bias, "rbBiasX0"), Click(C, TCoreForm::Bias, "rbBiasX1")},
      {C, TCoreForm::Bias, "x-axis Idc", Click(C, TCoreForm::Bias, "rbBiasX1"), Click(C, TCoreForm::Bias, "rbBiasX0")},
      {C, TCoreForm::Bias, "y-axis µrev", Click(C, TCoreForm::Bias, "rbBiasY0"), Click(C, TCoreForm::Bias, "rbBiasY1")},
      {C, TCoreForm::Bias, "y-axis Lrev", Click(C, TCoreForm::Bias, "rbBiasY1"), Click(C, TCoreForm::Bias, "rbBiasY0")},
      {C, TCoreForm::Bias, "y-axis Lrev * Idc/2", Click(C, TCoreForm::Bias, "rbBiasY2"),
       Click(C, TCoreForm::Bias, "rbBiasY1")},
      {C, TCoreForm::Bias, "y-axis µrev/µe", Click(C, TCoreForm::Bias, "rbBiasY3"),
       Click(C, TCoreForm::Bias, "rbBiasY1")},
      {C, TCoreForm::Bias, "T=100°C", Click(C, TCoreForm::Bias, "T=100°C"), Click(C, TCoreForm::Bias, "T=25°C")},
      {C, TCoreForm::Bias, "T=25°C", Click(C, TCoreForm::Bias, "T=25°C"), Click(C, TCoreForm::Bias, "T=100°C")},
      {C, TCoreForm::HarmDist, "Calculate", Click(C, TCoreForm::HarmDist, "btnHarmDist")},
      {C, TCoreForm::WireCalc, "Calculate", Click(C, TCoreForm::WireCalc, "btnWireCalc")},
      {C, TCoreForm::Nonsinus, "Calculate", Click(C, TCoreForm::Nonsinus, "btnSinusoidal")},
      {C, TCoreForm::Nonsinus, "x-axis B", Click(C, TCoreForm::Nonsinus, "rbSinParameter1"),
       Click(C, TCoreForm::Nonsinus, "rbSinParameter0")},
      {C, TCoreForm::Nonsinus, "x-axis T", Click(C, TCoreForm::Nonsinus, "rbSinParameter2"),
       Click(C, TCoreForm::Nonsinus, "rbSinParameter0")},
      {C, TCoreForm::Nonsinus, "x-axis f", Click(C, TCoreForm::Nonsinus, "rbSinParameter0"),
       Click(C, TCoreForm::Nonsinus, "rbSinParameter1")},
      {C, TCoreForm::Nonsinus, "Duty cycle tab",
       [](Program& p) { Find<QTabWidget>(p.Page(Win::Core, TCoreForm::Nonsinus), "pgSinus")->setCurrentIndex(1); },
       [](Program& p) { Find<QTabWidget>(p.Page(Win::Core, TCoreForm::Nonsinus), "pgSinus")->setCurrentIndex(0); }},
      {C, TCoreForm::Impedance, "Calculate", Click(C, TCoreForm::Impedance, "btnImpedance")},
      {C, TCoreForm::Impedance, "N changed",
       [](Program& p) { Find<QSpinBox>(p.Form(Win::Core), "edtTurns")->setValue(p.pick); },
       [](Program& p) { p.pick = 10 + (p.turn % 2); }},

      {W, M::Hysteresis, "Zoom in", Click(W, M::Hysteresis, "btnZoomIn"), ZoomKept(false), ZoomKept(true), 100},
      {W, M::Hysteresis, "Zoom out", Click(W, M::Hysteresis, "btnZoomOut"), ZoomKept(false), ZoomKept(true), 100},
      {W, M::Hysteresis, "T=100°C", Click(W, M::Hysteresis, "rbT100"), Click(W, M::Hysteresis, "rbT25")},
      {W, M::Hysteresis, "T=25°C", Click(W, M::Hysteresis, "rbT25"), Click(W, M::Hysteresis, "rbT100")},
      {W, M::UiT, "Calculate", Click(W, M::UiT, "btnUiTCalc")},
      {W, M::PvFBT, "Calculate", Click(W, M::PvFBT, "btnCalcPv")},
      {W, M::PvFBT, "Pick in the first list", PickItem(M::PvFBT, "lstFreq", 2)},
      {W, M::PvFBT, "Pick in the second list (curve)", PickItem(M::PvFBT, "lstB", 0)},
      {W, M::PvFBT, "x-axis f", Click(W, M::PvFBT, "rbf"), Click(W, M::PvFBT, "rbT")},
      {W, M::PvFBT, "x-axis B", Click(W, M::PvFBT, "rbB"), Click(W, M::PvFBT, "rbT")},
      {W, M::PvFBT, "x-axis T", Click(W, M::PvFBT, "rbT"), Click(W, M::PvFBT, "rbf")},
      {W, M::PvFBT, "y-axis Pv (mass)", Click(W, M::PvFBT, "rbPlm"), Click(W, M::PvFBT, "rbPlv")},
      {W, M::PvFBT, "y-axis Pv (volume)", Click(W, M::PvFBT, "rbPlv"), Click(W, M::PvFBT, "rbPlm")},
      {W, M::PvFBT, "y-axis performance factor", Click(W, M::PvFBT, "rbPerFact"), Click(W, M::PvFBT, "rbPlv")},
      {W, M::PvFBT, "Steinmetz: export data into Excel",
       [](Program& p) {
         auto* action = p.Material().findChild<QAction*>(QStringLiteral("acSteinmetzExcelExport"));
         if (!action || !action->isEnabled()) Fail(QStringLiteral("no Steinmetz coefficients to export"));
         action->trigger();
       },
       [](Program& p) { SaveAs(p, QStringLiteral("steinmetz.xls")); },
       [](Program& p) {
         p.saveDialog.reset();
         if (!QFile::exists(p.Path(QStringLiteral("steinmetz.xls")))) Fail(QStringLiteral("nothing exported"));
       }},
      {W, M::UaB, "Calculate", Click(W, M::UaB, "btnCalcUa")},
      {W, M::UaB, "x-axis H", Click(W, M::UaB, "rbUaH"), Click(W, M::UaB, "rbUaB")},
      {W, M::UaB, "x-axis B", Click(W, M::UaB, "rbUaB"), Click(W, M::UaB, "rbUaH")},
      {W, M::UaB, "T=100°C", Click(W, M::UaB, "rbT100"), Click(W, M::UaB, "rbT25")},
      {W, M::CmplPerm, "Calculate", Click(W, M::CmplPerm, "btnCalcComplexPerm")},
      {W, M::CmplPerm, "Parameter µ''", Click(W, M::CmplPerm, "rbParam1"), Click(W, M::CmplPerm, "rbParam0")},
      {W, M::CmplPerm, "Parameter µ'", Click(W, M::CmplPerm, "rbParam0"), Click(W, M::CmplPerm, "rbParam1")},
  };
  return commands;
}

void PreparePage(Program& p, const PageLine& page) {
  p.GoTo(page.window, page.page);
  // A choice an earlier benchmark left that this page lacks is replaced
  // below by the page's own: the page's word about it is no failure.
  if (page.core || page.material) p.messages.Clear();
  QWidget* scope = p.Page(page.window, page.page);
  if (page.window == Win::Core) {
    TCoreForm& form = p.Core();
    if (page.core) form.dblkcbbCoreClick(Row(*p.dm.adsCoreHeadList(), "Kerntyp", page.core));
    if (page.material) form.dblkcbbMaterialClick(Row(*p.dm.adsMaterialList(), "Name", page.material));
    for (const auto& [name, value] : page.inputs) {
      // An input of the page, or of the window's selection band (N).
      QWidget* where = Control(scope, name) ? scope : p.Form(Win::Core);
      Set(where, name, value);
    }
  } else {
    TMaterialPropertiesForm& form = p.Material();
    if (page.material) {
      const int i = form.cbMaterial()->findText(page.material);
      if (i < 0) Fail(QString::fromUtf8(page.material) + QStringLiteral(" is not in the list"));
      form.PickMaterial(i);
    }
    for (const auto& [name, value] : page.inputs) Set(scope, name, value);
  }
  if (page.prepare) page.prepare(p);
  Settle();
}

// ---- Running -------------------------------------------------------------------

double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

QString Unexpected(const Program& p, bool asks) {
  for (const auto& m : p.messages.Messages())
    if (!(asks && m.kind == gb::widgets::MessageKind::Question)) return m.text;
  return QString();
}

// The timed part of a run, on its own for a profiler
// (valgrind --tool=callgrind --toggle-collect='*Timed*').
[[gnu::noinline]] void Timed(Program& p, const Command& c) {
  c.run(p);
  Settle();
}

void Run(benchmark::State& state, const Command& c) {
  Program& p = *program;
  const auto skip = [&state](const QString& why) { state.SkipWithError(why.toStdString().c_str()); };
  try {
    p.messages.Clear();
    p.turn = 0;
    if (c.prepare) c.prepare(p);
    Settle();
    if (const QString m = Unexpected(p, true); !m.isEmpty()) Fail(QStringLiteral("set-up: ") + m);
  } catch (const std::exception& e) {
    skip(QString::fromUtf8(e.what()));
  }
  double cpu = 0, slowest = 0;
  for (auto _ : state) {
    try {
      if (c.before) c.before(p);
      Settle();
      p.Idle();
      p.messages.Clear();
      const double cpu0 = ThreadCpuMs();
      const auto t0 = std::chrono::steady_clock::now();
      Timed(p, c);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - t0;
      cpu += ThreadCpuMs() - cpu0;
      state.SetIterationTime(took.count());
      slowest = std::max(slowest, took.count() * 1e3);
      if (const QString m = Unexpected(p, c.asks); !m.isEmpty()) Fail(m);
      if (c.after) c.after(p);
      ++p.turn;
    } catch (const std::exception& e) {
      p.saveDialog.reset();
      skip(QString::fromUtf8(e.what()));
      break;
    }
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  state.counters["max_ms"] = slowest;
}

void Register(const Command& c) {
  benchmark::RegisterBenchmark(c.name.c_str(), [c](benchmark::State& state) { Run(state, c); })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(Runs())
      ->Repetitions(Repetitions())
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("max", Max);
}

// ---- The benchmarks from the tables ------------------------------------------------

void RegisterPages() {
  for (const PageLine& page : Pages()) {
    const Step prepare = [&page](Program& p) { PreparePage(p, page); };
    const Step kept = KeepCurves(page.window, page.page, page.keptCurves);
    // Entry: from another page, a click on the page's tab.
    const int away = page.page == 0 ? 1 : 0;
    Register({Title(page) + " | page entry", prepare,
              [&page](Program& p) { p.Pages(page.window)->setCurrentIndex(page.page); },
              Then([&page, away](Program& p) { p.GoTo(page.window, away); }, kept)});
    if (!page.recomputes) continue;
    // A new pick in the material (and core) drop-down, alternating between two.
    if (page.material && page.otherMaterial) {
      Step before = [&page](Program& p) {
        const char* name = p.turn % 2 ? page.material : page.otherMaterial;
        if (page.window == Win::Core)
          p.pick = Row(*p.dm.adsMaterialList(), "Name", name);
        else
          p.pick = p.Material().cbMaterial()->findText(name);
        if (p.pick < 0) Fail(QString::fromUtf8(name) + QStringLiteral(" is not in the list"));
      };
      Step run = [&page](Program& p) {
        QComboBox* combo = page.window == Win::Core ? Find<QComboBox>(p.Form(Win::Core), "dblkcbbMaterial")
                                                    : p.Material().cbMaterial();
        emit combo->activated(p.pick);
      };
      Register({Title(page) + " | material switched", prepare, run, Then(before, kept)});
    }
    if (page.core && page.otherCore) {
      Step before = [&page](Program& p) {
        p.pick = Row(*p.dm.adsCoreHeadList(), "Kerntyp", p.turn % 2 ? page.core : page.otherCore);
      };
      Step run = [](Program& p) { emit Find<QComboBox>(p.Form(Win::Core), "dblkcbbCore")->activated(p.pick); };
      Register({Title(page) + " | core switched", prepare, run, Then(before, kept)});
    }
  }
  for (const PageCommand& command : PageCommands()) {
    const PageLine& page = PageOf(command.window, command.page);
    Step prepare = Then([&page](Program& p) { PreparePage(p, page); }, command.prepare);
    const int keptCurves = command.keptCurves >= 0 ? command.keptCurves : page.keptCurves;
    Register({Title(page) + " | " + command.command, prepare, command.run,
              Then(command.before, KeepCurves(command.window, command.page, keptCurves)), command.after});
  }
}

// The user cores of "Input data used for calculations".
gb::corewin::TDataOverviewPage& Overview(Program& p) { return *p.Core().DataOverviewPage(); }

void EnsureUserCore(Program& p) {
  if (Overview(p).UserData()->rowCount() == 0) Overview(p).CopyCoreData();
}

void RemoveUserCores(Program& p) {
  QSqlTableModel& cores = *Overview(p).UserData();
  cores.removeRows(0, cores.rowCount());
  if (!Overview(p).PostUserData()) Fail(QStringLiteral("user cores not removed"));
}

void RegisterUserCoreCommands() {
  const PageLine& page = PageOf(Win::Core, TCoreForm::DataOverview);
  const std::string title = Title(page) + " | ";
  const Step prepare = [&page](Program& p) {
    PreparePage(p, page);
    EnsureUserCore(p);
  };
  const auto action = [](const char* name) { return FormAction(Win::Core, name); };
  const Step selectFirst = [](Program& p) { Overview(p).Grid()->selectRow(0); };
  Register({title + "Create user data from selected core", prepare, action("acCopyCoreData"), {},
            [](Program& p) {
              RemoveUserCores(p);
              EnsureUserCore(p);
            }});
  Register({title + "Refresh data", prepare, action("acRefreshUserData")});
  Register({title + "Export data into Excel", prepare, action("acExportUserCoreData"),
            [](Program& p) {
              SaveAs(p, QStringLiteral("usercores.xls"));
            },
            [](Program& p) {
              p.saveDialog.reset();
              if (!QFile::exists(p.Path(QStringLiteral("usercores.xls")))) Fail(QStringLiteral("nothing exported"));
            }});
  Register({title + "Delete user core", prepare, action("dbdvgtrUserData_delete"),
            Then(EnsureUserCore, selectFirst), {}, /*asks=*/true});
  Register({title + "Post an edited user core", prepare, action("dbdvgtrUserData_post"), [](Program& p) {
              QSqlTableModel& cores = *Overview(p).UserData();
              const int ae = cores.record().indexOf(QStringLiteral("Ae"));
              cores.setData(cores.index(0, ae), 50.0 + p.turn % 2);
            }});
  Register({title + "Insert user core", prepare, action("dbdvgtrUserData_insert"), {}, action("dbdvgtrUserData_cancel")});
  Register({title + "Cancel", prepare, action("dbdvgtrUserData_cancel"), action("dbdvgtrUserData_insert")});
  Register({title + "First", prepare, action("dbdvgtrUserData_first")});
  Register({title + "Last", prepare, action("dbdvgtrUserData_last")});
}

// Opening the windows through the main window's commands (tool bar and menus).
struct WindowCommand {
  const char* action;
  Win window;
  int page;
  const char* caption;
};

const WindowCommand kWindowCommands[] = {
    {"acCoreCalculation", Win::Core, TCoreForm::DataOverview, "Core calculations (tool bar)"},
    {"acDataOverview", Win::Core, TCoreForm::DataOverview, "Core calculation > Data overview"},
    {"acAlValue", Win::Core, TCoreForm::AlValue, "Core calculation > Al value"},
    {"acuevsT", Win::Core, TCoreForm::UeT, "Core calculation > µe vs. T"},
    {"acPTrans", Win::Core, TCoreForm::PTrans, "Core calculation > P Trans."},
    {"acDCBias", Win::Core, TCoreForm::Bias, "Core calculation > DC-bias"},
    {"acHarmDist", Win::Core, TCoreForm::HarmDist, "Core calculation > Harmonic distortion"},
    {"acWireCalc", Win::Core, TCoreForm::WireCalc, "Core calculation > Wire calculation"},
    {"acCoreLossDensity", Win::Core, TCoreForm::Nonsinus, "Core calculation > Non-sinusoidal core loss density"},
    {"acZ", Win::Core, TCoreForm::Impedance, "Core calculation > Impedance Z"},
    {"acMaterial", Win::Material, TMaterialPropertiesForm::MatSpec, "Material properties (tool bar)"},
    {"acMatSpec", Win::Material, TMaterialPropertiesForm::MatSpec, "Material properties > Material specifications"},
    {"acMatProp", Win::Material, TMaterialPropertiesForm::Hysteresis, "Material properties > Hysteresis"},
    {"acUivsT", Win::Material, TMaterialPropertiesForm::UiT, "Material properties > µi vs. T"},
    {"avPvversus", Win::Material, TMaterialPropertiesForm::PvFBT, "Material properties > Pv vs. f,B,T"},
    {"acUavsB", Win::Material, TMaterialPropertiesForm::UaB, "Material properties > µa vs. B"},
    {"acUiUiF", Win::Material, TMaterialPropertiesForm::CmplPerm, "Material properties > µ' - µ'' vs. f"},
};

void RegisterWindowCommands() {
  for (const WindowCommand& c : kWindowCommands) {
    const Win other = c.window == Win::Core ? Win::Material : Win::Core;
    // The window made while the program was idle (as the program does).
    Register({std::string("Main window | ") + c.caption + " | first open", {}, MainCommand(c.action),
              [w = c.window](Program& p) { p.Close(w); }});
    // The same with nothing made ahead: the user asks for the window before
    // the program has had a pause to make it.
    Register({std::string("Main window | ") + c.caption + " | first open, nothing made ahead", {},
              MainCommand(c.action),
              [w = c.window](Program& p) {
                p.main->SetPrepareWindowsWhenIdle(false);
                p.Close(w);
              },
              [](Program& p) { p.main->SetPrepareWindowsWhenIdle(true, 0); }});
    // Brought forward from the other window, at another page.
    Register({std::string("Main window | ") + c.caption + " | bring forward", {}, MainCommand(c.action),
              [c, other](Program& p) {
                p.GoTo(c.window, c.page == 0 ? 1 : 0);
                KeepCurves(c.window, c.page, kKeptCurves)(p);
                p.Activate(other);
              }});
  }
}

// The chart commands on a chart of 100 points (µe vs. T of the core window).
void HundredPoints(Program& p) {
  p.GoTo(Win::Core, TCoreForm::UeT);
  TChartView* chart = p.Page(Win::Core, TCoreForm::UeT)->findChild<TChartView*>();
  gb::charts::DeleteSeriesFromChart(chart);
  std::vector<gb::magnetics::TRealPoint> points;
  for (int i = 0; i < 100; ++i) points.push_back({-40.0 + 2.0 * i, 1000.0 + 300.0 * std::sin(i / 15.0)});
  chart->AddPoints(gb::charts::AddNewSeries(chart, gb::charts::kLineWithPoints, QStringLiteral("100 points"), 1),
                   points);
  Settle();
}

struct ExportCommand {
  const char* action;
  const char* extension;
};
const ExportCommand kExports[] = {{"acExportToTxt", "txt"},  {"acExportToHTML", "htm"}, {"acExportToXML", "xml"},
                                  {"acChartExport", "xls"},  {"acExportToXlsx", "xlsx"}, {"acExportToOds", "ods"}};

void RegisterChartCommands() {
  for (const ExportCommand& e : kExports) {
    const QString file = QStringLiteral("chart.") + QLatin1String(e.extension);
    Register({std::string("Main window | chart export .") + e.extension + " (100 points)", HundredPoints,
              MainCommand(e.action),
              [file](Program& p) {
                SaveAs(p, file);
              },
              [file](Program& p) {
                p.saveDialog.reset();
                if (!QFile::exists(p.Path(file))) Fail(QStringLiteral("nothing exported"));
              }});
  }
  Register({"Main window | Copy chart into clipboard (100 points)", HundredPoints, MainCommand("acCopyChart")});
  Register({"Main window | Clear chart (100 points)", HundredPoints, MainCommand("acClearChart"), HundredPoints});
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  gb::app::TGaussbenchApplication app(argc, argv);  // the program's, with its style
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  {
    Program shared;
    program = &shared;
    RegisterPages();
    RegisterUserCoreCommands();
    RegisterWindowCommands();
    RegisterChartCommands();
    benchmark::RunSpecifiedBenchmarks();
    gb::bench::ReleaseAccessibilityWindows();
    program = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}
