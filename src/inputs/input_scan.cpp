/*
 * Expands the input list into video paths. Each item is classed by the FileSystemView: a file is
 * kept when its ending is a video's, and a folder is walked with an explicit stack. Skipped
 * entries collect with their reasons beside the videos, and repeats are stripped once every item
 * is done.
 */
#include "inputs/input_scan.h"

#include <exception>
#include <string_view>
#include <unordered_set>

#include "inputs/video_exts.h"

namespace lumivex {

namespace {

// Appends the videos under `top` to `videos`; whether any was found.
bool walk_folder(const std::string& top, FileSystemView& fs, PathFlavour flavour,
                 std::vector<std::string>& videos,
                 std::vector<std::pair<std::string, std::string>>& skipped) {
  bool found = false;
  std::vector<std::string> pending{top};  // folders still to walk, next one last
  std::vector<ListedEntry> entries;
  std::vector<std::string> subfolders;
  while (!pending.empty()) {
    std::string folder = std::move(pending.back());
    pending.pop_back();
    if (!fs.list(folder, entries)) continue;
    subfolders.clear();
    for (const auto& e : entries) {
      if (e.unreadable_name) {
        // Only entries that would otherwise be taken are reported; an unreadable name on a link to
        // a folder or on a non-video file is passed over silently.
        if ((e.is_folder && !e.is_link) || (!e.is_folder && is_video_name(e.name)))
          skipped.emplace_back(join_path(folder, e.name, flavour), kUnreadableName);
      } else if (e.is_folder) {
        if (!e.is_link) subfolders.push_back(join_path(folder, e.name, flavour));
      } else if (is_video_name(e.name)) {
        videos.push_back(join_path(folder, e.name, flavour));
        found = true;
      }
    }
    // Pushed in reverse so the first listed subfolder is popped next, and its whole tree, stacked
    // above its siblings, is walked before them: listing A then B walks A's tree first.
    for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it) {
      pending.push_back(std::move(*it));
    }
  }
  return found;
}

void remove_repeats(std::vector<std::string>& videos) {
  std::vector<bool> keep(videos.size());
  {
    std::unordered_set<std::string_view> seen;
    seen.reserve(videos.size());
    for (size_t i = 0; i < videos.size(); ++i) keep[i] = seen.insert(videos[i]).second;
  }
  // Compacts in place, keeping the first of each text in its order: [a, b, a, c] gives [a, b, c].
  size_t out = 0;
  for (size_t i = 0; i < videos.size(); ++i) {
    if (!keep[i]) continue;
    if (out != i) videos[out] = std::move(videos[i]);
    ++out;
  }
  videos.resize(out);
}

}  // namespace

ScanResult scan_inputs(const std::vector<std::string>& items, const std::atomic<bool>& stop,
                       FileSystemView& fs, PathFlavour flavour) {
  ScanResult result;
  for (const auto& item : items) {
    if (stop.load()) break;
    try {
      switch (fs.kind(item)) {
        case PathKind::file:
          if (is_video_name(item)) {
            result.videos.push_back(item);
          } else {
            result.skipped.emplace_back(item, kNotAVideo);
          }
          break;
        case PathKind::folder:
          if (!walk_folder(item, fs, flavour, result.videos, result.skipped)) {
            result.skipped.emplace_back(item, kNoVideoInFolder);
          }
          break;
        case PathKind::none:
        case PathKind::other:
          break;  // gone since it was added, or nothing a video can be read from
      }
    } catch (const std::exception& e) {
      // Videos appended before the throw stay in the result.
      result.skipped.emplace_back(item, std::string(kScanFailedPrefix) + e.what());
    }
  }
  // Also drops repeats across items, such as a file listed alone and again inside a listed folder.
  remove_repeats(result.videos);
  return result;
}

}  // namespace lumivex
