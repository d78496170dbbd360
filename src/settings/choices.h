// The fixed choice lists the window offers, in the order they are offered.
#pragma once

#include <string>
#include <vector>

namespace lumivex {

inline const std::vector<std::string> OUTPUT_MODES = {
    "抖音实况素材", "GIF", "WebP动图", "MP4短循环", "WebM短循环"};

// Names of the compression presets, in the order of the preset table.
inline const std::vector<std::string> PRESET_NAMES = {
    "自定义", "高清", "标准", "小体积", "极省体积"};

inline const std::vector<std::string> GIF_WIDTH_VALUES = {"256", "320", "480", "640"};
inline const std::vector<std::string> VIDEO_WIDTH_VALUES = {"320", "480", "640", "720", "1080"};
inline const std::vector<std::string> GIF_FPS_VALUES = {"6", "8", "10", "12"};
inline const std::vector<std::string> VIDEO_FPS_VALUES = {"6", "8", "10", "12", "15"};
inline const std::vector<std::string> GIF_COLOR_VALUES = {"32", "64", "96", "128"};
inline const std::vector<std::string> DURATION_VALUES = {
    "前2秒", "前3秒", "前5秒", "前10秒", "全视频", "自定义时间段"};

}  // namespace lumivex
