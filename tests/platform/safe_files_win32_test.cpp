// The Windows side of the safe file operations: names in use that only Windows has (a
// read-only file), and links to folders, which removing a tree must not enter.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fs_path.h"
#include "platform/safe_files.h"
#include "platform/wide.h"
#include "support/temp_dir.h"

namespace lumivex::platform {
namespace {

using testing::read_file;
using testing::TempDir;

TEST(SafeFilesWindows, ReadOnlyFileAtTheNameIsTakenAndKept) {
  TempDir dir;
  std::string from = dir.write("work\\结果.gif", "new");
  std::string taken = dir.write("结果 😀.gif", "old");
  ASSERT_TRUE(SetFileAttributesW(widen(taken).c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(move_no_replace(from, taken).kind, NameResult::name_taken);
  EXPECT_EQ(read_file(taken), "old");
  EXPECT_EQ(read_file(from), "new");
  SetFileAttributesW(widen(taken).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(SafeFilesWindows, PrivateFolderNamesAreRandom) {
  TempDir dir;
  std::string error;
  auto folder = make_private_folder(dir.path(), &error);
  ASSERT_TRUE(folder) << error;
  std::string name = utf8_of(fs_path(*folder).filename());
  EXPECT_EQ(name.rfind(".lumivex-", 0), 0u);
  EXPECT_EQ(name.size(), std::string(".lumivex-").size() + 16);
}

// Creating links needs a privilege (or developer mode) on Windows; without it the test has
// nothing to show and says so.
TEST(SafeFilesWindows, RemovingATreeLeavesWhatItsLinksLeadTo) {
  TempDir dir;
  std::string outside = dir.mkdir("outside 文件夹");
  std::string kept = dir.write("outside 文件夹\\kept.txt", "kept");
  std::string tree = dir.mkdir("tree\\sub");
  std::string link = utf8_of(fs_path(tree) / "link");
  bool made = CreateSymbolicLinkW(widen(link).c_str(), widen(outside).c_str(),
                                  SYMBOLIC_LINK_FLAG_DIRECTORY | 0x2 /* allow unprivileged */);
  // Some systems (wine among them) answer yes and make nothing.
  DWORD attrs = GetFileAttributesW(widen(link).c_str());
  if (!made || attrs == INVALID_FILE_ATTRIBUTES || !(attrs & FILE_ATTRIBUTE_REPARSE_POINT))
    GTEST_SKIP() << "no symbolic links here";
  EXPECT_EQ(move_no_replace(kept, link).kind, NameResult::name_taken);
  EXPECT_TRUE(remove_tree(dir.file("tree")));
  EXPECT_FALSE(path_exists(dir.file("tree")));
  EXPECT_EQ(read_file(kept), "kept");
}

}  // namespace
}  // namespace lumivex::platform
