// Where the program lives and how the platform finds commands.
#pragma once

#include <optional>
#include <string>

namespace lumivex::platform {

// Absolute path of the running executable file, or no value when the system cannot say.
std::optional<std::string> executable_path();

// The folder into which a self-unpacking package put the program's files, when the program
// runs from one. This build is never packaged that way, so there is none.
std::optional<std::string> unpack_dir();

// Looks `command` up in the folders of PATH, in order: an executable regular file named
// `command` (POSIX) or `command`.exe (Windows, unless the name has an extension). The current
// folder is searched only where PATH names it.
std::optional<std::string> find_on_path(const std::string& command);

// The executable file name of a command on this platform: "ffmpeg" or "ffmpeg.exe".
std::string executable_name(const std::string& command);

}  // namespace lumivex::platform
