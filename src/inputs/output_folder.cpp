#include "inputs/output_folder.h"

namespace lumivex {

std::string derive_output_folder(const std::vector<std::string>& items, PathFlavour flavour,
                                 FileSystemView& fs) {
  if (items.empty()) return {};
  if (items.size() == 1) {
    const std::string& only = items[0];
    if (fs.kind(only) == PathKind::folder) {
      // A sibling of the folder; a root is its own parent.
      return join_path(parent_path(normalise_path(only, flavour), flavour),
                       kSingleFolderOutputName, flavour);
    }
    return join_path(parent_path(only, flavour), kOutputName, flavour);
  }
  // A file stands for the folder it lies in, a folder (or a vanished entry) for the folder
  // that contains it.
  std::vector<std::string> parents;
  parents.reserve(items.size());
  for (const auto& item : items) {
    parents.push_back(fs.kind(item) == PathKind::file
                          ? parent_path(item, flavour)
                          : parent_path(normalise_path(item, flavour), flavour));
  }
  auto common = common_path(parents, flavour);
  return join_path(common ? *common : parents[0], kOutputName, flavour);
}

}  // namespace lumivex
