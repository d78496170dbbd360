#include "settings/settings_location.h"

#include <filesystem>

#include "base/app_info.h"
#include "platform/config_dir.h"
#include "platform/fs_path.h"

namespace lumivex {

std::string settings_file_for(const SettingsPlace& place) {
  // Without a configuration folder (no home at all) the program's folder is all there is;
  // saving there fails quietly when it is not writable, as in any unwritable portable folder.
  const std::string& folder = place.installed && place.user_config_dir
                                  ? *place.user_config_dir
                                  : place.program_dir;
  return platform::utf8_of(platform::fs_path(folder) / kSettingsFileName);
}

bool is_installed_copy(const std::string& program_dir) {
  return platform::is_regular_file(
      platform::utf8_of(platform::fs_path(program_dir) / kInstalledMarkerName));
}

std::string settings_file_location(const std::string& program_dir) {
  const bool installed = is_installed_copy(program_dir);
  return settings_file_for({.program_dir = program_dir,
                            .installed = installed,
                            .user_config_dir = installed ? platform::user_config_dir()
                                                         : std::nullopt});
}

void make_settings_folder(const std::string& settings_file) {
  try {
    std::error_code ec;
    std::filesystem::create_directories(platform::fs_path(settings_file).parent_path(), ec);
  } catch (...) {
    // the saves then fail quietly, as in a folder that cannot be written
  }
}

}  // namespace lumivex
