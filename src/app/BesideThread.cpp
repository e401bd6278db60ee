#include "BesideThread.h"

#include <pthread.h>
#include <sched.h>

#include <memory>
#include <semaphore>

namespace gb::app {

namespace {

// Every processor the program may use but the caller's; unchanged when
// there is only one, or the caller's is not known.
void KeepOffCallersProcessor(std::jthread& thread) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const int current = sched_getcpu();
  if (current < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2) return;
  CPU_CLR(current, &allowed);
  pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
}

void LowestPriority(std::jthread& thread) {
#ifdef SCHED_IDLE
  const sched_param param{};
  pthread_setschedparam(thread.native_handle(), SCHED_IDLE, &param);
#else
  (void)thread;
#endif
}

}  // namespace

std::jthread StartIdleBeside(std::function<void()> work) {
  // Either setting may be refused (a sandbox, a system without them): the
  // work runs all the same, as an ordinary thread.
  auto release = std::make_shared<std::binary_semaphore>(0);
  std::jthread thread([release, work = std::move(work)] {
    release->acquire();
    work();
  });
  KeepOffCallersProcessor(thread);
  LowestPriority(thread);
  release->release();
  return thread;
}

}  // namespace gb::app
