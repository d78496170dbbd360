/*
 * Implements the per-test temporary folder and the file helpers. Paths pass between UTF-8 strings
 * and filesystem paths through platform::fs_path and utf8_of, so names like "程序 [1]" survive. The
 * constructor claims a fresh folder under the system temp directory, and file, write and mkdir
 * resolve names below it. The destructor gives owner permissions back to everything below, then
 * removes the whole tree; its errors go only into an ignored error_code.
 */
#include "support/temp_dir.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/fs_path.h"

namespace fs = std::filesystem;

namespace lumivex::testing {

TempDir::TempDir() {
  std::random_device rd;
  fs::path base = fs::temp_directory_path();
  // create_directory returns false when the name already exists, so a taken name is skipped and a
  // new random one drawn.
  for (;;) {
    fs::path p = base / ("lumivex-test-" + std::to_string(rd()));
    std::error_code ec;
    if (fs::create_directory(p, ec)) {
      path_ = platform::utf8_of(p);
      return;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // Restore permissions that a test may have taken away, so removal works.
  for (auto it = fs::recursive_directory_iterator(platform::fs_path(path_), ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // perm_options::add only adds the owner bits and keeps the rest, so folders a test made
    // unreadable can be listed and emptied again.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  // Runs even when the permission walk stopped early; errors are dropped, so a destructor never
  // throws.
  fs::remove_all(platform::fs_path(path_), ec);
}

std::string TempDir::file(const std::string& name) const {
  return platform::utf8_of(platform::fs_path(path_) / platform::fs_path(name));
}

std::string TempDir::write(const std::string& name, const std::string& content) const {
  fs::path p = platform::fs_path(file(name));
  // create_directories does nothing for folders that already exist, so writing beside existing
  // files works.
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << content;
  return platform::utf8_of(p);
}

std::string TempDir::mkdir(const std::string& name) const {
  fs::path p = platform::fs_path(file(name));
  fs::create_directories(p);
  return platform::utf8_of(p);
}

std::string read_file(const std::string& path) {
  std::ifstream in(platform::fs_path(path), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> folder_entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(platform::fs_path(dir)))
    names.push_back(platform::utf8_of(e.path().filename()));
  // directory_iterator gives no set order; sorting keeps comparisons in tests stable.
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, std::string> files_below(const std::string& dir) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(platform::fs_path(dir))) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Keys are relative paths such as "sub/a.txt"; only regular files are kept, so empty folders
    // leave no entry.
    out[platform::utf8_of(fs::relative(e.path(), platform::fs_path(dir)))] = bytes.str();
  }
  return out;
}

}  // namespace lumivex::testing
