// Where the settings file lives: beside a portable copy, in the user's configuration folder
// for an installed one.
#include "settings/settings_location.h"

#include <gtest/gtest.h>

#include "platform/fs_path.h"
#include "settings/settings_file.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

using testing::TempDir;

std::string in(const std::string& folder) {
  return platform::utf8_of(platform::fs_path(folder) / "lumivex_settings.json");
}

TEST(SettingsLocation, PortableBesideTheProgramInstalledInTheUsersFolder) {
  const std::string program = "/opt/视频 工具";
  const std::string config = "/home/小明/.config/lumivex";
  struct Case {
    bool installed;
    std::optional<std::string> config_dir;
    std::string expected;
  } cases[] = {
      {false, std::nullopt, in(program)},
      {false, config, in(program)},  // portable even when the user has a configuration folder
      {true, config, in(config)},
      {true, std::nullopt, in(program)},  // no home at all: the program's folder is all there is
  };
  for (const auto& c : cases) {
    EXPECT_EQ(settings_file_for({.program_dir = program,
                                 .installed = c.installed,
                                 .user_config_dir = c.config_dir}),
              c.expected)
        << "installed " << c.installed << ", config folder " << c.config_dir.value_or("none");
  }
}

TEST(SettingsLocation, OnlyAMarkerFileBesideTheProgramMakesAnInstalledCopy) {
  TempDir dir;
  const std::string program = dir.mkdir("程序 [1]");
  EXPECT_FALSE(is_installed_copy(program));
  EXPECT_EQ(settings_file_location(program), in(program));
  dir.mkdir("程序 [1]/lumivex-installed");  // a folder of that name is no marker
  EXPECT_FALSE(is_installed_copy(program));

  const std::string other = dir.mkdir("installed");
  dir.write("installed/lumivex-installed", "");
  EXPECT_TRUE(is_installed_copy(other));
  EXPECT_NE(settings_file_location(other), in(other));
}

TEST(SettingsLocation, TheConfigurationFolderIsMadeWhenMissing) {
  TempDir dir;
  const std::string file = dir.file("config/lumivex/lumivex_settings.json");
  make_settings_folder(file);
  ASSERT_TRUE(save_settings_file(file, SettingsValues{}));
  make_settings_folder(file);  // already there: nothing changes
  EXPECT_EQ(testing::folder_entries(dir.file("config/lumivex")),
            std::vector<std::string>{"lumivex_settings.json"});
}

}  // namespace
}  // namespace lumivex
