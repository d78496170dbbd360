/*
 * Pure text rules for POSIX and Windows paths, built on split_root. normalise_path, parent_path
 * and common_path first cut off the drive and root, then work on the separator-split rest and put
 * that prefix back in front. On Windows forward slashes count as separators too. normalise_path
 * and common_path turn them into backslashes first, and common_path compares case-folded copies
 * while spelling its answer from the first path.
 */
#include "base/path_flavour.h"

#include <algorithm>

#include "base/text.h"

namespace lumivex {

namespace {

bool is_sep(char c, PathFlavour flavour) {
  return c == '/' || (flavour == PathFlavour::windows && c == '\\');
}

char sep_of(PathFlavour flavour) { return flavour == PathFlavour::windows ? '\\' : '/'; }

std::string with_backslashes(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

// Every separator starts a new part, so empty parts are kept: "a//b" gives "a", "", "b", and an
// empty text gives one empty part.
std::vector<std::string_view> split_on(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// Letter case folded the way a Windows file system compares names, for the scripts that
// have case: Latin (ASCII, Latin-1, Latin Extended-A), Greek and Cyrillic.
std::string fold_case(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  // A byte that starts no valid sequence is copied unchanged and skipped alone, since
  // next_code_point then advances by one.
  while (pos < text.size()) {
    size_t begin = pos;
    bool valid = true;
    char32_t cp = next_code_point(text, pos, &valid);
    if (!valid) {
      out.append(text.substr(begin, pos - begin));
      continue;
    }
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) ||
        (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) || (cp >= 0x410 && cp <= 0x42F)) {
      cp += 0x20;
    } else if (cp >= 0x400 && cp <= 0x40F) {
      cp += 0x50;
    } else if (cp >= 0x100 && cp <= 0x17F && cp != 0x130 && cp != 0x131 && cp != 0x138 &&
               cp != 0x149 && cp != 0x17F) {
      // Latin Extended-A pairs a capital with the next code point. The capital sits on even code
      // points except in 0x139..0x148 and 0x179..0x17E, where it is odd, so 0x100 becomes 0x101
      // and 0x139 becomes 0x13A; 0x178 pairs with 0xFF instead.
      bool odd_upper = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
      if (cp == 0x178) {
        cp = 0xFF;
      } else if (odd_upper ? (cp % 2 == 1) : (cp % 2 == 0)) {
        cp += 1;
      }
    }
    // Every folded result is below 0x460, so one or two bytes re-encode it; longer sequences were
    // never changed.
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.append(text.substr(begin, pos - begin));  // unchanged beyond the two-byte range
    }
  }
  return out;
}

}  // namespace

PathRoot split_root(std::string_view path, PathFlavour flavour) {
  if (flavour == PathFlavour::posix) {
    if (!path.empty() && path[0] == '/') return {"", "/", std::string(path.substr(1))};
    return {"", "", std::string(path)};
  }
  // Positions are found in the backslashed copy, which has the same length, but cut from the
  // original, so the parts keep the caller's slashes.
  std::string norm = with_backslashes(path);
  std::string_view p = path;
  if (!norm.empty() && norm[0] == '\\') {
    if (norm.size() > 1 && norm[1] == '\\') {
      // \\server\share or \\?\UNC\server\share; device paths \\.\dev and \\?\dev.
      std::string head = norm.substr(0, 8);
      std::transform(head.begin(), head.end(), head.begin(),
                     [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
      // The drive ends before the second separator after the server name: "\\srv\share\dir" gives
      // drive "\\srv\share", root "\" and rest "dir". After "\\?\UNC\" the search starts past that
      // prefix, and a path with fewer separators is all drive.
      size_t start = head == "\\\\?\\UNC\\" ? 8 : 2;
      size_t index = norm.find('\\', start);
      if (index == std::string::npos) return {std::string(p), "", ""};
      size_t index2 = norm.find('\\', index + 1);
      if (index2 == std::string::npos) return {std::string(p), "", ""};
      return {std::string(p.substr(0, index2)), std::string(p.substr(index2, 1)),
              std::string(p.substr(index2 + 1))};
    }
    return {"", std::string(p.substr(0, 1)), std::string(p.substr(1))};
  }
  if (norm.size() >= 2 && norm[1] == ':') {
    if (norm.size() >= 3 && norm[2] == '\\') {
      return {std::string(p.substr(0, 2)), std::string(p.substr(2, 1)),
              std::string(p.substr(3))};
    }
    return {std::string(p.substr(0, 2)), "", std::string(p.substr(2))};
  }
  return {"", "", std::string(p)};
}

std::string normalise_path(std::string_view path, PathFlavour flavour) {
  if (flavour == PathFlavour::posix) {
    if (path.empty()) return ".";
    int initial = 0;
    if (path[0] == '/') initial = (path.size() > 1 && path[1] == '/' &&
                                   !(path.size() > 2 && path[2] == '/'))
                                      ? 2  // POSIX leaves the meaning of exactly two open
                                      : 1;
    std::vector<std::string_view> kept;
    for (std::string_view part : split_on(path, '/')) {
      if (part.empty() || part == ".") continue;
      // A ".." is kept when the path is relative and nothing is kept yet, or after another kept
      // ".."; otherwise it removes the part before it, or vanishes at the root: "a/../../b" gives
      // "../b", "/../x" gives "/x".
      if (part != ".." || (initial == 0 && kept.empty()) || (!kept.empty() && kept.back() == "..")) {
        kept.push_back(part);
      } else if (!kept.empty()) {
        kept.pop_back();
      }
    }
    std::string out(static_cast<size_t>(initial), '/');
    for (size_t i = 0; i < kept.size(); ++i) {
      if (i) out += '/';
      out += kept[i];
    }
    return out.empty() ? "." : out;
  }
  std::string bs = with_backslashes(path);
  PathRoot r = split_root(bs, flavour);
  std::string prefix = r.drive + r.root;
  std::vector<std::string_view> parts = split_on(r.rest, '\\');
  std::vector<std::string_view> kept;
  for (std::string_view part : parts) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
        continue;
      }
      // "C:\a\..\..\b" gives "C:\b", while a relative "..\..\x" keeps both ".." parts, as does
      // "D:..", whose root is empty.
      if (kept.empty() && !r.root.empty()) continue;  // nothing above a root
    }
    kept.push_back(part);
  }
  std::string out = prefix;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i) out += '\\';
    out += kept[i];
  }
  if (prefix.empty() && kept.empty()) out = ".";
  return out;
}

