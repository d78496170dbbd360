/*
 * Builds <base_dir>/lib/tcl8.6 and accepts it only when init.tcl inside it is a regular file. An
 * empty base_dir gives no value.
 */
#include "tk/tcl_library.h"

#include "platform/fs_path.h"

namespace lumivex {

std::optional<std::string> bundled_tcl_library(const std::string& base_dir) {
  if (base_dir.empty()) return std::nullopt;
  std::filesystem::path library = platform::fs_path(base_dir) / "lib" / "tcl8.6";
  if (!platform::is_regular_file(platform::utf8_of(library / "init.tcl"))) return std::nullopt;
  return platform::utf8_of(library);
}

}  // namespace lumivex
