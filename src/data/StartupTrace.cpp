#include "StartupTrace.h"

#include <QElapsedTimer>
#include <QtGlobal>
#include <cstdio>
#include <mutex>
#include <sys/resource.h>

namespace gb::data {

namespace {

struct TraceState {
  bool on = qEnvironmentVariableIntValue("GAUSSBENCH_TRACE_STARTUP") != 0;
  QElapsedTimer clock;
  double last = 0;
};

TraceState& State() {
  static TraceState state;
  return state;
}

double Ms(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

}  // namespace

bool StartupTrace::On() { return State().on; }

double StartupTrace::ProcessCpuMs() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return Ms(usage.ru_utime) + Ms(usage.ru_stime);
}

void StartupTrace::Mark(const char* phase) {
  TraceState& state = State();
  if (!state.on) return;
  static std::mutex marking;  // the catalogue opens on a thread of its own
  const std::lock_guard lock(marking);
  if (!state.clock.isValid()) state.clock.start();
  const double now = state.clock.nsecsElapsed() / 1e6;
  std::fprintf(stderr, "gaussbench-startup: %s at %.1f ms (+%.1f ms), cpu %.1f ms\n", phase, now, now - state.last,
               ProcessCpuMs());
  std::fflush(stderr);
  state.last = now;
}

}  // namespace gb::data
