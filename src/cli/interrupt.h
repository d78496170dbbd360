// The user's interrupt: Ctrl-C (and SIGTERM) on POSIX, the console's Ctrl-C and Ctrl-Break
// on Windows. The program answers it itself instead of ending at once.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace lumivex::cli {

// While it lives, calls `on_interrupt` with 1 for the first interrupt, 2 for the second and
// so on, on a thread of the watch's own (never inside a signal handler). Make one, before the
// program starts any other thread: on POSIX the signals are blocked for the calling thread
// and every thread it starts later, and only the watch receives them. Once the watch is
// gone, interrupts are still taken and do nothing, so the program ends as it planned.
class InterruptWatch {
 public:
  explicit InterruptWatch(std::function<void(int count)> on_interrupt);
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  // Shared with the thread that receives the interrupts.
  struct Target {
    std::mutex mutex;
    std::function<void(int)> on_interrupt;  // empty once the watch is gone
    int count = 0;
    void deliver() {
      std::lock_guard lock(mutex);
      ++count;
      if (on_interrupt) on_interrupt(count);
    }
  };

 private:
  std::shared_ptr<Target> target_;
};

}  // namespace lumivex::cli
