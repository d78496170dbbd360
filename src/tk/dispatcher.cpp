#include "tk/dispatcher.h"

#include <new>

namespace lumivex::tk {

struct UiDispatcher::Event {
  Tcl_Event header;  // must come first: Tcl sees only this part
  std::function<void()> fn;
  UiDispatcher* owner;
};

UiDispatcher::UiDispatcher() : ui_thread_(Tcl_GetCurrentThread()) {}

UiDispatcher::~UiDispatcher() { close(); }

bool UiDispatcher::on_ui_thread() const { return Tcl_GetCurrentThread() == ui_thread_; }

bool UiDispatcher::post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  void* block = Tcl_Alloc(sizeof(Event));
  auto* event = new (block) Event{{&UiDispatcher::run_event, nullptr}, std::move(fn), this};
  Tcl_ThreadQueueEvent(ui_thread_, &event->header, TCL_QUEUE_TAIL);
  Tcl_ThreadAlert(ui_thread_);
  return true;
}

int UiDispatcher::run_event(Tcl_Event* raw, int flags) {
  // Tk sometimes runs a nested loop for window events only (waiting for a map); leaving
  // our events queued there keeps them from running out of step with the main loop.
  if (!(flags & TCL_FILE_EVENTS)) return 0;
  auto* event = reinterpret_cast<Event*>(raw);
  bool closed;
  {
    std::lock_guard lock(event->owner->mutex_);
    closed = event->owner->closed_;
  }
  if (!closed && event->fn) {
    try {
      event->fn();
    } catch (...) {
      // A closure that throws loses its own work only.
    }
  }
  event->~Event();  // Tcl frees the block itself once we return 1
  return 1;
}

void UiDispatcher::close() {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    closed_ = true;
  }
  if (on_ui_thread()) {
    // Services queued events only; ours see the flag and just free their closures.
    while (Tcl_ServiceEvent(TCL_ALL_EVENTS)) {
    }
  }
}

}  // namespace lumivex::tk
