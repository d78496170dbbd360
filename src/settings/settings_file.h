// The settings file on disk. Both directions are best effort: they never throw and never
// report, because a lost setting must not stop the program from working.
#pragma once

#include <string>

#include "settings/settings_values.h"

namespace lumivex {

// Applies the file at `path` to `values` (see read_settings_text). No regular file there,
// or one that cannot be read, leaves `values` as it was. Returns whether a file was applied.
bool load_settings_file(const std::string& path, SettingsValues& values);

// Replaces the file at `path` with the text of `values` in one step, so that a failure at
// any point (full disk, crash, power loss) leaves the previous file whole. Returns whether
// the new file is in place.
bool save_settings_file(const std::string& path, const SettingsValues& values);

}  // namespace lumivex
