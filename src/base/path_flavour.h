// Path text rules of the two platform families, as pure functions on UTF-8 text, so the
// Windows rules can be checked on any machine. They work on the text only and never ask
// the file system.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivex {

enum class PathFlavour { posix, windows };

#ifdef _WIN32
inline constexpr PathFlavour kNativeFlavour = PathFlavour::windows;
#else
inline constexpr PathFlavour kNativeFlavour = PathFlavour::posix;
#endif

// A path split into drive ("D:", "\\server\share", or empty), root (one separator or
// empty) and the rest. POSIX paths never have a drive.
struct PathRoot {
  std::string drive;
  std::string root;
  std::string rest;
};
PathRoot split_root(std::string_view path, PathFlavour flavour);

// Redundant separators and "." parts removed, ".." folded into the part before it, no
// trailing separator; on Windows slashes become backslashes. An empty result is ".".
std::string normalise_path(std::string_view path, PathFlavour flavour);

// The text before the last separator, trailing separators removed except at a root.
std::string parent_path(std::string_view path, PathFlavour flavour);

// `name` appended after the platform's separator, unless `parent` is empty or already
// ends with a separator (or, on Windows, is a bare drive such as "D:").
std::string join_path(std::string_view parent, std::string_view name,
                      PathFlavour flavour = kNativeFlavour);

// The longest path that all `paths` begin with, compared whole component by whole
// component; on Windows without regard to letter case or slash direction, spelled as in
// the first path with backslashes. No value when the paths mix absolute and relative ones,
// lie on different drives, or the list is empty.
std::optional<std::string> common_path(const std::vector<std::string>& paths,
                                       PathFlavour flavour);

}  // namespace lumivex
