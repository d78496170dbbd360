// Paths travel through the program as UTF-8 std::string. These two functions are the only
// place where they become std::filesystem paths (UTF-16 on Windows) and back.
#pragma once

#include <filesystem>
#include <string>

namespace lumivex::platform {

inline std::filesystem::path fs_path(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string utf8_of(const std::filesystem::path& path) {
  std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

// True when a file or a folder is at `path`; a query that fails counts as nothing there.
inline bool path_exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(fs_path(path), ec) && !ec;
}

inline bool is_regular_file(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(fs_path(path), ec) && !ec;
}

inline bool is_directory(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(fs_path(path), ec) && !ec;
}

}  // namespace lumivex::platform
