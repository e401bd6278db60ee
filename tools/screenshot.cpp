// Starts the program as usual, opens the core window on "µe vs. T", draws two
// curves for an E 25/13/7 in KX3 with two air gaps, saves the main window as
// a PNG and ends.  gaussbench-screenshot OUT.png [PAGE [EXPORT]] shows
// another page and, on a page with a chart, also exports its data through
// the main window's export command to EXPORT (.xls, .xlsx, .ods, .txt, .htm
// or .xml), as if chosen in the save dialog.
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "app/Program.h"
#include "widgets/SaveDialog.h"
#include "app/TGaussbenchApplication.h"
#include "app/TMainForm.h"
#include "widgets/Guarded.h"
#include "widgets/TNumEdit.h"
#include "corewin/TCoreForm.h"
#include "data/TDm.h"

namespace {
void Pick(gb::corewin::TCoreForm& form, const char* comboName, const QString& text, bool core) {
  auto* combo = form.findChild<QComboBox*>(comboName);
  const int index = combo->findText(text);
  if (index < 0) return;
  combo->setCurrentIndex(index);
  if (core) form.dblkcbbCoreClick(index);
  else form.dblkcbbMaterialClick(index);
}
}  // namespace

int main(int argc, char** argv) {
  gb::app::TGaussbenchApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshot.png");
  // An optional second argument shows another page of the core window.
  const int page = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : gb::corewin::TCoreForm::UeT;
  // A failure (no such core, an export that cannot be written) is reported
  // on standard error with the program's own text and ends the run with
  // exit code 1; unwinding removes the temporary files of an export.
  try {
    return gb::app::RunProgram(app, QCoreApplication::applicationDirPath(), [&](gb::app::TMainForm& main) {
      main.resize(1280, 820);
      main.OpenCoreWindow(gb::corewin::TCoreForm::AlValue);
      gb::corewin::TCoreForm& form = *main.CoreForm();
      Pick(form, "dblkcbbCore", QStringLiteral("E 25/13/7"), true);
      Pick(form, "dblkcbbMaterial", QStringLiteral("KX3"), false);
      form.UeTPage();  // made before it is entered: its first curve is drawn at this µe
      form.findChild<gb::widgets::TNumEdit*>("neUes")->SetValue(0.2);
      main.OpenCoreWindow(gb::corewin::TCoreForm::UeT);  // entering the page draws the first curve
      form.findChild<gb::widgets::TNumEdit*>("neUes")->SetValue(0.5);
      form.Action(QStringLiteral("acUevsT"))->trigger();
      if (page == gb::corewin::TCoreForm::AlValue) {
        main.OpenCoreWindow(page);
        form.findChild<gb::widgets::TNumEdit*>("neAl1")->SetValue(250);
        form.findChild<gb::widgets::TNumEdit*>("neAlFringeFlux")->SetValue(250);
        form.findChild<gb::widgets::TNumEdit*>("neAlL")->SetValue(250);
        form.findChild<gb::widgets::TNumEdit*>("neLN")->SetValue(40);
        form.Action(QStringLiteral("acCalculateAl"))->trigger();
      } else if (page != gb::corewin::TCoreForm::UeT) {
        main.OpenCoreWindow(page);
      }
      if (argc > 3) {
        const QString target = QString::fromLocal8Bit(argv[3]);
        const QString suffix = target.section(QLatin1Char('.'), -1).toLower();
        const QStringList kinds{"xls", "txt", "htm", "xml", "xlsx", "ods"};
        if (kinds.contains(suffix)) {
          gb::widgets::ScriptedSaveDialog dialog({target});
          main.ExportChart(static_cast<int>(kinds.indexOf(suffix)));
        }
      }
      QTimer::singleShot(500, &app, [&] {
        const bool saved = main.grab().save(out);
        std::fprintf(stderr, saved ? "saved %s\n" : "could not save %s\n", out.toLocal8Bit().constData());
        QCoreApplication::exit(saved ? 0 : 1);
      });
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gaussbench-screenshot: %s\n",
                 gb::widgets::ErrorReportText(QString::fromUtf8(e.what())).toLocal8Bit().constData());
    return 1;
  }
}
