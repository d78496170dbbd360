// What the program settles with the system before anything else, and how it tells the user
// that it cannot start.
#pragma once

#include <string>

namespace lumivex::platform {

// Call first thing in main, on the thread that will run the window. On Windows: the system
// shows no "no disk" or "cannot open file" box for this program or the programs it starts
// (a PATH entry on an empty card reader would), and COM is ready, apartment-threaded, for the
// shell's open action on this thread. Nothing elsewhere.
void prepare_process();

// A start-up failure the user must see: a message box on Windows, where a window program
// has no console to print to; standard error elsewhere (and there too, for a console).
void report_start_failure(const std::string& text);

}  // namespace lumivex::platform
