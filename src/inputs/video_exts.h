// The file name endings that count as videos.
#pragma once

#include <array>
#include <string_view>

namespace lumivex {

inline constexpr std::array<std::string_view, 13> VIDEO_EXTS = {
    ".mp4", ".avi", ".mov", ".mkv", ".flv", ".webm", ".m4v",
    ".ts",  ".mts", ".m2ts", ".wmv", ".mpeg", ".mpg"};

// True when `name` (a file name or a whole path), in lower case, ends with one of VIDEO_EXTS.
bool is_video_name(std::string_view name);

}  // namespace lumivex
