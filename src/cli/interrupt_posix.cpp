#include "cli/interrupt.h"

#include <pthread.h>
#include <signal.h>

#include <system_error>
#include <thread>

namespace lumivex::cli {

InterruptWatch::InterruptWatch(std::function<void(int count)> on_interrupt)
    : target_(std::make_shared<Target>()) {
  target_->on_interrupt = std::move(on_interrupt);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  // Blocked first, so that the watch's thread starts with them blocked too (sigwait needs
  // that) and no other thread ever takes them.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  try {
    std::thread([set, target = target_] {
      for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) == 0) target->deliver();
      }
    }).detach();
  } catch (const std::system_error&) {
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);  // no watch: the signals keep their effect
  }
}

InterruptWatch::~InterruptWatch() {
  std::lock_guard lock(target_->mutex);
  target_->on_interrupt = nullptr;
}

}  // namespace lumivex::cli
