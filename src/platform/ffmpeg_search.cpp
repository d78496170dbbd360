/*
 * Finds the ffmpeg executable. ffmpeg_candidates lists fixed places under each base folder, and
 * find_ffmpeg tests them in order through the callables in FfmpegSearch, then falls back to a PATH
 * lookup. find_ffmpeg_executable fills those callables with the real platform functions.
 */
#include "platform/ffmpeg_search.h"

#include <algorithm>

#include "platform/executable.h"
#include "platform/fs_path.h"

namespace lumivex {

namespace {
std::string join(const std::string& base, std::initializer_list<std::string> parts) {
  // Joined as std::filesystem paths, so the separator is the platform's own: base /opt/app with
  // parts ffmpeg and ffmpeg gives /opt/app/ffmpeg/ffmpeg on POSIX.
  std::filesystem::path p = platform::fs_path(base);
  for (const auto& part : parts) p /= platform::fs_path(part);
  return platform::utf8_of(p);
}
}  // namespace

std::vector<std::string> ffmpeg_candidates(const std::vector<std::string>& base_dirs,
                                           const std::string& name) {
  std::vector<std::string> out;
  for (const auto& base : base_dirs) {
    // An empty base, which app_base_dir gives when the executable path is unknown, is skipped
    // rather than turned into relative candidates.
    if (base.empty()) continue;
    for (std::string candidate : {join(base, {"ffmpeg", name}), join(base, {"ffmpeg", "bin", name}),
                                  join(base, {name}), join(base, {"bin", name})}) {
      if (candidate.empty()) continue;
      if (std::find(out.begin(), out.end(), candidate) != out.end()) continue;
      out.push_back(std::move(candidate));
    }
  }
  return out;
}

std::optional<std::string> find_ffmpeg(const FfmpegSearch& search) {
  for (const auto& candidate : ffmpeg_candidates(search.base_dirs, search.executable_name)) {
    bool found = false;
    try {
      found = search.is_regular_file(candidate);
    } catch (...) {
      found = false;  // a failing test counts as no file
    }
    if (found) return candidate;
  }
  // The bare name is passed; the Windows find_on_path adds .exe itself.
  return search.find_on_path("ffmpeg");
}

std::string app_base_dir() {
  auto exe = platform::executable_path();
  if (!exe) return {};
  std::error_code ec;
  auto abs = std::filesystem::absolute(platform::fs_path(*exe), ec);
  // If the absolute form cannot be made, the path as the system reported it is used.
  if (ec) abs = platform::fs_path(*exe);
  return platform::utf8_of(abs.parent_path());
}

std::optional<std::string> find_ffmpeg_executable() {
  FfmpegSearch search;
  if (auto unpacked = platform::unpack_dir()) search.base_dirs.push_back(*unpacked);
  search.base_dirs.push_back(app_base_dir());
  search.executable_name = platform::executable_name("ffmpeg");
  search.is_regular_file = platform::is_regular_file;
  search.find_on_path = platform::find_on_path;
  return find_ffmpeg(search);
}

}  // namespace lumivex
