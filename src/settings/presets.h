// The compression presets: each fixes width, frame rate, export range and GIF palette size.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumivex {

struct PresetRecord {
  std::string width;
  std::string fps;
  std::string duration_mode;
  std::string gif_colors;
};

inline constexpr std::string_view kCustomPreset = "自定义";

// In the order the preset list offers them. "自定义" has no record: its values are the user's.
inline const std::vector<std::pair<std::string, PresetRecord>> PRESET_MAP = {
    {"高清", {"640", "10", "前5秒", "128"}},
    {"标准", {"480", "8", "前3秒", "96"}},
    {"小体积", {"320", "8", "前3秒", "64"}},
    {"极省体积", {"256", "6", "前2秒", "32"}},
};

// The record of the preset named exactly `name`; null for "自定义" and unknown names.
const PresetRecord* find_preset(std::string_view name);

}  // namespace lumivex
