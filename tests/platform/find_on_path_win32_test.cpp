#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/executable.h"
#include "platform/wide.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

using testing::TempDir;

// The real PATH lookup: PATH and the current folder are set per case and restored afterwards.
class PathLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t buf[32768];
    DWORD n = GetEnvironmentVariableW(L"PATH", buf, 32768);
    saved_path_.assign(buf, n < 32768 ? n : 0);
    saved_cwd_ = std::filesystem::current_path();
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"PATH", saved_path_.c_str());
    std::filesystem::current_path(saved_cwd_);
  }
  static void set_path(const std::string& value) {
    SetEnvironmentVariableW(L"PATH", platform::widen(value).c_str());
  }
  std::wstring saved_path_;
  std::filesystem::path saved_cwd_;
  TempDir dir;  // outlives TearDown, which leaves it as the current folder before removal
};

TEST_F(PathLookup, FirstFfmpegExeInPathOrder) {
  dir.write("a\\ffmpeg", "no extension: not a program");
  dir.mkdir("b\\ffmpeg.exe");  // a folder with the program's name
  std::string good = dir.write("工具 c\\ffmpeg.exe", "MZ");
  dir.write("d\\ffmpeg.exe", "MZ");
  // Empty entries, blanks around an entry, a quoted entry and a trailing backslash all occur
  // in real PATH values.
  set_path(dir.file("a") + ";;" + dir.file("b") + "\\ ; \"" + dir.file("工具 c") + "\";" +
           dir.file("d"));
  EXPECT_EQ(platform::find_on_path("ffmpeg"), std::optional<std::string>(good));
  EXPECT_EQ(platform::find_on_path("ffmpeg.exe"), std::optional<std::string>(good));

  set_path(dir.file("a") + ";" + dir.file("b"));
  EXPECT_FALSE(platform::find_on_path("ffmpeg").has_value());
  set_path("");
  EXPECT_FALSE(platform::find_on_path("ffmpeg").has_value());
}

TEST_F(PathLookup, CurrentFolderIsNotSearched) {
  dir.write("ffmpeg.exe", "MZ");
  std::filesystem::current_path(std::filesystem::path(platform::widen(dir.path())));
  set_path(dir.file("empty"));
  EXPECT_FALSE(platform::find_on_path("ffmpeg").has_value());
}

}  // namespace
}  // namespace lumivex
