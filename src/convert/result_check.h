// FFmpeg can end with status 0 having made nothing: a start beyond the video's end gives no
// picture at all, and the file is then missing, empty, or a container with no frame in it.
// Such a command is a failure like any other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/process.h"

namespace lumivex {

// For a command that ended with status 0: the error text the user sees when it wrote no
// picture (by its progress report on standard output) or left its file missing or empty;
// no value when it made its file. `written_bytes` is the size of the file it writes, 0
// when there is none; `written_path` that file as the user knows it. Whatever FFmpeg
// said on standard error follows on lines of its own.
std::optional<std::string> empty_result_error(const ProcessResult& result,
                                              std::uintmax_t written_bytes,
                                              const std::string& written_path);

}  // namespace lumivex
