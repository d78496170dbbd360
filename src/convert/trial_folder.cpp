#include "convert/trial_folder.h"

#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "platform/fs_path.h"
#include "platform/owner_mark.h"
#include "platform/safe_files.h"

namespace lumivex {

namespace fs = std::filesystem;

namespace {

constexpr const char* kOwnerName = "owner";
constexpr const char* kFilesName = "files";

std::string system_temp_folder() {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) throw std::runtime_error("无法找到临时文件夹：" + ec.message());
  return platform::utf8_of(base);
}

}  // namespace

TrialFolder::TrialFolder() : TrialFolder(system_temp_folder()) {}

TrialFolder::TrialFolder(const std::string& parent) {
  std::error_code ec;
  const fs::path base = platform::fs_path(parent);
  std::random_device seed;
  std::mt19937_64 random(seed() ^ static_cast<std::uint64_t>(
                                      std::chrono::steady_clock::now().time_since_epoch().count()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = base / (kTrialFolderStem + std::to_string(random() % 1000000000000ULL));
    // create_directory answers false for a name that is there already: then the next one.
    if (fs::create_directory(candidate, ec)) {
      root_ = platform::utf8_of(candidate);
      break;
    }
    if (ec) throw std::runtime_error("无法创建临时文件夹：" + ec.message());
  }
  if (root_.empty()) throw std::runtime_error("无法创建临时文件夹");
  std::string error;
  const fs::path root = platform::fs_path(root_);
  owner_ = platform::OwnerMark::create(platform::utf8_of(root / kOwnerName), &error);
  if (owner_ && fs::create_directory(root / kFilesName, ec)) {
    path_ = platform::utf8_of(root / kFilesName);
    return;
  }
  if (owner_) {
    error = ec.message();
    owner_->remove();
  }
  fs::remove_all(platform::fs_path(root_), ec);
  throw std::runtime_error("无法创建临时文件夹：" + error);
}

TrialFolder::~TrialFolder() {
  // The owner file goes last, and only when the files are gone: what a child still holds
  // open stays, owned by no one once this program ends, and a later start removes it.
  if (!platform::remove_tree(path_)) return;
  if (owner_->remove()) {
    std::error_code ec;
    fs::remove(platform::fs_path(root_), ec);
  }
}

bool is_trial_folder_name(std::string_view name) {
  const std::string_view stem = kTrialFolderStem;
  if (!name.starts_with(stem)) return false;
  name.remove_prefix(stem.size());
  if (name.empty() || name.size() > 12) return false;
  for (char c : name)
    if (c < '0' || c > '9') return false;
  return true;
}

void remove_abandoned_trial_folders(const std::string& parent) {
  try {
    std::error_code ec;
    fs::directory_iterator it(platform::fs_path(parent), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      std::error_code entry_ec;
      if (!is_trial_folder_name(platform::utf8_of(it->path().filename())) ||
          !it->is_directory(entry_ec) || it->is_symlink(entry_ec))
        continue;
      auto owner = platform::OwnerMark::take_over(platform::utf8_of(it->path() / kOwnerName));
      if (!owner) continue;  // in use, or not one of ours
      // Held while the rest goes, so that no other copy starts on the same folder.
      bool emptied = true;
      std::error_code list_ec;
      for (const auto& inside : fs::directory_iterator(it->path(), list_ec)) {
        if (inside.path().filename() == kOwnerName) continue;
        emptied = platform::remove_tree(platform::utf8_of(inside.path())) && emptied;
      }
      if (emptied && !list_ec && owner->remove()) fs::remove(it->path(), entry_ec);
    }
  } catch (...) {
    // What stays is tried again at the next start.
  }
}

void remove_abandoned_trial_folders() {
  try {
    remove_abandoned_trial_folders(system_temp_folder());
  } catch (...) {
  }
}

}  // namespace lumivex
