// Work the main window will wait for, done on a second thread from the
// program's first moment: fontconfig reads its configuration and font caches
// (≈ 10 ms, otherwise paid on the main thread at the first text the window
// measures) and the catalogue store's library is mapped (SQLite's first
// connection run once) while the main thread connects to the display; once
// the application object exists, Qt's font database is read and the
// pictures of the icons the main window shows first are painted
// (PaintIconsAhead) while the main thread builds the window (and a third
// thread opens the catalogue). The thread runs at the lowest priority, only
// on a processor nothing else wants. It only moves work earlier: fontconfig
// makes its configuration once, whichever thread asks first, and an icon not
// painted ahead is painted when shown, as before (the main thread never
// waits for the warm-up to hand one over). Qt's font database belongs to the
// application object: Finish() before that object goes.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace gb::app {

class TStartupWarmup {
 public:
  // Starts at once: made before the application object.
  TStartupWarmup();
  // Waits for the warm-up to end (the icons are not painted if the
  // application object was never made).
  ~TStartupWarmup();
  TStartupWarmup(const TStartupWarmup&) = delete;
  TStartupWarmup& operator=(const TStartupWarmup&) = delete;

  // The application object exists: painting, which takes its settings (its
  // default font, say), may start.
  void ApplicationMade();
  // Waits for the warm-up to end (the destructor does too); before the
  // application object is destroyed.
  void Finish();

 private:
  void Run();
  // true: go on to the icons; false: the warm-up ends.
  bool WaitForApplication();

  std::mutex mutex_;
  std::condition_variable changed_;
  enum class State { Waiting, ApplicationMade, Ending } state_ = State::Waiting;
  std::jthread thread_;
};

}  // namespace gb::app
