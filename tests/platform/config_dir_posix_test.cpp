// The configuration folder as read from this process's environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/config_dir.h"

namespace lumivex::platform {
namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvValue {
 public:
  EnvValue(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~EnvValue() {
    if (old_) setenv(name_, old_->c_str(), 1); else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ConfigDirPosix, FollowsXdgConfigHomeAndHome) {
  EnvValue home("HOME", "/home/某人");
  {
    EnvValue xdg("XDG_CONFIG_HOME", "/tmp/配置");
    EXPECT_EQ(user_config_dir(), "/tmp/配置/lumivex");
  }
  EnvValue xdg("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(user_config_dir(), "/home/某人/.config/lumivex");
}

TEST(ConfigDirPosix, WithoutHomeInTheEnvironmentTheAccountsHome) {
  EnvValue home("HOME", nullptr);
  EnvValue xdg("XDG_CONFIG_HOME", nullptr);
  auto dir = user_config_dir();
  ASSERT_TRUE(dir.has_value());
  EXPECT_EQ(dir->substr(dir->size() - 16), "/.config/lumivex");
}

}  // namespace
}  // namespace lumivex::platform
