// The terminal program from its arguments to its exit status: read the line, make the
// choices, find FFmpeg, scan the inputs, run the batch with N workers, print the summary.
#pragma once

#include <string>
#include <vector>

namespace lumivex::cli {

// `args` without the program name, in UTF-8. Returns the exit status (see cli_options.h).
int run_program(const std::vector<std::string>& args);

}  // namespace lumivex::cli
