#include "platform/config_dir.h"

namespace lumivex::platform {

namespace {

// `base` and `rest` joined by one slash, whatever slashes `base` ends with.
std::string joined(std::string base, const std::string& rest) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + '/' + rest;
}

}  // namespace

std::optional<std::string> xdg_config_dir(const char* xdg_config_home, const char* home,
                                          const std::string& name) {
  if (xdg_config_home && xdg_config_home[0] == '/') return joined(xdg_config_home, name);
  if (home && home[0] == '/') return joined(joined(home, ".config"), name);
  return std::nullopt;
}

}  // namespace lumivex::platform
