/*
 * Implements the private-folder scheme: the constructor makes the folder inside the output
 * directory, the destructor removes it, and the publish calls move finished work files out with a
 * move that never replaces anything. publish and create_folder share first_free, which walks the
 * numbered candidates and moves on to the next one only when a name is skipped or already taken.
 */
#include "convert/safe_output.h"

#include "base/display_path.h"
#include "convert/naming.h"
#include "platform/fs_path.h"
#include "platform/safe_files.h"

namespace lumivex {

namespace {

// Tries `take` on the numbered candidates for `name` in `folder` until one is free.
template <typename Take>
std::string first_free(const std::string& folder, const std::string& name, Take take,
                       const char* failure_text, const SafeOutput::Skip& skip) {
  // The loop has no bound. It ends only on success or on a failure other than a taken name.
  for (unsigned long long counter = 0;; ++counter) {
    std::string candidate = numbered_candidate(folder, name, counter);
    // skip is asked before the filesystem is touched, so names held by other videos are never
    // tried.
    if (skip && skip(candidate)) continue;
    platform::NameResult result = take(candidate);
    if (result.ok()) return candidate;
    // Any result that is neither ok nor failed, such as a taken name, falls through to the next
    // counter.
    if (result.kind == platform::NameResult::failed)
      throw OutputError(failure_text + display_path(candidate) + "（" + result.error + "）");
  }
}

}  // namespace

SafeOutput::SafeOutput(std::string out_dir) : out_dir_(std::move(out_dir)) {
  std::string error;
  auto folder = platform::make_private_folder(out_dir_, &error);
  if (!folder) throw OutputError("无法在输出目录中创建临时文件夹：" + display_path(out_dir_) + "（" + error + "）");
  folder_ = *folder;
}

// Work files that were never published go with the folder here.
SafeOutput::~SafeOutput() { platform::remove_tree(folder_); }

std::string SafeOutput::work_path(const std::string& name) const {
  return platform::utf8_of(platform::fs_path(folder_) / platform::fs_path(name));
}

std::string SafeOutput::publish(const std::string& work_file, const std::string& file_name,
                                const Skip& skip) const {
  return first_free(
      out_dir_, file_name,
      [&](const std::string& path) { return platform::move_no_replace(work_file, path); },
      "无法保存文件：", skip);
}

bool SafeOutput::try_publish_as(const std::string& work_file, const std::string& path) const {
  platform::NameResult result = platform::move_no_replace(work_file, path);
  if (result.kind == platform::NameResult::name_taken) return false;
  if (!result.ok()) throw OutputError("无法保存文件：" + display_path(path) + "（" + result.error + "）");
  return true;
}

void SafeOutput::publish_as(const std::string& work_file, const std::string& path) const {
  platform::NameResult result = platform::move_no_replace(work_file, path);
  // With no other name to try, a taken name becomes an error with its own reason text.
  if (result.kind == platform::NameResult::name_taken) result.error = "该名称已被占用";
  if (!result.ok()) throw OutputError("无法保存文件：" + display_path(path) + "（" + result.error + "）");
}

std::string SafeOutput::create_folder(const std::string& folder_name, const Skip& skip) const {
  // create_new_folder serves directly as the take step, so an existing folder counts as a taken
  // name.
  return first_free(out_dir_, folder_name, platform::create_new_folder, "无法创建文件夹：", skip);
}

}  // namespace lumivex
