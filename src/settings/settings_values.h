// The choices that the settings file carries from one run of the program to the next,
// as plain values: the eight texts exactly as the window holds them, and three switches.
#pragma once

#include <string>

namespace lumivex {

struct SettingsValues {
  std::string output_mode = "抖音实况素材";
  std::string compression_mode = "标准";
  std::string gif_width = "480";
  std::string gif_fps = "8";
  std::string gif_colors = "96";
  std::string gif_duration_mode = "前3秒";
  std::string custom_start = "0";
  std::string custom_duration = "5";
  bool open_folder_after = false;
  bool include_params_in_name = true;
  std::string output_folder;
  bool user_set_output = false;

  bool operator==(const SettingsValues&) const = default;
};

}  // namespace lumivex
