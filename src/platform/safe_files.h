// File operations that never write through a name someone else may have put in place: a
// private folder for work in progress, a folder or a move that refuses a name already in
// use (by a file, a folder, or a symbolic link, even one that leads nowhere), and removing
// a folder tree without following the links inside it.
#pragma once

#include <optional>
#include <string>

namespace lumivex::platform {

// What became of an operation that must not take a name already in use.
struct NameResult {
  enum Kind { done, name_taken, failed };
  Kind kind = failed;
  std::string error;  // the system's message when failed

  bool ok() const { return kind == done; }
};

// Creates a new folder with an unguessable name inside `parent` and returns its path, or
// nullopt with the system's message in `error`. POSIX: mode 0700, so only this user may
// enter it. Windows: the folder's name is random and is never one that was there before.
std::optional<std::string> make_private_folder(const std::string& parent, std::string* error);

// Creates the folder `path`; its parent must exist. Anything already at `path` is
// name_taken, and nothing is written into it.
NameResult create_new_folder(const std::string& path);

// Moves the file `from` to `to` in the same file system, never replacing what is at `to`:
// anything there is name_taken and stays as it is.
NameResult move_no_replace(const std::string& from, const std::string& to);

// Removes `path` and, when it is a folder, everything in it. A symbolic link (or, on
// Windows, any reparse point such as a junction) is removed itself, never what it leads to.
// True when nothing is left at `path`.
bool remove_tree(const std::string& path);

#ifndef _WIN32
// The ways a POSIX file system can move without replacing, in the order move_no_replace
// tries them: a rename that the kernel refuses over an existing name (not every file system
// has it), a hard link plus removal of the old name, and a copy into a file created
// exclusively. Each alone, so that all three are tested wherever the tests run.
enum class NoReplaceMethod { rename_noreplace, link_then_unlink, exclusive_copy };
NameResult move_no_replace_by(NoReplaceMethod method, const std::string& from,
                              const std::string& to);
#endif

}  // namespace lumivex::platform
