// Replacing a small file in one step: the new content goes to a temporary file beside it,
// is flushed to the disk, and then takes the file's place by a rename. Readers see either
// the old file or the new one, never a truncated or half-written one.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace lumivex::platform {

// Writes `bytes` as the whole content of the file at `path`, creating it when absent. A
// read-only file, a folder at `path` or any failure on the way leaves whatever was at
// `path` untouched and removes the temporary file. Returns whether the new content is in
// place. A symbolic link is followed: the file it names is replaced, the link stays.
bool atomic_write_file(const std::string& path, std::string_view bytes);

// What atomic_write_file appends to the file's name for its temporary file:
// ".{process id}-{8 hex digits}-{counter}.tmp".
std::string atomic_write_temp_suffix(unsigned long process_id, unsigned seed, unsigned counter);

// The temporary file's whole name on Windows, "~lv{8 hex digits}.tmp": short and of fixed
// length, so that it fits wherever the file's own name fits, where a path may not be longer
// than 260 characters unless the system allows long paths.
std::string atomic_write_short_temp_name(unsigned value);

// A save that was ended between writing its temporary file and the rename (the program was
// killed, the machine lost power) leaves that file behind. Once it is this old it is a
// leftover: a save in progress, maybe by another copy of the program, takes far less.
inline constexpr std::chrono::seconds kLeftoverAge{60};

// Whether `file_name` is one of atomic_write_file's temporary names for a file named
// `target_name` (or one of its short names, which are the same for every file), and `age`
// (time since it was last written) makes it a leftover.
bool is_atomic_write_leftover(std::string_view file_name, std::string_view target_name,
                              std::chrono::nanoseconds age);

// Removes the leftovers beside the file at `path`: regular files only, never a folder, a
// link or what a link leads to, and nothing of any other name. Best effort and silent.
void remove_atomic_write_leftovers(const std::string& path);

}  // namespace lumivex::platform
