// Joining an argument vector into one Windows command line. Pure text, so it is tested on
// every platform against the documented parsing rules of the C runtime.
#pragma once

#include <string>
#include <vector>

namespace lumivex::platform {

// One argument, quoted so that CommandLineToArgvW and the C runtime give it back unchanged:
// no quotes when it is non-empty and has no blank, tab, line break or quote; otherwise
// wrapped in quotes, inner quotes as \" and the backslashes that precede a quote (or the
// closing quote) doubled.
std::string quote_windows_argument(const std::string& arg);

// The arguments quoted and joined by single blanks.
std::string windows_command_line(const std::vector<std::string>& argv);

}  // namespace lumivex::platform
