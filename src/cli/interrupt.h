// The user's interrupt: Ctrl-C (and SIGTERM) on POSIX, the console's Ctrl-C and Ctrl-Break
// on Windows. The program answers it itself instead of ending at once.
#pragma once

#include <functional>

namespace lumivex::cli {

// Calls `on_interrupt` with 1 for the first interrupt, 2 for the second and so on, on a
// thread of the watch's own (never inside a signal handler). Call once, before the program
// starts any other thread: on POSIX the signals are blocked for the calling thread and every
// thread it starts later, and only the watch receives them.
void watch_interrupts(std::function<void(int count)> on_interrupt);

}  // namespace lumivex::cli
