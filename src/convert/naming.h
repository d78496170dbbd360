// Output names: the cleaned stem of a source, the parameter tags, and the first free path
// in a folder. Pure functions; the path flavour is a parameter so that the Windows rules
// are exercised on every platform.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/path_flavour.h"  // PathFlavour, kNativeFlavour, join_path

namespace lumivex {

// Extension of each output mode's result; a mode not listed gets ".gif".
extern const std::map<std::string, std::string> OUTPUT_MODE_EXT;
const std::string& output_mode_ext(const std::string& mode);
// Last tag of a name: "gif", "webp", "mp4", "webm", "live"; "out" for any other mode.
std::string mode_tag(const std::string& mode);
// "抖音实况素材" and its older spelling "实况素材包".
bool is_live_mode(const std::string& mode);

// Runs of \ / : * ? " < > | become one "_", runs of Unicode white space one blank, then the
// ends are trimmed; "未命名" when nothing is left.
std::string safe_name(std::string_view name);

// The extension starts at the last dot that has something other than dots before it:
// "a.b.mov" -> {"a.b", ".mov"}, ".mp4" -> {".mp4", ""}, "x" -> {"x", ""}.
std::pair<std::string, std::string> split_extension(std::string_view name);

// Last path component. Windows: both slashes separate and a drive prefix is dropped.
std::string last_component(std::string_view path, PathFlavour flavour = kNativeFlavour);

// The source's file name without its extension, cleaned; never empty.
std::string source_stem(std::string_view src_file, PathFlavour flavour = kNativeFlavour);

// Whole values (within 1e-9 above the truncated integer part) as digits, others as the
// shortest round-trip text with "." replaced by "_": 2.0 -> "2", 1.5 -> "1_5", 1e-05.
std::string num_to_tag(double value);

struct NamingOptions {
  bool include_params = true;   // tags in the name
  std::string gif_colors_text;  // the palette size field's text, used as is
};

// "{stem}_{tags}{ext}" or "{stem}{ext}".
std::string build_output_name(const std::string& src_file, int width, int fps,
                              std::optional<double> start_at,
                              std::optional<double> duration_limit,
                              const std::string& output_mode, const NamingOptions& options,
                              PathFlavour flavour = kNativeFlavour);
// "{stem}_{tags}" ending in "_live", or "{stem}_抖音实况素材".
std::string build_live_folder_name(const std::string& src_file, int width, int fps,
                                   std::optional<double> start_at,
                                   std::optional<double> duration_limit,
                                   const NamingOptions& options,
                                   PathFlavour flavour = kNativeFlavour);

using ExistsQuery = std::function<bool(const std::string& path)>;

// Candidate `counter` for `file_name` in `folder`: folder/file_name for 0, then
// folder/{part}_001{ext}, folder/{part}_002{ext}, ... (at least three digits).
std::string numbered_candidate(const std::string& folder, const std::string& file_name,
                               unsigned long long counter, PathFlavour flavour = kNativeFlavour);

// The first of folder/name, folder/{part}_001{ext}, folder/{part}_002{ext}, ... at which
// `exists` says nothing is there. Reserves nothing.
std::string unique_output_path(const std::string& folder, const std::string& file_name,
                               PathFlavour flavour, const ExistsQuery& exists);
// The same on the real file system; a failed query counts as free.
std::string unique_output_path(const std::string& folder, const std::string& file_name);
// The same, with the paths `also_taken` answers true for counting as taken too.
std::string unique_output_path(const std::string& folder, const std::string& file_name,
                               const ExistsQuery& also_taken);

}  // namespace lumivex
