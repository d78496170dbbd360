// The user's own configuration folder, where an installed copy of the program keeps its
// settings (an installed program's folder is not the user's to write).
#pragma once

#include <optional>
#include <string>

namespace lumivex::platform {

// This program's folder among the user's configuration: $XDG_CONFIG_HOME/lumivex, else
// ~/.config/lumivex (POSIX); %APPDATA%\Lumivex, the roaming application data (Windows). It
// may not exist yet. No value when the system names no such place (no home folder).
std::optional<std::string> user_config_dir();

// The base directory rule for configuration: XDG_CONFIG_HOME when it is set to an absolute
// path (a relative or empty one is ignored), else HOME/.config when HOME is an absolute
// path; then the program's own folder `name` inside. Null stands for an unset variable.
std::optional<std::string> xdg_config_dir(const char* xdg_config_home, const char* home,
                                          const std::string& name);

}  // namespace lumivex::platform
