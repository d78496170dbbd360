// The Windows side of the platform layer: UTF-16 at the API boundary, replacing the settings
// file, and the shell's open action refusing a folder that is not there.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/atomic_write.h"
#include "platform/fs_path.h"
#include "platform/open_folder.h"
#include "platform/wide.h"
#include "support/temp_dir.h"

namespace lumivex::platform {
namespace {

using testing::read_file;
using testing::TempDir;

TEST(WindowsText, Utf8AndUtf16RoundTripIncludingSurrogatePairs) {
  const std::string text = "D:\\视频 素材\\a😀b [1] {x} é.mp4";
  std::wstring wide = widen(text);
  EXPECT_EQ(wide, L"D:\\\u89c6\u9891 \u7d20\u6750\\a\U0001F600b [1] {x} \u00e9.mp4");
  EXPECT_EQ(narrow(wide), text);
  EXPECT_EQ(widen(""), L"");
  EXPECT_EQ(narrow(L""), "");
  // A file made through the wide API is found under its UTF-8 name, and the other way round.
  TempDir dir;
  std::string name = dir.file("😀 视频.json");
  HANDLE h = CreateFileW(widen(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_TRUE(is_regular_file(name));
  bool listed = false;
  for (const auto& e : std::filesystem::directory_iterator(fs_path(dir.path())))
    listed |= utf8_of(e.path()) == name;
  EXPECT_TRUE(listed);
}

TEST(WindowsAtomicWrite, ReplacesWholeAndLeavesNothingElse) {
  TempDir dir;
  std::string path = dir.file("设置 😀.json");
  ASSERT_TRUE(atomic_write_file(path, "first\r\n"));
  ASSERT_TRUE(atomic_write_file(path, "second"));
  EXPECT_EQ(read_file(path), "second");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(fs_path(dir.path()))) ++entries, (void)e;
  EXPECT_EQ(entries, 1);
}

TEST(WindowsAtomicWrite, ReadOnlyFileAndFolderStayAsTheyAre) {
  TempDir dir;
  std::string read_only = dir.write("ro.json", "old");
  ASSERT_TRUE(SetFileAttributesW(widen(read_only).c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(atomic_write_file(read_only, "new"));
  EXPECT_EQ(read_file(read_only), "old");
  SetFileAttributesW(widen(read_only).c_str(), FILE_ATTRIBUTE_NORMAL);

  std::string folder = dir.mkdir("folder.json");
  EXPECT_FALSE(atomic_write_file(folder, "new"));
  EXPECT_TRUE(is_directory(folder));
  EXPECT_FALSE(atomic_write_file(dir.file("missing\\f.json"), "new"));
}

TEST(WindowsOpenFolder, MissingFolderGivesTheSystemsText) {
  TempDir dir;
  auto error = open_folder(dir.file("不存在 的目录"));
  ASSERT_TRUE(error.has_value());
  EXPECT_FALSE(error->empty());
}

}  // namespace
}  // namespace lumivex::platform
