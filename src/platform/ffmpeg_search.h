// Where the program looks for the ffmpeg executable.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumivex {

struct FfmpegSearch {
  std::vector<std::string> base_dirs;  // in order: unpack folder (if any), program folder
  std::string executable_name;         // "ffmpeg" or "ffmpeg.exe"
  std::function<bool(const std::string&)> is_regular_file;
  std::function<std::optional<std::string>(const std::string&)> find_on_path;
};

// The candidates in the order they are tried: for each base folder ffmpeg/NAME,
// ffmpeg/bin/NAME, NAME and bin/NAME. Empty and repeated path texts are left out.
std::vector<std::string> ffmpeg_candidates(const std::vector<std::string>& base_dirs,
                                           const std::string& executable_name);

// The first candidate that is a regular file; otherwise "ffmpeg" as PATH resolves it.
std::optional<std::string> find_ffmpeg(const FfmpegSearch& search);

// The real search for this program: unpack folder, then the program's own folder, then PATH.
std::optional<std::string> find_ffmpeg_executable();

// Absolute path of the folder holding the program's executable ("" when unknown).
std::string app_base_dir();

}  // namespace lumivex
