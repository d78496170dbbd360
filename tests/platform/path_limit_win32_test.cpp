// Paths too long for Windows, and names that no UTF-8 text can carry.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/path_limit.h"
#include "platform/real_file_system.h"
#include "platform/wide.h"
#include "support/temp_dir.h"

namespace lumivex::platform {
namespace {

using testing::TempDir;

// This test program declares no long-path awareness, so the old limit holds for it whatever
// the system allows.
TEST(WindowsPathLimit, FoldersFromTheLimitOnAreTooLong) {
  EXPECT_FALSE(folder_path_too_long(R"(D:\视频\动图输出)"));
  EXPECT_FALSE(folder_path_too_long(""));
  EXPECT_FALSE(folder_path_too_long("D:\\" + std::string(244, 'a')));  // 247 characters
  EXPECT_TRUE(folder_path_too_long("D:\\" + std::string(245, 'a')));
  EXPECT_TRUE(folder_path_too_long("D:\\" + std::string(120, 'a') + "\\" + std::string(200, 'b')));
  // Counted in UTF-16 units, as the system counts: 130 CJK characters are 130 units.
  std::string cjk;
  for (int i = 0; i < 130; ++i) cjk += "视";
  EXPECT_FALSE(folder_path_too_long("D:\\" + cjk));
}

TEST(WindowsText, UnpairedSurrogatesAreFound) {
  EXPECT_FALSE(has_unpaired_surrogate(L""));
  EXPECT_FALSE(has_unpaired_surrogate(L"a\U0001F600b \u89c6.mp4"));
  EXPECT_TRUE(has_unpaired_surrogate(std::wstring(L"a\xD83D") + L".mp4"));
  EXPECT_TRUE(has_unpaired_surrogate(std::wstring(L"a\xDE00") + L".mp4"));
  EXPECT_TRUE(has_unpaired_surrogate(std::wstring(L"\xDE00\xD83D")));  // the wrong order
  EXPECT_TRUE(has_unpaired_surrogate(std::wstring(L"end\xD83D")));
}

// A file whose name holds an unpaired surrogate, where the file system can hold one.
TEST(WindowsListing, NamesWithUnpairedSurrogatesAreMarked) {
  TempDir dir;
  const std::wstring odd = widen(dir.path()) + L"\\a" + std::wstring(1, wchar_t(0xD83D)) + L".mp4";
  HANDLE h = CreateFileW(odd.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    GTEST_SKIP() << "this file system takes no such name: " << windows_error_text(GetLastError());
  CloseHandle(h);
  dir.write("b.mp4", "");
  RealFileSystem fs;
  std::vector<ListedEntry> entries;
  ASSERT_TRUE(fs.list(dir.path(), entries));
  int unreadable = 0;
  for (const auto& e : entries) {
    if (e.name == "b.mp4") EXPECT_FALSE(e.unreadable_name);
    else if (e.unreadable_name) ++unreadable;
  }
  EXPECT_EQ(unreadable, 1);
  DeleteFileW(odd.c_str());
}

}  // namespace
}  // namespace lumivex::platform
