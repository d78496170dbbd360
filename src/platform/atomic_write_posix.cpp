#include "platform/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

namespace lumivex::platform {

namespace {

std::string temp_name_for(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  return target + atomic_write_temp_suffix(static_cast<unsigned long>(getpid()), seed,
                                           counter.fetch_add(1));
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool flush_to_disk(int fd) {
#if defined(__APPLE__)
  return ::fsync(fd) == 0;
#else
  return ::fdatasync(fd) == 0;
#endif
}

}  // namespace

bool atomic_write_file(const std::string& path, std::string_view bytes) {
  std::string target = path;
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    target = resolved;
    std::free(resolved);
  }

  // An existing file keeps its permissions; one we may not write stays as it is, just as
  // it would if we opened it for writing.
  struct stat st {};
  bool existed = ::stat(target.c_str(), &st) == 0;
  if (existed && (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0)) return false;

  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = temp_name_for(target);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  bool ok = write_all(fd, bytes);
  if (ok && existed) {
    // Owner first: changing it may clear set-id bits that the mode then puts back. Only the
    // superuser may give a file away, so a failure here is expected and harmless.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
    }
    ok = ::fchmod(fd, st.st_mode & 07777) == 0;
  }
  ok = ok && flush_to_disk(fd);
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace lumivex::platform