std::string parent_path(std::string_view path, PathFlavour flavour) {
  if (flavour == PathFlavour::posix) {
    size_t cut = path.rfind('/');
    std::string head(cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1));
    // A head made only of slashes is a root and keeps them: "/a" gives "/", "//x" gives "//",
    // "/a/b" gives "/a", and a name with no slash gives "".
    if (!head.empty() && head.find_first_not_of('/') != std::string::npos) {
      while (!head.empty() && head.back() == '/') head.pop_back();
    }
    return head;
  }
  PathRoot r = split_root(path, flavour);
  size_t i = r.rest.size();
  while (i > 0 && !is_sep(r.rest[i - 1], flavour)) --i;
  std::string head = r.rest.substr(0, i);
  while (!head.empty() && is_sep(head.back(), flavour)) head.pop_back();
  return r.drive + r.root + head;
}

std::string join_path(std::string_view parent, std::string_view name, PathFlavour flavour) {
  std::string out(parent);
  if (out.empty()) return std::string(name);
  // After a bare drive no separator is added, so "D:" and "x" give "D:x".
  bool ends_open = is_sep(out.back(), flavour) ||
                   (flavour == PathFlavour::windows && out.size() == 2 && out[1] == ':');
  if (!ends_open) out += sep_of(flavour);
  out += name;
  return out;
}

std::optional<std::string> common_path(const std::vector<std::string>& paths,
                                       PathFlavour flavour) {
  if (paths.empty()) return std::nullopt;
  const bool win = flavour == PathFlavour::windows;
  struct Split {
    std::string drive;
    std::string root;
    std::vector<std::string> parts;
  };
  auto split = [&](const std::string& text) {
    PathRoot r = split_root(win ? with_backslashes(text) : text, flavour);
    Split s{r.drive, r.root, {}};
    for (std::string_view part : split_on(r.rest, sep_of(flavour))) {
      if (!part.empty() && part != ".") s.parts.emplace_back(part);
    }
    return s;
  };
  std::vector<Split> folded;
  folded.reserve(paths.size());
  // Case folding leaves separators and "." as they are, so each folded path splits into as many
  // parts as its original, and the count found here holds for the first path split unfolded.
  for (const auto& p : paths) folded.push_back(split(win ? fold_case(p) : p));
  for (const auto& s : folded) {
    if (s.root != folded[0].root) return std::nullopt;    // absolute mixed with relative
    if (s.drive != folded[0].drive) return std::nullopt;  // different drives
  }
  // The count shrinks to the shortest matching run: with "C:\Data\a.mp4" and "c:/data/b.mp4" it
  // ends at 1, giving "C:\Data".
  size_t common = folded[0].parts.size();
  for (const auto& s : folded) {
    size_t i = 0;
    while (i < common && i < s.parts.size() && s.parts[i] == folded[0].parts[i]) ++i;
    common = i;
  }
  Split first = split(paths[0]);
  std::string out = first.drive + first.root;
  for (size_t i = 0; i < common; ++i) {
    if (i) out += sep_of(flavour);
    out += first.parts[i];
  }
  // With no part in common the answer is the shared drive and root alone, empty for relative paths
  // such as "a/x" and "b/y".
  return out;
}

}  // namespace lumivex
