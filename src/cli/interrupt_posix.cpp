#include "cli/interrupt.h"

#include <pthread.h>
#include <signal.h>

#include <thread>

namespace lumivex::cli {

void watch_interrupts(std::function<void(int count)> on_interrupt) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread([set, on_interrupt = std::move(on_interrupt)] {
    int count = 0;
    for (;;) {
      int signal = 0;
      if (sigwait(&set, &signal) != 0) continue;
      on_interrupt(++count);
    }
  }).detach();
}

}  // namespace lumivex::cli
