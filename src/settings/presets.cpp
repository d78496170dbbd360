/*
 * A linear search of PRESET_MAP by exact text; the returned pointer points into that constant
 * table.
 */
#include "settings/presets.h"

namespace lumivex {

const PresetRecord* find_preset(std::string_view name) {
  for (const auto& [preset, record] : PRESET_MAP)
    if (preset == name) return &record;
  return nullptr;
}

}  // namespace lumivex
