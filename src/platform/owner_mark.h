// A file that says "in use" for as long as the process that made it lives. The process holds
// the file with a lock the system drops when the process ends, however it ends (a crash, a
// kill, a lost session), so that a later process can tell what was abandoned from what another
// running copy still uses: it can take over the file only once no one holds it.
#pragma once

#include <memory>
#include <string>

namespace lumivex::platform {

class OwnerMark {
 public:
  // Creates the file `path`, held by this process until the mark goes. The file appears
  // already held: no one can take it over between its creation and its lock. Nothing else
  // may be at `path`. nullptr, with the system's message in `error`, when it cannot be made.
  static std::unique_ptr<OwnerMark> create(const std::string& path, std::string* error);

  // Holds the file at `path` when no process holds it any more: nullptr when someone does
  // (this process included), or when it is missing, is not a regular file, or (POSIX) is
  // another user's.
  static std::unique_ptr<OwnerMark> take_over(const std::string& path);

  ~OwnerMark();  // lets go of the file, which stays
  OwnerMark(const OwnerMark&) = delete;
  OwnerMark& operator=(const OwnerMark&) = delete;

  // Removes the file while still holding it, so that no one else takes it over meanwhile.
  // True when it is gone.
  bool remove();

  struct Held;  // per platform: the open file that carries the lock

 private:
  explicit OwnerMark(std::unique_ptr<Held> held, std::string path);
  std::unique_ptr<Held> held_;
  std::string path_;
};

}  // namespace lumivex::platform
