// Replacing a small file in one step: the new content goes to a temporary file beside it,
// is flushed to the disk, and then takes the file's place by a rename. Readers see either
// the old file or the new one, never a truncated or half-written one.
#pragma once

#include <string>
#include <string_view>

namespace lumivex::platform {

// Writes `bytes` as the whole content of the file at `path`, creating it when absent. A
// read-only file, a folder at `path` or any failure on the way leaves whatever was at
// `path` untouched and removes the temporary file. Returns whether the new content is in
// place. A symbolic link is followed: the file it names is replaced, the link stays.
bool atomic_write_file(const std::string& path, std::string_view bytes);

}  // namespace lumivex::platform
