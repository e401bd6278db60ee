#include "Program.h"

#include <QApplication>

#include "widgets/Reporter.h"
#include "TMainForm.h"
#include "charts/SafeWrite.h"
#include "data/DataErrors.h"
#include "data/ProgramPlaces.h"
#include "data/TDm.h"

namespace gb::app {

using namespace gb::widgets;  // the shared widgets and helpers the shell is built from

int RunProgram(QApplication& app, const QString& folder, const std::function<void(TMainForm&)>& shown) {
  app.setApplicationName(QStringLiteral("Gaussbench"));
  gb::charts::KeepRunningAtFileSizeLimit();

  const gb::data::TProgramPlaces places = gb::data::ProgramPlaces(folder);
  gb::data::TDm dm;
  try {
    dm.Open(places.catalogueFolder, places.userDatabase);
  } catch (const gb::data::CatalogueOpenError& e) {
    ShowError(e.message());
    return 1;
  } catch (const gb::data::DataError& e) {
    ShowError(e.message());
  }
  if (!dm.Connected()) return 1;

  TMainForm form(dm, places.catalogueFolder, places.settingsFolder);
  form.show();
  if (shown) shown(form);
  return app.exec();
}

}  // namespace gb::app
