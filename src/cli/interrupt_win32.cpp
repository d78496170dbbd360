#include "cli/interrupt.h"

#include <windows.h>

#include <atomic>

namespace lumivex::cli {

namespace {

std::function<void(int)>* g_on_interrupt = nullptr;
std::atomic<int> g_count{0};

// Runs on a thread the system starts for each event.
BOOL WINAPI on_console_event(DWORD event) {
  if (!g_on_interrupt) return FALSE;
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      (*g_on_interrupt)(++g_count);
      return TRUE;
    default:
      // The console is closing: end the children now; the system then ends the program.
      (*g_on_interrupt)(g_count = 2);
      return FALSE;
  }
}

}  // namespace

void watch_interrupts(std::function<void(int count)> on_interrupt) {
  g_on_interrupt = new std::function<void(int)>(std::move(on_interrupt));  // lives to the end
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

}  // namespace lumivex::cli
