#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/real_file_system.h"

namespace lumivex {

bool RealFileSystem::list(const std::string& folder, std::vector<ListedEntry>& out) {
  out.clear();
  if (folder.find('\0') != std::string::npos) return false;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), &closedir);
  if (!dir) return false;
  const int fd = dirfd(dir.get());
  for (;;) {
    errno = 0;
    dirent* d = readdir(dir.get());
    if (!d) return errno == 0;  // a failure part-way leaves the folder unlisted
    const char* name = d->d_name;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
    ListedEntry e;
    e.name.assign(name);
    // The entry type from the listing saves a stat call per file; links and file systems
    // that do not report types need one.
    unsigned char type = d->d_type;
    if (type == DT_UNKNOWN) {
      struct stat st;
      if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
      }
    }
    if (type == DT_DIR) {
      e.is_folder = true;
    } else if (type == DT_LNK) {
      e.is_link = true;
      struct stat st;
      e.is_folder = fstatat(fd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    }
    out.push_back(std::move(e));
  }
}

}  // namespace lumivex
