// Where the window keeps its settings file. The command-line program reads the same file.
//
// A portable copy (the build folder, the unzipped Windows folder) keeps the file beside the
// program. An installed copy cannot: its folder belongs to the system, not to the user. The
// .deb and the Windows setup program therefore put a marker file beside the program, and a
// copy that finds it keeps its settings in the user's configuration folder instead.
#pragma once

#include <optional>
#include <string>

namespace lumivex {

// The marker's file name. The install rules and the Windows setup script use the same name.
inline constexpr const char* kInstalledMarkerName = "lumivex-installed";

// What decides the place, read from the system by settings_file_location.
struct SettingsPlace {
  std::string program_dir;                     // the folder that holds the executable
  bool installed = false;                      // the marker lies beside the program
  std::optional<std::string> user_config_dir;  // platform::user_config_dir()
};

// The settings file for `place`: in the user's configuration folder for an installed copy
// that has one, beside the program otherwise.
std::string settings_file_for(const SettingsPlace& place);

// Whether the copy of the program in program_dir is an installed one (the marker is there).
bool is_installed_copy(const std::string& program_dir);

// The settings file of the program in program_dir.
std::string settings_file_location(const std::string& program_dir);

// Makes the folder that is to hold `settings_file` when it is missing (an installed copy's
// configuration folder, on its first start). Best effort and silent, like every save.
void make_settings_folder(const std::string& settings_file);

}  // namespace lumivex
