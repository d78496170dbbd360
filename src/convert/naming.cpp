/*
 * Builds output file and folder names from a source path and conversion settings, and finds the
 * first free path for one. A name is the source's last path component without its extension,
 * cleaned by safe_name, then optionally width, frame rate, palette, start, duration and mode tags,
 * then the mode's extension. unique_output_path tries numbered candidates until its query reports
 * one free; the file-system overloads count anything at a path, symbolic links included, as taken.
 */
#include "convert/naming.h"

#include <cmath>
#include <filesystem>

#include "base/number_text.h"
#include "base/text.h"
#include "platform/fs_path.h"

namespace lumivex {

// The two live modes map to an empty extension, so build_output_name adds none for them.
const std::map<std::string, std::string> OUTPUT_MODE_EXT = {
    {"GIF", ".gif"},          {"WebP动图", ".webp"},      {"MP4短循环", ".mp4"},
    {"WebM短循环", ".webm"}, {"抖音实况素材", ""}, {"实况素材包", ""},
};

const std::string& output_mode_ext(const std::string& mode) {
  static const std::string fallback = ".gif";
  auto it = OUTPUT_MODE_EXT.find(mode);
  return it == OUTPUT_MODE_EXT.end() ? fallback : it->second;
}

std::string mode_tag(const std::string& mode) {
  if (mode == "GIF") return "gif";
  if (mode == "WebP动图") return "webp";
  if (mode == "MP4短循环") return "mp4";
  if (mode == "WebM短循环") return "webm";
  if (is_live_mode(mode)) return "live";
  return "out";
}

bool is_live_mode(const std::string& mode) {
  return mode == "抖音实况素材" || mode == "实况素材包";
}

namespace {

bool is_replaced(char c) {
  switch (c) {
    case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
      return true;
    default:
      return false;
  }
}

bool is_separator(char c, PathFlavour flavour) {
  return c == '/' || (flavour == PathFlavour::windows && c == '\\');
}

// "X:" at the start of a Windows path.
bool has_drive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

}  // namespace

std::string safe_name(std::string_view name) {
  // 1. Runs of forbidden characters become "_". They are all ASCII, so a byte scan is safe.
  std::string replaced;
  replaced.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    // A whole run gives a single "_": "a<>b" becomes "a_b", not "a__b".
    if (is_replaced(name[i])) {
      while (i < name.size() && is_replaced(name[i])) ++i;
      replaced += '_';
    } else {
      replaced += name[i++];
    }
  }
  // 2. Runs of white space become one blank. Bytes that are not UTF-8 pass unchanged.
  std::string spaced;
  spaced.reserve(replaced.size());
  bool in_space = false;
  for (size_t pos = 0; pos < replaced.size();) {
    // at keeps the code point's start, so its original bytes are copied whether or not they
    // decode.
    size_t at = pos;
    bool valid = true;
    char32_t cp = next_code_point(replaced, pos, &valid);
    if (valid && is_unicode_space(cp)) {
      // Every white-space code point becomes a plain blank, so the trim below only has to look for
      // ' '.
      if (!in_space) spaced += ' ';
      in_space = true;
    } else {
      spaced.append(replaced, at, pos - at);
      in_space = false;
    }
  }
  // 3, 4.
  size_t begin = spaced.find_first_not_of(' ');
  if (begin == std::string::npos) return "未命名";
  size_t end = spaced.find_last_not_of(' ');
  return spaced.substr(begin, end - begin + 1);
}

std::pair<std::string, std::string> split_extension(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {std::string(name), ""};
  // Something other than a dot must stand before the last dot.
  if (name.find_first_not_of('.') >= dot) return {std::string(name), ""};
  return {std::string(name.substr(0, dot)), std::string(name.substr(dot))};
}

std::string last_component(std::string_view path, PathFlavour flavour) {
  if (flavour == PathFlavour::windows && has_drive(path)) path.remove_prefix(2);
  size_t cut = 0;
  for (size_t i = 0; i < path.size(); ++i)
    if (is_separator(path[i], flavour)) cut = i + 1;
  return std::string(path.substr(cut));
}

std::string source_stem(std::string_view src_file, PathFlavour flavour) {
  return safe_name(split_extension(last_component(src_file, flavour)).first);
}

