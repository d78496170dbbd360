/*
 * POSIX lookups for the running executable and for commands: executable_path asks the dynamic
 * loader on macOS and reads the /proc link elsewhere. find_on_path walks PATH, using the file
 * checks of fs_path.h and access() for the execute permission.
 */
#include "platform/executable.h"

#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

#include "platform/fs_path.h"

namespace lumivex::platform {

std::optional<std::string> executable_path() {
#if defined(__APPLE__)
  uint32_t size = 0;
  // The first call, without a buffer, only reports the size needed in `size`.
  _NSGetExecutablePath(nullptr, &size);
  std::vector<char> buf(size + 1);
  if (_NSGetExecutablePath(buf.data(), &size) != 0) return std::nullopt;
  char resolved[PATH_MAX];
  if (!realpath(buf.data(), resolved)) return std::nullopt;
  return std::string(resolved);
#else
  std::vector<char> buf(PATH_MAX);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return std::nullopt;
    // A result that fills the whole buffer may be cut short, so the buffer doubles and the link is
    // read again.
    if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
    buf.resize(buf.size() * 2);
  }
#endif
}

std::optional<std::string> unpack_dir() { return std::nullopt; }

std::string executable_name(const std::string& command) { return command; }

std::optional<std::string> find_on_path(const std::string& command) {
  // A name with a slash is a path of its own: it is checked as given and never searched for in
  // PATH.
  if (command.find('/') != std::string::npos) {
    if (access(command.c_str(), X_OK) == 0 && is_regular_file(command)) return command;
    return std::nullopt;
  }
  const char* path_env = std::getenv("PATH");
  // With no PATH at all, a fixed list of the usual system folders is searched.
  std::string_view rest = path_env ? path_env : "/usr/local/bin:/usr/bin:/bin";
  for (;;) {
    size_t colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    if (dir.empty()) dir = ".";  // an empty PATH entry means the current folder
    std::string candidate = dir + "/" + command;
    if (is_regular_file(candidate) && access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

}  // namespace lumivex::platform
