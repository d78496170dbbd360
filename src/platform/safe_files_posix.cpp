#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

#include "platform/fs_path.h"
#include "platform/safe_files.h"

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace lumivex::platform {

namespace {

std::string message(int err) { return std::generic_category().message(err); }

NameResult result_of(int err) {
  if (err == 0) return {.kind = NameResult::done};
  if (err == EEXIST) return {.kind = NameResult::name_taken};
  return {.kind = NameResult::failed, .error = message(err)};
}

// The errors that say "this file system cannot do it this way", as opposed to a failure:
// a kernel or file system without the no-replace rename, one without hard links (FAT says
// EPERM).
bool rename_unsupported(int err) {
  return err == ENOSYS || err == EINVAL || err == ENOTSUP || err == EOPNOTSUPP;
}
bool link_unsupported(int err) {
  return err == EPERM || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP || err == EXDEV;
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Each returns 0 or the errno of its failure.

int rename_noreplace(const std::string& from, const std::string& to) {
#if defined(__linux__) && defined(SYS_renameat2)
  if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                RENAME_NOREPLACE) == 0)
    return 0;
  return errno;
#else
  (void)from;
  (void)to;
  return ENOSYS;
#endif
}

int link_then_unlink(const std::string& from, const std::string& to) {
  // link() never follows `to` and fails on anything there, a dangling link included.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());  // should this fail, the private folder's removal takes it
  return 0;
}

bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

int exclusive_copy(const std::string& from, const std::string& to) {
  Fd in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (in.get() < 0) return errno;
  struct stat st {};
  if (::fstat(in.get(), &st) != 0) return errno;
  Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                st.st_mode & 0777));
  if (out.get() < 0) return errno;
  char buf[65536];
  int err = 0;
  for (;;) {
    ssize_t n = ::read(in.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (n > 0 && !write_all(out.get(), buf, static_cast<size_t>(n)))) err = errno;
    if (n <= 0 || err) break;
  }
  if (::close(out.release()) != 0 && !err) err = errno;
  if (err) {
    ::unlink(to.c_str());  // ours: it was created exclusively above
    return err;
  }
  ::unlink(from.c_str());
  return 0;
}

int run_method(NoReplaceMethod method, const std::string& from, const std::string& to) {
  switch (method) {
    case NoReplaceMethod::rename_noreplace: return rename_noreplace(from, to);
    case NoReplaceMethod::link_then_unlink: return link_then_unlink(from, to);
    case NoReplaceMethod::exclusive_copy: return exclusive_copy(from, to);
  }
  return EINVAL;
}

// Empties the folder open at `dir`, descending only into real folders.
void clear_folder(int dir) {
  std::vector<std::string> names;
  {
    int listing = ::dup(dir);
    if (listing < 0) return;
    DIR* d = ::fdopendir(listing);
    if (!d) {
      ::close(listing);
      return;
    }
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(d);
  }
  for (const std::string& name : names) {
    if (::unlinkat(dir, name.c_str(), 0) == 0 || errno == ENOENT) continue;
    // A folder (unlink refuses it with EISDIR on Linux, EPERM elsewhere). O_NOFOLLOW: a
    // link put in its place meanwhile is not entered.
    Fd sub(::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (sub.get() < 0) continue;
    clear_folder(sub.get());
    ::unlinkat(dir, name.c_str(), AT_REMOVEDIR);
  }
}

}  // namespace

std::optional<std::string> make_private_folder(const std::string& parent, std::string* error) {
  std::string pattern = utf8_of(fs_path(parent) / ".lumivex-XXXXXX");
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) {  // mode 0700
    if (error) *error = message(errno);
    return std::nullopt;
  }
  return std::string(buffer.data());
}

NameResult create_new_folder(const std::string& path) {
  return result_of(::mkdir(path.c_str(), 0777) == 0 ? 0 : errno);
}

NameResult move_no_replace_by(NoReplaceMethod method, const std::string& from,
                              const std::string& to) {
  return result_of(run_method(method, from, to));
}

NameResult move_no_replace(const std::string& from, const std::string& to) {
  int err = rename_noreplace(from, to);
  if (rename_unsupported(err)) err = link_then_unlink(from, to);
  if (link_unsupported(err)) err = exclusive_copy(from, to);
  return result_of(err);
}

bool remove_tree(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISDIR(st.st_mode)) {
    Fd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.get() >= 0) clear_folder(dir.get());
    if (::rmdir(path.c_str()) != 0) return errno == ENOENT;
    return true;
  }
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace lumivex::platform