std::string num_to_tag(double value) {
  double whole = std::trunc(value);
  // The tolerance absorbs tiny error: 3.0000000001 gives "3", but 2.9999999999 is far from its
  // truncation 2 and becomes "2_9999999999".
  if (std::fabs(value - whole) < 1e-9) return whole_double_text(whole);
  std::string text = shortest_double_text(value);
  for (char& c : text)
    if (c == '.') c = '_';
  return text;
}

namespace {

// The tags shared by file and folder names, up to and including the range tag.
std::string range_and_size_tags(int width, int fps, const std::string& colour_tag,
                                std::optional<double> start_at,
                                std::optional<double> duration_limit) {
  std::string tags = "w" + std::to_string(width) + "_fps" + std::to_string(fps);
  if (!colour_tag.empty()) tags += "_" + colour_tag;
  // A start of zero or less adds no tag, so a range from the beginning is named as if no start
  // were given.
  if (start_at && *start_at > 0) tags += "_s" + num_to_tag(*start_at);
  // With width 480, fps 15, start 1.5 and limit 3 the tags are "w480_fps15_s1_5_d3"; no limit
  // gives "_all".
  tags += duration_limit ? "_d" + num_to_tag(*duration_limit) : std::string("_all");
  return tags;
}

}  // namespace

std::string build_output_name(const std::string& src_file, int width, int fps,
                              std::optional<double> start_at,
                              std::optional<double> duration_limit,
                              const std::string& output_mode, const NamingOptions& options,
                              PathFlavour flavour) {
  std::string stem = source_stem(src_file, flavour);
  const std::string& ext = output_mode_ext(output_mode);
  if (!options.include_params) return stem + ext;
  // Only GIF names carry the palette tag, as typed: "256" gives
  // "clip_w480_fps15_c256_all_gif.gif".
  std::string colour = output_mode == "GIF" ? "c" + options.gif_colors_text : std::string();
  return stem + "_" + range_and_size_tags(width, fps, colour, start_at, duration_limit) + "_" +
         mode_tag(output_mode) + ext;
}

std::string build_live_folder_name(const std::string& src_file, int width, int fps,
                                   std::optional<double> start_at,
                                   std::optional<double> duration_limit,
                                   const NamingOptions& options, PathFlavour flavour) {
  std::string stem = source_stem(src_file, flavour);
  if (!options.include_params) return stem + "_抖音实况素材";
  return stem + "_" + range_and_size_tags(width, fps, "", start_at, duration_limit) + "_live";
}

std::string numbered_candidate(const std::string& folder, const std::string& file_name,
                               unsigned long long counter, PathFlavour flavour) {
  // Counter 0 is the name itself; the number goes before the extension, so "a.gif" with 7 gives
  // "a_007.gif" and with 1234 "a_1234.gif".
  if (counter == 0) return join_path(folder, file_name, flavour);
  auto [part, ext] = split_extension(file_name);
  std::string number = std::to_string(counter);
  if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
  return join_path(folder, part + "_" + number + ext, flavour);
}

std::string unique_output_path(const std::string& folder, const std::string& file_name,
                               PathFlavour flavour, const ExistsQuery& exists) {
  for (unsigned long long counter = 0;; ++counter) {
    std::string candidate = numbered_candidate(folder, file_name, counter, flavour);
    if (!exists(candidate)) return candidate;
  }
}

namespace {

// Anything at the name takes it, a symbolic link too, even one that leads nowhere: FFmpeg
// would write through it to wherever it points.
bool name_taken(const std::string& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link still counts; on an error it reports
  // a status that exists() takes as absent.
  return std::filesystem::exists(std::filesystem::symlink_status(platform::fs_path(path), ec));
}

}  // namespace

std::string unique_output_path(const std::string& folder, const std::string& file_name) {
  return unique_output_path(folder, file_name, kNativeFlavour, name_taken);
}

std::string unique_output_path(const std::string& folder, const std::string& file_name,
                               const ExistsQuery& also_taken) {
  // A path either query reports counts as taken; the file system is asked only when also_taken
  // says no.
  return unique_output_path(folder, file_name, kNativeFlavour, [&](const std::string& path) {
    return also_taken(path) || name_taken(path);
  });
}

}  // namespace lumivex
