// The hold is flock() on an open file: it belongs to the open file, so a second open of the
// same file in this process is refused too, and it goes with the process. The descriptor is
// close-on-exec, so no FFmpeg child keeps the hold after the program has gone.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/owner_mark.h"

namespace lumivex::platform {

struct OwnerMark::Held {
  int fd = -1;
  ~Held() {
    if (fd >= 0) ::close(fd);
  }
};

namespace {

// A second name for the file that refuses one in use; where the file system has no hard
// links, a rename, which replaces (the caller's folder is fresh, so nothing is there).
bool put_in_place(const std::string& fresh, const std::string& path) {
  if (::link(fresh.c_str(), path.c_str()) == 0) return true;
  if (errno == EEXIST) return false;
  struct stat there {};
  if (::lstat(path.c_str(), &there) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(fresh.c_str(), path.c_str()) == 0;
}

}  // namespace

OwnerMark::OwnerMark(std::unique_ptr<Held> held, std::string path)
    : held_(std::move(held)), path_(std::move(path)) {}

OwnerMark::~OwnerMark() = default;

std::unique_ptr<OwnerMark> OwnerMark::create(const std::string& path, std::string* error) {
  auto fail = [&](int err) {
    if (error) *error = std::strerror(err);
    return nullptr;
  };
  // Made and locked under a name no one looks at, then put in place whole: a lock taken
  // after the file appeared under its own name could lose to someone taking it over first.
  const std::string fresh = path + ".new";
  auto held = std::make_unique<Held>();
  held->fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (held->fd < 0) return fail(errno);
  if (::flock(held->fd, LOCK_EX | LOCK_NB) != 0 || !put_in_place(fresh, path)) {
    const int err = errno;
    ::unlink(fresh.c_str());
    return fail(err);
  }
  ::unlink(fresh.c_str());
  return std::unique_ptr<OwnerMark>(new OwnerMark(std::move(held), path));
}

std::unique_ptr<OwnerMark> OwnerMark::take_over(const std::string& path) {
  auto held = std::make_unique<Held>();
  held->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (held->fd < 0) return nullptr;
  struct stat opened {};
  if (::fstat(held->fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid())
    return nullptr;
  if (::flock(held->fd, LOCK_EX | LOCK_NB) != 0) return nullptr;
  // Someone else may have taken it over and removed it between the open and the lock.
  struct stat now {};
  if (::lstat(path.c_str(), &now) != 0 || now.st_dev != opened.st_dev || now.st_ino != opened.st_ino)
    return nullptr;
  return std::unique_ptr<OwnerMark>(new OwnerMark(std::move(held), path));
}

bool OwnerMark::remove() {
  const bool gone = ::unlink(path_.c_str()) == 0 || errno == ENOENT;
  held_.reset();
  return gone;
}

}  // namespace lumivex::platform
