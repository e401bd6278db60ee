#include "Program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <exception>
#include <system_error>
#include <thread>

#include "widgets/Guarded.h"
#include "widgets/Reporter.h"
#include "CatalogueLibrary.h"
#include "TMainForm.h"
#include "data/Catalogue.h"
#include "data/DataErrors.h"
#include "data/ProgramPlaces.h"
#include "data/StartupTrace.h"

namespace gb::app {

using namespace gb::widgets;  // the shared widgets and helpers the shell is built from

namespace {

// For the start-up trace: marks the main window's first paint once it has
// been drawn and put on the screen.
class FirstPaintMark : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, [] { gb::data::StartupTrace::Mark("first paint"); });
    }
    return false;
  }
};

}  // namespace

int RunProgram(QApplication& app, const QString& folder, const std::function<void(TMainForm&)>& shown) {
  app.setApplicationName(QStringLiteral("Gaussbench"));
  KeepRunningAtFileSizeLimit();

  const gb::data::TProgramPlaces places = gb::data::ProgramPlaces(folder);
  // The catalogue store (its library first, in the program) is made and the
  // catalogue opened on a thread of its own while the main window is built,
  // which does not read it. The store is used by one thread at a time: that
  // thread until it has ended, then this one. The standing lists are read
  // when the first child window opens: the main window shows none of them.
  std::unique_ptr<gb::data::TCatalogue> catalogue;
  std::exception_ptr openFailure;
  QThread* const mainThread = QThread::currentThread();
  const QString programFolder = QCoreApplication::applicationDirPath();  // where the store's library is
  const auto open = [&] {
    try {
      catalogue = NewCatalogue(programFolder);
    } catch (...) {
      openFailure = std::current_exception();
      return;
    }
    gb::data::StartupTrace::Mark("catalogue store made");
    try {
      catalogue->Connect(places.catalogueFolder, places.userDatabase);
    } catch (...) {
      openFailure = std::current_exception();  // a failed list leaves the store open
    }
    catalogue->MoveToThread(mainThread);
  };
  std::jthread opening;
  try {
    opening = std::jthread(open);
  } catch (const std::system_error&) {
    open();  // no thread to be had: first the catalogue, then the window
  }
  TMainForm form(nullptr, places.catalogueFolder, places.settingsFolder);
  if (opening.joinable()) opening.join();  // the catalogue is open, or failed
  gb::data::StartupTrace::Mark("catalogue opened");
  try {
    if (openFailure) std::rethrow_exception(openFailure);
  } catch (const gb::data::CatalogueOpenError& e) {
    ShowError(e.message());
    return 1;  // the main window goes, never shown
  } catch (const gb::data::DataError& e) {
    ShowError(e.message());
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));  // the store's library could not be loaded
    return 1;
  }
  if (!catalogue || !catalogue->Connected()) return 1;
  form.SetCatalogue(*catalogue);

  gb::data::StartupTrace::Mark("main form made");
  FirstPaintMark firstPaint;
  if (gb::data::StartupTrace::On()) form.installEventFilter(&firstPaint);
  form.show();
  gb::data::StartupTrace::Mark("main form shown");
  // The child windows are made while the user has not asked for one yet:
  // opening one then only shows it.
  form.SetPrepareWindowsWhenIdle(true);
  if (shown) shown(form);
  return app.exec();
}

}  // namespace gb::app
