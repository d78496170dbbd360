// The private temporary folders of trials, and clearing away those whose program has gone.
//
// Each trial lives in "{temporary folder}/lumivex-trial-{digits}", which holds two things: the
// file "owner", held by the program that made the folder for as long as it runs (see
// platform/owner_mark.h), and the folder "files" with the trial's own files. Several copies of
// the program may run at once; a folder whose owner is no longer held was left by a program
// that crashed or was killed, and any later copy may remove it. A folder without an owner file
// is not taken for one of ours: it stays.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace lumivex {

namespace platform {
class OwnerMark;
}

// The stem of every trial folder's name.
inline constexpr const char* kTrialFolderStem = "lumivex-trial-";

// A fresh folder of the system's temporary folder, removed with all it holds when the
// TrialFolder goes. Shared by whoever still needs the files: the worker making them, the
// window showing them.
class TrialFolder {
 public:
  // In the system's temporary folder. Throws std::runtime_error with the text the user sees.
  TrialFolder();
  // In `parent` instead.
  explicit TrialFolder(const std::string& parent);
  ~TrialFolder();
  TrialFolder(const TrialFolder&) = delete;
  TrialFolder& operator=(const TrialFolder&) = delete;
  // The folder for the trial's files: it holds nothing else.
  const std::string& path() const { return path_; }

 private:
  std::string root_;  // the lumivex-trial-… folder
  std::string path_;
  std::unique_ptr<platform::OwnerMark> owner_;
};

// Whether `name` is one a TrialFolder gives its folder: the stem and 1 to 12 digits.
bool is_trial_folder_name(std::string_view name);

// Removes the trial folders in `parent` (by default the system's temporary folder) that no
// running program owns. Anything else, and any link, stays. Best effort and silent; it may
// take a while on a slow disk, so the program runs it on a thread of its own.
void remove_abandoned_trial_folders(const std::string& parent);
void remove_abandoned_trial_folders();

}  // namespace lumivex
