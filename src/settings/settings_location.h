// Where the window keeps its settings file. The command-line program reads the same file.
#pragma once

#include <string>

namespace lumivex {

// The settings file of the program in program_dir: beside the program.
std::string settings_file_location(const std::string& program_dir);

}  // namespace lumivex
