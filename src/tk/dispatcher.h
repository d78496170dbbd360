// Hands work from any thread to the UI thread. Closures run one at a time, in the order
// they were posted, inside the Tk event loop. Only the UI thread touches the interpreter.
#pragma once

#include <tcl.h>

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

namespace lumivex::tk {

class UiDispatcher {
 public:
  UiDispatcher();  // construct on the UI thread
  ~UiDispatcher();
  UiDispatcher(const UiDispatcher&) = delete;
  UiDispatcher& operator=(const UiDispatcher&) = delete;

  // Queues `fn` for the UI thread; false once the dispatcher is closed. `fn` must not throw.
  bool post(std::function<void()> fn);

  // Runs `fn` on the UI thread and waits for its value. No value when the dispatcher was
  // closed before `fn` ran (the window is gone). Must not be called from the UI thread.
  template <class R>
  std::optional<R> call(std::function<R()> fn) {
    // The promise belongs to the closure alone: if the closure is dropped unrun, the
    // future sees a broken promise instead of waiting forever.
    auto promise = std::make_shared<std::promise<R>>();
    auto future = promise->get_future();
    bool queued = post([p = std::move(promise), fn = std::move(fn)]() mutable {
      try {
        p->set_value(fn());
      } catch (...) {
        p->set_exception(std::current_exception());
      }
    });
    if (!queued) return std::nullopt;
    try {
      return future.get();
    } catch (...) {
      return std::nullopt;
    }
  }

  // UI thread, after the event loop ended: drops every queued closure unrun and refuses
  // further posts, so a worker waiting in call() wakes up.
  void close();
  bool on_ui_thread() const;

 private:
  struct Event;
  static int run_event(Tcl_Event* event, int flags);

  Tcl_ThreadId ui_thread_;
  std::mutex mutex_;
  bool closed_ = false;
};

}  // namespace lumivex::tk
