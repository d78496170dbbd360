// How a path looks wherever it is shown to the user: log lines, the input list, the status
// line, message boxes. A file name may hold a line break or another control character;
// shown as it is, one item would spill over two lines, or a character would vanish.
#pragma once

#include <string>
#include <string_view>

namespace lumivex {

// `path` with each control character (U+0000..U+001F and U+007F) written as an escape:
// "\n", "\r", "\t", the others "\x" and two lowercase hexadecimal digits ("\x1b").
// Everything else stays byte for byte, a backslash too: Windows paths are full of them,
// and doubling each would make every path harder to read. So a name that really holds a
// backslash followed by "n" looks like one holding a line break; the shown text is only
// read by people, never parsed back. Only for showing: files, the task list, settings and
// output names keep the real text.
std::string display_path(std::string_view path);

}  // namespace lumivex
