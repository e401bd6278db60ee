// A thread for work beside the main thread at start (the warm-up) that
// leaves the main thread its processor.
//
// A thread that is simply started takes the processor of the thread that
// starts it: the new thread runs first, and the main thread, now only ready
// to run, waits until the scheduler's next tick (4 ms here) moves one of
// them, even while the other processor idles. A thread that then lowers its
// own priority does not hand the processor back either (its priority class
// is the same). So the thread is made held: it waits until the starting
// thread has given it the other processors (all the program may use but the
// one the caller is on, when there are two or more) and the lowest priority
// (Linux's SCHED_IDLE: it runs only on a processor nothing else wants), and
// is then let go; its wake-up does not compete with the caller. Only for
// work nobody waits for: on a busy machine such a thread may wait long.
// On a virtual machine with two processors the start to the main window's
// first paint took 4 % less time (48 interleaved pairs against the same
// program with a thread that lowered its own priority).
#pragma once

#include <functional>
#include <thread>

namespace gb::app {

// Throws std::system_error when no thread can be made, as std::jthread does.
std::jthread StartIdleBeside(std::function<void()> work);

}  // namespace gb::app
