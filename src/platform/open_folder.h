// The desktop's action that shows a folder in its file browser.
#pragma once

#include <optional>
#include <string>

namespace lumivex::platform {

// Starts the platform's opener for `path` (the shell's open action on Windows, `open` on
// macOS, `xdg-open` elsewhere) and returns at once. The error text when it could not start.
std::optional<std::string> open_folder(const std::string& path);

}  // namespace lumivex::platform
