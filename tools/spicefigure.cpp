// The README's SPICE picture from the real program and a real ngspice run.
// Starts the program as usual, opens the core window on "DC-BIAS" and
// designs the README's choke (ETD 34 in KX3, 0.5 mH at 3 A, dµrev 10 %), then
//   gaussbench-spice-figure --export MODEL.lib
//       exports its SPICE model through the page's "Export SPICE model…"
//       command (the save dialog answered with MODEL.lib) and ends;
//   gaussbench-spice-figure --figure OUT.png DATA
//       adds ngspice's small-signal L over the DC current (DATA: lines
//       "I [A]  L [mH]") to the page's chart beside the page's own curve and
//       saves the core window as a PNG.
// tools/spice-figure.sh runs both with ngspice between them.
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QPen>
#include <QXYSeries>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <vector>

#include "app/Program.h"
#include "app/TGaussbenchApplication.h"
#include "app/TMainForm.h"
#include "calc/SpiceModel.h"
#include "charts/TChartView.h"
#include "corewin/DcBiasPage.h"
#include "corewin/TCoreForm.h"
#include "widgets/Guarded.h"
#include "widgets/SaveDialog.h"
#include "widgets/TNumEdit.h"

namespace {

void Pick(gb::corewin::TCoreForm& form, const char* comboName, const QString& text, bool core) {
  auto* combo = form.findChild<QComboBox*>(comboName);
  const int index = combo->findText(text);
  if (index < 0) throw std::runtime_error(("no " + text).toStdString());
  combo->setCurrentIndex(index);
  if (core) form.dblkcbbCoreClick(index);
  else form.dblkcbbMaterialClick(index);
}

// "I L" pairs, one a line; other lines are left out.
std::vector<gb::magnetics::TRealPoint> ReadPairs(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot read " + path).toStdString());
  std::vector<gb::magnetics::TRealPoint> points;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    bool okI = false, okL = false;
    if (f.size() != 2) continue;
    const double I = f[0].toDouble(&okI), L = f[1].toDouble(&okL);
    if (okI && okL && I > 0) points.push_back({I, L});  // the chart's current axis is logarithmic
  }
  if (points.empty()) throw std::runtime_error(("no points in " + path).toStdString());
  return points;
}

int Usage() {
  std::fprintf(stderr, "usage: gaussbench-spice-figure --export MODEL.lib | --figure OUT.png DATA\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  gb::app::TGaussbenchApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  const bool exportModel = args.size() == 2 && args[0] == QLatin1String("--export");
  const bool figure = args.size() == 3 && args[0] == QLatin1String("--figure");
  if (!exportModel && !figure) return Usage();
  try {
    return gb::app::RunProgram(app, QCoreApplication::applicationDirPath(), [&](gb::app::TMainForm& main) {
     try {
      main.resize(1280, 820);
      main.OpenCoreWindow(gb::corewin::TCoreForm::AlValue);
      gb::corewin::TCoreForm& form = *main.CoreForm();
      Pick(form, "dblkcbbCore", QStringLiteral("ETD 34"), true);
      Pick(form, "dblkcbbMaterial", QStringLiteral("KX3"), false);
      main.OpenCoreWindow(gb::corewin::TCoreForm::Bias);
      form.findChild<gb::widgets::TNumEdit*>("neBiasL")->SetValue(0.5);
      form.findChild<gb::widgets::TNumEdit*>("neBiasIdc")->SetValue(3);
      form.findChild<gb::widgets::TNumEdit*>("neBiasDmurev")->SetValue(10);
      form.Action(QStringLiteral("acDCBias"))->trigger();
      gb::corewin::TDcBiasPage& page = *form.DcBiasPage();
      if (exportModel) {
        gb::widgets::ScriptedSaveDialog dialog({args[1]});
        page.ExportSpiceModel(gb::calc::TSpiceOptions{});
        QTimer::singleShot(0, &app, [&] {
          const bool written = QFile::exists(args[1]);
          std::fprintf(stderr, written ? "exported %s\n" : "could not export %s\n", args[1].toLocal8Bit().constData());
          QCoreApplication::exit(written ? 0 : 1);
        });
        return;
      }
      QXYSeries* simulated = gb::charts::AddNewSeries(
          page.Chart(), gb::charts::kLoopLine, QStringLiteral("ngspice: small-signal L of the exported model"), 0);
      // Red, so that it shows through the page's blue points.
      QPen pen(Qt::red);
      pen.setWidth(2);
      simulated->setPen(pen);
      simulated->setColor(pen.color());
      page.Chart()->AddPoints(simulated, ReadPairs(args[2]));
      QTimer::singleShot(500, &app, [&] {
        const bool saved = form.grab().save(args[1]);
        std::fprintf(stderr, saved ? "saved %s\n" : "could not save %s\n", args[1].toLocal8Bit().constData());
        QCoreApplication::exit(saved ? 0 : 1);
      });
     } catch (const std::exception& e) {
      // Said here and ended: the program's handler would show a box and go on.
      std::fprintf(stderr, "gaussbench-spice-figure: %s\n",
                   gb::widgets::ErrorReportText(QString::fromUtf8(e.what())).toLocal8Bit().constData());
      QTimer::singleShot(0, &app, [] { QCoreApplication::exit(1); });
     }
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gaussbench-spice-figure: %s\n",
                 gb::widgets::ErrorReportText(QString::fromUtf8(e.what())).toLocal8Bit().constData());
    return 1;
  }
}
