#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/config_dir.h"

namespace lumivex::platform {

std::optional<std::string> user_config_dir() {
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') {
    // Started without a home in the environment (a service, `env -i`): the account's own.
    if (const passwd* account = getpwuid(getuid())) home = account->pw_dir;
  }
  return xdg_config_dir(std::getenv("XDG_CONFIG_HOME"), home, "lumivex");
}

}  // namespace lumivex::platform
