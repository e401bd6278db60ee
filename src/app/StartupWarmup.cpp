#include "StartupWarmup.h"

#include <dlfcn.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <system_error>

#include "BesideThread.h"
#include "CatalogueLibrary.h"
#include "Icons.h"
#include "TMainForm.h"
#include "data/Catalogue.h"

namespace gb::app {

namespace {

void InitialiseFontconfig() {
  // Qt's font database calls FcInit itself; the library is already mapped
  // (Qt's GUI module links it), so it is looked up, not loaded.
  using FcInitFunction = int (*)();
  if (auto init = reinterpret_cast<FcInitFunction>(dlsym(RTLD_DEFAULT, "FcInit"))) init();
}

// The catalogue store's library (with Qt SQL and SQLite behind it) is
// mapped here, beside the application object's construction, so that the
// thread that opens the catalogue finds it in place, and SQLite runs its
// first connection's code once (the catalogue's connection then finds it in
// place too).  Found as the program finds its own libraries (its library
// search path); a program that carries the store itself maps nothing.
void MapCatalogueLibrary() {
  if (gb::data::LinkedCatalogueMaker()) return;
  void* library = dlopen(CatalogueLibraryFileName().toUtf8().constData(), RTLD_LAZY);  // stays: nothing unloads it
  if (!library) return;  // the catalogue's thread says why
  using WarmUp = void (*)();
  if (const auto warmUp = reinterpret_cast<WarmUp>(dlsym(library, "gaussbench_warm_up_catalogue"))) warmUp();
}

// Qt's font database (every family fontconfig lists) and the application
// font's match with its fallback families are shared by all threads and
// made once, by whichever asks first: here, while the main thread opens the
// catalogue, instead of at the main window's first menu and status bar.
void ReadFontDatabase() {
  (void)QFontDatabase::families();
  const QFontMetrics metrics(QGuiApplication::font());
  (void)metrics.horizontalAdvance(QStringLiteral("Material properties"));
}

}  // namespace

TStartupWarmup::TStartupWarmup() {
  try {
    // At the lowest priority: the warm-up never takes time from the main
    // thread, the display server or the session bus, which all have work
    // at the same moments.
    thread_ = StartIdleBeside([this] { Run(); });
  } catch (const std::system_error&) {
    // No thread: the main thread does it all when it gets there.
  }
}

TStartupWarmup::~TStartupWarmup() { Finish(); }

void TStartupWarmup::Finish() {
  {
    const std::lock_guard lock(mutex_);
    if (state_ == State::Waiting) state_ = State::Ending;
  }
  changed_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void TStartupWarmup::ApplicationMade() {
  {
    const std::lock_guard lock(mutex_);
    if (state_ == State::Waiting) state_ = State::ApplicationMade;
  }
  changed_.notify_one();
}

bool TStartupWarmup::WaitForApplication() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return state_ != State::Waiting; });
  return state_ == State::ApplicationMade;
}

void TStartupWarmup::Run() {
  InitialiseFontconfig();
  MapCatalogueLibrary();
  if (!WaitForApplication()) return;
  ReadFontDatabase();
  PaintIconsAhead(TMainForm::FirstShownIcons());
}

}  // namespace gb::app
