/*
 * Moves settings between a file and SettingsValues: loading checks for a regular file, reads all
 * its bytes and hands them to read_settings_text, while saving passes settings_text to
 * platform::atomic_write_file. Any exception becomes false.
 */
#include "settings/settings_file.h"

#include <fstream>
#include <iterator>

#include "platform/atomic_write.h"
#include "platform/fs_path.h"
#include "settings/settings_json.h"

namespace lumivex {

bool load_settings_file(const std::string& path, SettingsValues& values) {
  try {
    if (!platform::is_regular_file(path)) return false;
    std::ifstream in(platform::fs_path(path), std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // bad() catches a read that failed partway; reaching the end of the file sets only eof and
    // fail, never bad.
    if (in.bad()) return false;
    return read_settings_text(bytes, values);
  } catch (...) {
    return false;  // members applied before the failure stay applied
  }
}

bool save_settings_file(const std::string& path, const SettingsValues& values) {
  try {
    return platform::atomic_write_file(path, settings_text(values));
  } catch (...) {
    return false;
  }
}

}  // namespace lumivex
