// Paths longer than the system takes. Windows refuses a path of 260 characters or more (a
// folder: 248, room for a file name in it) unless long paths are enabled for the whole
// system (LongPathsEnabled) as well as for the program (its manifest), and it then reports
// the failure as a missing path, which would mislead the user.
#pragma once

#include <string>

namespace lumivex::platform {

// Whether the system refuses a folder at `path` (made absolute first) for its length alone.
// Never elsewhere than on Windows: there the system's own error names the cause.
bool folder_path_too_long(const std::string& path);

}  // namespace lumivex::platform
