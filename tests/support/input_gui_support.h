// Shared pieces of the input-list and output-field window tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/tk_session_gui.h"

namespace lumivex::testing {

// The window's list box, log panel and output field, ready for a test (the application
// always builds its window; a harness without one fails the test).
void ensure_input_widgets(AppHarness& h);

std::vector<std::string> list_lines(AppHarness& h);
std::vector<std::string> log_lines(AppHarness& h);

// Runs the widget's <<Drop>> binding the way tkdnd does after a real drop of `paths`.
void simulate_drop(AppHarness& h, const tk::Widget& widget, const std::vector<std::string>& paths);

// True when a settings save happened since the last call (the file is removed each time).
bool saved_since_last_check(AppHarness& h);

// The application with the input widgets in place and the save check reset.
std::unique_ptr<AppHarness> start_input_app(bool dnd);

// Runs `argv` (no shell) to its end on a helper thread; its exit code, -1 when it did not start.
int run_program(const std::vector<std::string>& argv);

}  // namespace lumivex::testing
