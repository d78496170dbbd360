// The arguments the program was started with, as UTF-8 texts.
#pragma once

#include <string>
#include <vector>

namespace lumivex::platform {

// Every argument after the program's own name. On Windows they are read from the UTF-16
// command line, so names outside the system's code page (CJK on an English system, emoji)
// arrive whole; elsewhere they are argv's bytes as given.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace lumivex::platform
