// Where a portable copy of the program keeps Tcl's script library.
#pragma once

#include <optional>
#include <string>

namespace lumivex {

// "<base_dir>/lib/tcl8.6" when that folder holds Tcl's init.tcl, otherwise no value.
// The portable Windows folder carries the library beside the program, where Tcl itself does
// not look: it searches one folder above its DLL and above the executable.
std::optional<std::string> bundled_tcl_library(const std::string& base_dir);

}  // namespace lumivex
