// Private folders, folders and moves that never take a name in use, and removing a tree:
// the parts every platform shares (links are in the POSIX and Windows files).
#include "platform/safe_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/fs_path.h"
#include "support/temp_dir.h"

namespace lumivex::platform {
namespace {

using testing::read_file;
using testing::TempDir;

// Sorted, so comparisons do not depend on the order the directory is read; utf8_of turns each file
// name back into UTF-8, so names with CJK or emoji compare equal to the test's own strings.
std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(fs_path(dir)))
    names.push_back(utf8_of(e.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PrivateFolder, IsNewEachTimeAndInsideItsParent) {
  TempDir dir;
  // A parent name with blanks, brackets, CJK and an emoji, to show such names pass through
  // unchanged.
  std::string parent = dir.mkdir("输出 [1] 😀");
  std::string error;
  auto a = make_private_folder(parent, &error);
  auto b = make_private_folder(parent, &error);
  ASSERT_TRUE(a && b) << error;
  // Two calls on one parent must give two different folders, each new and empty.
  EXPECT_NE(*a, *b);
  for (const std::string& folder : {*a, *b}) {
    EXPECT_TRUE(is_directory(folder));
    EXPECT_EQ(utf8_of(fs_path(folder).parent_path()), parent);
    EXPECT_EQ(entries(folder), std::vector<std::string>{});
  }
  // Exactly two entries: making the folders left nothing else behind in the parent.
  EXPECT_EQ(entries(parent).size(), 2u);
}

TEST(PrivateFolder, MissingParentGivesTheSystemsMessage) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(make_private_folder(dir.file("missing"), &error));
  EXPECT_FALSE(error.empty());
  // A failed call creates nothing in the test folder.
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{});
}

TEST(NewFolder, AnythingAtTheNameIsTaken) {
  TempDir dir;
  dir.write("file", "keep");
  dir.write("folder/inside", "keep");
  struct Case {
    std::string name;
    NameResult::Kind kind;
  };
  // All cases share one folder and run in order; only a missing parent gives failed, while any
  // existing file or folder gives name_taken.
  const std::vector<Case> cases = {
      {"新 文件夹 😀", NameResult::done},
      {"file", NameResult::name_taken},
      {"folder", NameResult::name_taken},
      {"missing/child", NameResult::failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NameResult result = create_new_folder(dir.file(c.name));
    EXPECT_EQ(result.kind, c.kind) << result.error;
    // An error text comes only with failed; done and name_taken carry none.
    EXPECT_EQ(result.error.empty(), c.kind != NameResult::failed);
  }
  EXPECT_TRUE(is_directory(dir.file("新 文件夹 😀")));
  EXPECT_EQ(read_file(dir.file("file")), "keep");
  EXPECT_EQ(entries(dir.file("folder")), std::vector<std::string>{"inside"});
}

TEST(MoveNoReplace, MovesOntoAFreeNameOnlyAndLeavesTakenOnesAlone) {
  struct Case {
    std::string name;
    std::string to;  // relative to the test folder
    NameResult::Kind kind;
  };
  const std::vector<Case> cases = {
      {"free name", "out/结果 [1] 😀.gif", NameResult::done},
      {"onto a file", "out/taken.gif", NameResult::name_taken},
      {"onto a folder", "out/folder", NameResult::name_taken},
      {"into a missing folder", "missing/x.gif", NameResult::failed},
  };
  // Each case gets its own folder, so the done case's move cannot change the set-up of the others.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string from = dir.write("work/out.gif", "new");
    dir.write("out/taken.gif", "old");
    dir.write("out/folder/inside", "old");
    NameResult result = move_no_replace(from, dir.file(c.to));
    EXPECT_EQ(result.kind, c.kind) << result.error;
    EXPECT_EQ(result.error.empty(), c.kind != NameResult::failed);
    if (c.kind == NameResult::done) {
      EXPECT_EQ(read_file(dir.file(c.to)), "new");
      EXPECT_FALSE(path_exists(from));
    } else {
      EXPECT_EQ(read_file(from), "new");
    }
    // In every case the taken file and the folder's contents keep "old".
    EXPECT_EQ(read_file(dir.file("out/taken.gif")), "old");
    EXPECT_EQ(read_file(dir.file("out/folder/inside")), "old");
  }
}

TEST(MoveNoReplace, MissingSourceFails) {
  TempDir dir;
  // With no source there is nothing to move: the result is failed, with an error text, and the
  // target is not created.
  NameResult result = move_no_replace(dir.file("gone.gif"), dir.file("x.gif"));
  EXPECT_EQ(result.kind, NameResult::failed);
  EXPECT_FALSE(result.error.empty());
  EXPECT_FALSE(path_exists(dir.file("x.gif")));
}

TEST(RemoveTree, RemovesEverythingBelowAndTheFolder) {
  TempDir dir;
  dir.write("tree/a.png", "x");
  dir.write("tree/子 目录 😀/b.gif", "x");
  dir.write("tree/子 目录 😀/深/c", "x");
  dir.mkdir("tree/empty");
  dir.write("beside", "stays");
  EXPECT_TRUE(remove_tree(dir.file("tree")));
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"beside"});
  // A path that is already gone counts as removed and gives true; a plain file can be removed the
  // same way.
  EXPECT_TRUE(remove_tree(dir.file("tree"))) << "nothing there is nothing left";
  EXPECT_TRUE(remove_tree(dir.file("beside")));
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace lumivex::platform
