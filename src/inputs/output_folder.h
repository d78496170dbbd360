// The output folder that follows the input list until the user chooses one.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "base/path_flavour.h"

namespace lumivex {

inline constexpr const char* kSingleFolderOutputName = "动图输出_新建";
inline constexpr const char* kOutputName = "动图输出";
// Why an output folder cannot be made where the system limits the length of paths.
inline constexpr const char* kFolderPathTooLong =
    "路径过长：系统未开启长路径支持，文件夹路径须少于 248 个字符。请选择较短的输出目录。";

// The default output folder for `items` (empty text for an empty list): beside a single
// input folder, beside a single file, or in the deepest folder that holds the inputs.
std::string derive_output_folder(const std::vector<std::string>& items, PathFlavour flavour,
                                 FileSystemView& fs);

}  // namespace lumivex
