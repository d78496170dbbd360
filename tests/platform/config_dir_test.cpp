// The configuration folder rule of the XDG base directories.
#include "platform/config_dir.h"

#include <gtest/gtest.h>

namespace lumivex::platform {
namespace {

// Cases pass both values directly, so the environment is untouched. XDG_CONFIG_HOME counts only
// when absolute, a trailing slash dropped ("/cfg/" gives "/cfg/lumivex", "/" gives "/lumivex");
// otherwise an absolute HOME gets "/.config/lumivex"; otherwise there is no value.
TEST(ConfigDir, XdgConfigHomeWhenAbsoluteElseDotConfigInHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<std::string> expected;
  } cases[] = {
      {"/cfg", "/home/u", "/cfg/lumivex"},
      {"/cfg/", "/home/u", "/cfg/lumivex"},
      {"/", "/home/u", "/lumivex"},
      {nullptr, "/home/u", "/home/u/.config/lumivex"},
      {"", "/home/u/", "/home/u/.config/lumivex"},        // set but empty: ignored
      {"cfg", "/home/u", "/home/u/.config/lumivex"},      // relative: ignored
      {nullptr, "/home/小 明", "/home/小 明/.config/lumivex"},
      {nullptr, "/", "/.config/lumivex"},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "home", std::nullopt},
      {"relative", "", std::nullopt},
  };
  for (const auto& c : cases) {
    // Null pointers print as (unset), since a null char pointer cannot be streamed.
    EXPECT_EQ(xdg_config_dir(c.xdg, c.home, "lumivex"), c.expected)
        << "XDG_CONFIG_HOME " << (c.xdg ? c.xdg : "(unset)") << ", HOME "
        << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
}  // namespace lumivex::platform
