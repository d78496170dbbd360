// The console a command-line program talks to: its arguments as UTF-8, whether its output
// is a terminal that can redraw lines, and writing UTF-8 text so that Chinese shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumivex::platform {

enum class StdStream { out, err };

// The program's arguments after the program name, in UTF-8. On Windows they are read
// from the UTF-16 command line (the `argv` of main holds the ANSI code page's reading,
// which loses every character outside it); elsewhere they are argv itself.
std::vector<std::string> program_arguments(int argc, char** argv);

// Whether the stream is an interactive terminal (a console window on Windows).
bool is_terminal(StdStream stream);

// Whether lines written to the terminal can be redrawn in place (cursor movement): POSIX
// terminals other than TERM=dumb; Windows consoles that accept escape sequences, which
// this call switches on. False for anything that is not a terminal.
bool enable_redraw(StdStream stream);

// Columns of the terminal's window, 0 when unknown.
int terminal_columns(StdStream stream);

// Writes UTF-8 text as it is, at once (no buffering). A Windows console gets it as UTF-16,
// so that any character shows whatever the console's code page; pipes and files get the
// bytes.
void write_text(StdStream stream, std::string_view text);

}  // namespace lumivex::platform

namespace lumivex::platform {

// Everything standard input holds, read to its end as bytes.
std::string read_standard_input();

// Readies the process for a console program's output: on POSIX a closed pipe on standard
// output becomes a failed write instead of the end of the program (SIGPIPE); on Windows the
// console shows UTF-8 that reaches it as bytes.
void prepare_console();

}  // namespace lumivex::platform
