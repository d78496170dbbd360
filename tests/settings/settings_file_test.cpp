// The settings file on disk: what loading accepts and refuses, and that saving replaces the
// file whole or not at all.
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/fs_path.h"
#include "settings/settings_json.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

using testing::read_file;
using testing::TempDir;

std::vector<std::string> folder_listing(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(platform::fs_path(dir.path())))
    names.push_back(platform::utf8_of(e.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

SettingsValues changed_values() {
  SettingsValues v;
  v.output_mode = "WebM短循环";
  v.custom_start = "1.25";
  v.open_folder_after = true;
  v.output_folder = "/视频/out [1] {x}";
  v.user_set_output = true;
  return v;
}

TEST(SettingsFile, NothingToLoadWhereNoRegularFileIs) {
  TempDir dir;
  std::string folder = dir.mkdir("lumivex_settings.json");
  for (const std::string& path : {dir.file("absent.json"), folder}) {
    SettingsValues v;
    v.output_folder = "/kept";
    EXPECT_FALSE(load_settings_file(path, v)) << path;
    SettingsValues expected;
    expected.output_folder = "/kept";
    EXPECT_EQ(v, expected) << path;
  }
}

TEST(SettingsFile, SavedFileLoadsBackAndHasTheWrittenText) {
  TempDir dir;
  std::string path = dir.file("视频 设置.json");
  SettingsValues out = changed_values();
  ASSERT_TRUE(save_settings_file(path, out));
  EXPECT_EQ(read_file(path), settings_text(out));
  SettingsValues in;
  ASSERT_TRUE(load_settings_file(path, in));
  EXPECT_EQ(in, out);
  // Saving again replaces the content whole, and leaves nothing else behind.
  ASSERT_TRUE(save_settings_file(path, SettingsValues{}));
  EXPECT_EQ(read_file(path), settings_text(SettingsValues{}));
  EXPECT_EQ(folder_listing(dir), std::vector<std::string>{"视频 设置.json"});
}

TEST(SettingsFile, RefusedFileIsOverwrittenByTheNextSave) {
  TempDir dir;
  std::string path = dir.write("lumivex_settings.json", "[\"not\", \"settings\"]");
  SettingsValues v;
  EXPECT_FALSE(load_settings_file(path, v));
  ASSERT_TRUE(save_settings_file(path, v));
  EXPECT_EQ(read_file(path), settings_text(SettingsValues{}));
}

#ifndef _WIN32  // file size limits and fork are POSIX's
// A disk that fills up part-way through the write: the file keeps its previous content.
TEST(SettingsFile, FailedSaveLeavesThePreviousFileByteIdentical) {
  TempDir dir;
  std::string path = dir.file("lumivex_settings.json");
  ASSERT_TRUE(save_settings_file(path, changed_values()));
  const std::string before = read_file(path);

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 100;  // fewer bytes than one settings file
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool saved_ok = save_settings_file(path, SettingsValues{});
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(read_file(path), before);
  EXPECT_EQ(folder_listing(dir), std::vector<std::string>{"lumivex_settings.json"});
  // The next save tries again and succeeds.
  ASSERT_TRUE(save_settings_file(path, SettingsValues{}));
  EXPECT_EQ(read_file(path), settings_text(SettingsValues{}));
}
#endif

TEST(SettingsFile, SaveFailsWhereAFolderIsOrNoFolderIs) {
  TempDir dir;
  std::string folder = dir.mkdir("lumivex_settings.json");
  dir.write("lumivex_settings.json/inside.txt", "kept");
  EXPECT_FALSE(save_settings_file(folder, SettingsValues{}));
  EXPECT_EQ(read_file(dir.file("lumivex_settings.json/inside.txt")), "kept");
  EXPECT_FALSE(save_settings_file(dir.file("missing/lumivex_settings.json"), SettingsValues{}));
  EXPECT_EQ(folder_listing(dir), std::vector<std::string>{"lumivex_settings.json"});
}

#ifndef _WIN32
// A program killed in the middle of saving leaves the old file or the new one, never an
// empty or partial one.
TEST(SettingsFile, KillDuringSavesLeavesAWholeFile) {
  TempDir dir;
  std::string path = dir.file("lumivex_settings.json");
  const SettingsValues a;
  const SettingsValues b = changed_values();
  ASSERT_TRUE(save_settings_file(path, a));
  std::mt19937 random(12345);
  for (int round = 0; round < 25; ++round) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int i = 0;; ++i) save_settings_file(path, i % 2 ? a : b);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    std::string content = read_file(path);
    ASSERT_TRUE(content == settings_text(a) || content == settings_text(b))
        << "round " << round << ": " << content.size() << " bytes";
  }
}
#endif

}  // namespace
}  // namespace lumivex
