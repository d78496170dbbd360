// Trial folders: what a TrialFolder makes and leaves, and which folders a start-up clears
// away. A folder whose owner file nobody holds is what a crashed program leaves behind: the
// system dropped the hold with the process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/trial_folder.h"
#include "platform/fs_path.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

using testing::folder_entries;
using testing::TempDir;

// A trial folder as a program that ended without clearing it leaves it.
std::string abandoned_folder(const TempDir& dir, const std::string& name) {
  dir.write(name + "/owner", "");
  dir.write(name + "/files/动图 [1] {x}.gif", "GIF89a");
  dir.write(name + "/files/抖音实况素材/封面.jpg", "jpg");
  return dir.file(name);
}

TEST(TrialFolderName, IsTheStemAndUpToTwelveDigits) {
  struct Row {
    std::string name;
    bool ours;
  };
  const std::vector<Row> rows = {
      {"lumivex-trial-0", true},
      {"lumivex-trial-123456789012", true},
      {"lumivex-trial-", false},
      {"lumivex-trial-1234567890123", false},
      {"lumivex-trial-12a", false},
      {"lumivex-trial-12.bak", false},
      {"lumivex-trial--1", false},
      {"lumivex-trial- 1", false},
      {"Lumivex-trial-1", false},
      {"xlumivex-trial-1", false},
      {"lumivex-trial-１２", false},  // full-width digits
      {"lumivex-trial-试转", false},
  };
  for (const Row& row : rows) EXPECT_EQ(is_trial_folder_name(row.name), row.ours) << row.name;
}

TEST(TrialFolder, HoldsOnlyTheTrialsFilesAndGoesWithEverything) {
  TempDir dir;
  const std::string parent = dir.mkdir("临时 [文件夹] {张三} 😀");
  std::string root;
  {
    TrialFolder folder(parent);
    ASSERT_TRUE(platform::is_directory(folder.path()));
    EXPECT_TRUE(folder_entries(folder.path()).empty());
    const std::vector<std::string> made = folder_entries(parent);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(is_trial_folder_name(made[0])) << made[0];
    root = platform::utf8_of(platform::fs_path(parent) / made[0]);
    EXPECT_EQ(platform::fs_path(folder.path()).parent_path(), platform::fs_path(root))
        << folder.path();
    dir.write(folder.path().substr(dir.path().size() + 1) + "/结果 [1].gif", "GIF89a");
    dir.write(folder.path().substr(dir.path().size() + 1) + "/包/封面.jpg", "jpg");
  }
  EXPECT_FALSE(platform::path_exists(root));
  EXPECT_TRUE(folder_entries(parent).empty());
}

TEST(TrialFolder, TwoAtOnceAreApart) {
  TempDir dir;
  TrialFolder first(dir.path()), second(dir.path());
  EXPECT_NE(first.path(), second.path());
  EXPECT_EQ(folder_entries(dir.path()).size(), 2u);
}

TEST(AbandonedTrialFolders, GoWhileFoldersInUseStay) {
  TempDir dir;
  const std::string parent = dir.mkdir("临时 张三");
  const std::string stale = abandoned_folder(dir, "临时 张三/lumivex-trial-42");
  const std::string stale_bare = dir.mkdir("临时 张三/lumivex-trial-7");
  dir.write("临时 张三/lumivex-trial-7/owner", "");
  auto live = std::make_unique<TrialFolder>(parent);
  dir.write(live->path().substr(dir.path().size() + 1) + "/试转 [1].webp", "RIFF");

  remove_abandoned_trial_folders(parent);
  EXPECT_FALSE(platform::path_exists(stale));
  EXPECT_FALSE(platform::path_exists(stale_bare));
  ASSERT_TRUE(platform::is_directory(live->path()));
  EXPECT_EQ(folder_entries(live->path()), std::vector<std::string>{"试转 [1].webp"});

  // Once its program lets it go, it is gone too.
  const std::string root = platform::utf8_of(platform::fs_path(live->path()).parent_path());
  live.reset();
  EXPECT_FALSE(platform::path_exists(root));
  EXPECT_TRUE(folder_entries(parent).empty());
}

TEST(AbandonedTrialFolders, AnythingNotOursStays) {
  TempDir dir;
  // Names like ours, each holding an owner file that no one holds.
  for (const std::string name :
       {"lumivex-trial-", "lumivex-trial-12a", "lumivex-trial-1234567890123", "lumivex-trial-5.old",
        "Lumivex-trial-6", "lumivex-trial-试转"})
    abandoned_folder(dir, name);
  dir.write("lumivex-trial-8", "a file of our name");
  // Our name, but no owner file: not made by us (or still being made).
  dir.write("lumivex-trial-9/files/a.gif", "GIF89a");
  // An owner that is a folder.
  dir.mkdir("lumivex-trial-10/owner");
  dir.write("lumivex-trial-10/files/a.gif", "GIF89a");
  const auto before = testing::files_below(dir.path());
  const auto folders_before = folder_entries(dir.path());

  remove_abandoned_trial_folders(dir.path());
  EXPECT_EQ(testing::files_below(dir.path()), before);
  EXPECT_EQ(folder_entries(dir.path()), folders_before);
  EXPECT_TRUE(platform::is_directory(dir.file("lumivex-trial-10/owner")));
}

TEST(AbandonedTrialFolders, AMissingOrEmptyParentIsNoTrouble) {
  TempDir dir;
  remove_abandoned_trial_folders(dir.file("不存在"));
  remove_abandoned_trial_folders(dir.path());
  EXPECT_TRUE(folder_entries(dir.path()).empty());
}

}  // namespace
}  // namespace lumivex
