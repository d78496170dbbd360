#include "cli/interrupt.h"

#include <windows.h>

namespace lumivex::cli {

namespace {

// The console's handler has no argument of ours: the watch's target lives here for good.
std::shared_ptr<InterruptWatch::Target>* g_target = nullptr;

// Runs on a thread the system starts for each event.
BOOL WINAPI on_console_event(DWORD event) {
  if (!g_target) return FALSE;
  InterruptWatch::Target& target = **g_target;
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    target.deliver();
    return TRUE;
  }
  // The console is closing: as a second interrupt, the children end now; the system then
  // ends the program.
  while (target.count < 2) target.deliver();
  return FALSE;
}

}  // namespace

InterruptWatch::InterruptWatch(std::function<void(int count)> on_interrupt)
    : target_(std::make_shared<Target>()) {
  target_->on_interrupt = std::move(on_interrupt);
  g_target = new std::shared_ptr<Target>(target_);  // kept to the end of the process
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

InterruptWatch::~InterruptWatch() {
  std::lock_guard lock(target_->mutex);
  target_->on_interrupt = nullptr;
}

}  // namespace lumivex::cli
