// Replacing the settings file on Windows while another program holds it for a moment, and
// when it is a symbolic link.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/atomic_write.h"
#include "platform/fs_path.h"
#include "platform/wide.h"
#include "support/temp_dir.h"

namespace lumivex::platform {
namespace {

using testing::read_file;
using testing::TempDir;

size_t entries_in(const std::string& folder) {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(fs_path(folder))) ++n, (void)e;
  return n;
}

// An antivirus scanner or a sync client opens the file without letting others delete or
// rename it, and closes it again a moment later; the save waits for it.
TEST(WindowsAtomicWrite, WaitsForAHandleThatIsReleasedSoon) {
  TempDir dir;
  const std::string path = dir.write("lumivex_settings.json", "old");
  HANDLE held = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::thread other_program([held] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    CloseHandle(held);
  });
  const bool saved = atomic_write_file(path, "new");
  other_program.join();
  EXPECT_TRUE(saved);
  EXPECT_EQ(read_file(path), "new");
  EXPECT_EQ(entries_in(dir.path()), 1u);
}

// A handle that stays: the save gives up, the file keeps its content and no temporary file
// is left behind.
TEST(WindowsAtomicWrite, GivesUpOnAHandleThatStays) {
  TempDir dir;
  const std::string path = dir.write("lumivex_settings.json", "old");
  HANDLE held = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const bool saved = atomic_write_file(path, "new");
  CloseHandle(held);
  EXPECT_FALSE(saved);
  EXPECT_EQ(read_file(path), "old");
  EXPECT_EQ(entries_in(dir.path()), 1u);
}

TEST(WindowsAtomicWrite, ALinkStaysALinkAndItsFileIsReplaced) {
  TempDir dir;
  const std::string real = dir.write("真实 目录\\lumivex_settings.json", "old");
  const std::string link = dir.file("lumivex_settings.json");
  // Creating links needs a privilege (or developer mode); some systems (wine among them)
  // answer yes and make nothing.
  const bool made = CreateSymbolicLinkW(widen(link).c_str(), widen(real).c_str(),
                                        SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
  const DWORD attrs = GetFileAttributesW(widen(link).c_str());
  if (!made || attrs == INVALID_FILE_ATTRIBUTES || !(attrs & FILE_ATTRIBUTE_REPARSE_POINT))
    GTEST_SKIP() << "no symbolic links here";
  ASSERT_TRUE(atomic_write_file(link, "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(fs_path(link)));
  EXPECT_EQ(read_file(real), "new");
  EXPECT_EQ(read_file(link), "new");
  EXPECT_EQ(entries_in(dir.path()), 2u);  // the link and the folder
}

}  // namespace
}  // namespace lumivex::platform
