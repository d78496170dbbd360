// The few questions the input list and the scan ask the file system, behind an interface
// so the rules can also be exercised with the other platform's path texts and with failures
// that a real disk does not produce on demand.
#pragma once

#include <string>
#include <vector>

namespace lumivex {

enum class PathKind {
  none,    // nothing there, or the query failed
  file,    // a regular file (a link to one counts)
  folder,  // a folder (a link to one counts)
  other,   // something else that exists: a device, a pipe
};

struct ListedEntry {
  std::string name;
  bool is_folder = false;  // a folder, or a link that leads to one
  bool is_link = false;    // a symbolic link (on Windows any link-like reparse point)
  // The system holds a name that no text can carry (on Windows one with an unpaired UTF-16
  // surrogate): `name` shows it with U+FFFD in its place, which names another file or none.
  bool unreadable_name = false;
};

class FileSystemView {
 public:
  virtual ~FileSystemView() = default;
  virtual PathKind kind(const std::string& path) = 0;
  // Replaces `out` with the entries of `folder` in the order the system lists them.
  // False when the folder cannot be listed; throws only for failures beyond that.
  virtual bool list(const std::string& folder, std::vector<ListedEntry>& out) = 0;
};

// The machine's own file system.
FileSystemView& real_file_system();

}  // namespace lumivex
