// The output folder that follows the input list until the user chooses one.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "base/path_flavour.h"

namespace lumivex {

inline constexpr const char* kSingleFolderOutputName = "动图输出_新建";
inline constexpr const char* kOutputName = "动图输出";

// The default output folder for `items` (empty text for an empty list): beside a single
// input folder, beside a single file, or in the deepest folder that holds the inputs.
std::string derive_output_folder(const std::vector<std::string>& items, PathFlavour flavour,
                                 FileSystemView& fs);

}  // namespace lumivex
