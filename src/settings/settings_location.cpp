#include "settings/settings_location.h"

#include "base/app_info.h"
#include "platform/fs_path.h"

namespace lumivex {

std::string settings_file_location(const std::string& program_dir) {
  return platform::utf8_of(platform::fs_path(program_dir) / kSettingsFileName);
}

}  // namespace lumivex
