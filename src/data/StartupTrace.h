// A trace of the program's start, for finding where start-up time goes.
// With GAUSSBENCH_TRACE_STARTUP=1 in the environment every mark prints one
// line to standard error:
//   gaussbench-startup: <phase> at <ms> ms (+<ms> ms), cpu <ms> ms
// the wall time since the first mark (the program's main), the time since
// the mark before, and the processor time the process has used so far
// (dynamic loading before main included).  Without the variable a mark
// costs one test of a flag.
#pragma once

namespace gb::data {

class StartupTrace {
 public:
  static bool On();
  static void Mark(const char* phase);
  // The milliseconds of processor time (user + system) the process has used.
  static double ProcessCpuMs();
};

// Marks the end of a phase when it goes out of scope, so that a phase left
// by an exception is still marked.
class StartupPhase {
 public:
  explicit StartupPhase(const char* phase) : phase_(phase) {}
  ~StartupPhase() { StartupTrace::Mark(phase_); }
  StartupPhase(const StartupPhase&) = delete;
  StartupPhase& operator=(const StartupPhase&) = delete;

 private:
  const char* phase_;
};

}  // namespace gb::data
