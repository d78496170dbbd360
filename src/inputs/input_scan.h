// The scan that turns the input list into the videos of a run.
#pragma once

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "base/path_flavour.h"

namespace lumivex {

inline constexpr const char* kNotAVideo = "不是支持的视频格式";
inline constexpr const char* kNoVideoInFolder = "文件夹内未找到可处理的视频";
inline constexpr const char* kScanFailedPrefix = "扫描失败：";
inline constexpr const char* kUnreadableName = "文件名含有无法识别的字符，无法读取";

struct ScanResult {
  std::vector<std::string> videos;                            // no text twice
  std::vector<std::pair<std::string, std::string>> skipped;  // (entry, reason)
};

// Files are taken by their ending; folders are walked top-down (a folder's own files
// first, then each subfolder's tree in listing order) without entering links to folders.
// Subfolders that cannot be listed add nothing. Entries that no longer exist give
// nothing. A video or a subfolder whose name cannot be read is skipped with its reason,
// never taken under the name that stands in for it. `stop` is checked before each entry; once set, the entries left are ignored.
ScanResult scan_inputs(const std::vector<std::string>& items, const std::atomic<bool>& stop,
                       FileSystemView& fs, PathFlavour flavour = kNativeFlavour);

}  // namespace lumivex
