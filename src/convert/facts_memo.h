// Facts already read, by file, so that a video seen again is not opened twice for them.
// A file whose size or modification time changed since counts as a new one. Shared by
// workers: every call may come from any thread.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "convert/media_facts.h"

namespace lumivex {

// A file's size and modification time: when either changed, it is another file.
struct FileStamp {
  std::uintmax_t bytes = 0;
  std::filesystem::file_time_type written;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// None when the file cannot be looked at.
std::optional<FileStamp> file_stamp(const std::string& path);

class FactsMemo {
 public:
  // The facts kept for `path` while the file is still the one they were read from.
  std::optional<MediaFacts> find(const std::string& path) const;
  // Keeps facts read from the file as `before` (its stamp taken before reading), unless the
  // file changed meanwhile (it was still being written) or they name no video (a read that
  // failed is worth repeating). The oldest entry goes beyond kLimit.
  void keep(const std::string& path, const FileStamp& before, const MediaFacts& facts);
  void forget();

  static constexpr std::size_t kLimit = 256;

 private:
  struct Entry {
    FileStamp stamp;
    MediaFacts facts;
  };

  mutable std::mutex mutex_;
  std::map<std::string, Entry> entries_;
  std::deque<std::string> order_;  // oldest first
};

}  // namespace lumivex
