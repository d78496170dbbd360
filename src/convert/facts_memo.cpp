/*
 * Caches media facts by path behind one mutex; an entry holds only while the file's size and write
 * time still match its stamp. find and keep each take a fresh stamp before locking, and keep
 * tracks insertion order so the oldest path goes once kLimit is passed.
 */
#include "convert/facts_memo.h"

#include <algorithm>

#include "platform/fs_path.h"

namespace lumivex {

std::optional<FileStamp> file_stamp(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path file = platform::fs_path(path);
  FileStamp stamp;
  stamp.bytes = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  stamp.written = std::filesystem::last_write_time(file, ec);
  if (ec) return std::nullopt;
  return stamp;
}

std::optional<MediaFacts> FactsMemo::find(const std::string& path) const {
  const std::optional<FileStamp> now = file_stamp(path);
  if (!now) return std::nullopt;
  std::lock_guard lock(mutex_);
  auto it = entries_.find(path);
  if (it == entries_.end() || !(it->second.stamp == *now)) return std::nullopt;
  return it->second.facts;
}

void FactsMemo::keep(const std::string& path, const FileStamp& before, const MediaFacts& facts) {
  if (!facts.has_video || file_stamp(path) != before) return;
  std::lock_guard lock(mutex_);
  auto [it, added] = entries_.insert_or_assign(path, Entry{.stamp = before, .facts = facts});
  // A replaced path leaves its old place in order_, so each path appears once and counts as
  // newest.
  if (!added) order_.erase(std::find(order_.begin(), order_.end(), path));
  order_.push_back(path);
  while (order_.size() > kLimit) {
    entries_.erase(order_.front());
    order_.pop_front();
  }
}

void FactsMemo::forget() {
  std::lock_guard lock(mutex_);
  entries_.clear();
  order_.clear();
}

}  // namespace lumivex
