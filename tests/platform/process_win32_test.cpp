// The real child-process runner on Windows, against a stand-in ffmpeg.exe (built with the
// tests) placed in a folder whose name has blanks and CJK, as a user's folder might.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/executable.h"
#include "platform/fs_path.h"
#include "platform/process.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

namespace fs = std::filesystem;

std::string install_stand_in(const testing::TempDir& dir) {
  std::string folder = dir.mkdir("程序 目录 (x86)\\ffmpeg\\bin");
  fs::path exe = platform::fs_path(folder) / "ffmpeg.exe";
  fs::path built = platform::fs_path(*platform::executable_path()).parent_path();
  fs::copy_file(built / "stand_in_ffmpeg.exe", exe);
  return platform::utf8_of(exe);
}

TEST(SystemProcessRunnerWindows, ArgumentsArriveIntact) {
  testing::TempDir dir;
  std::string ffmpeg = install_stand_in(dir);
  const std::vector<std::string> args = {
      "-i",
      "D:\\视频 素材\\my clip [1] {x} $y.mp4",
      "",
      "a b",
      "x\"y",
      "\"already quoted\"",
      "C:\\trailing\\",
      "C:\\trailing space\\",
      "\\\\server\\share\\a b\\\\",
      "\\\"",
      "tab\there",
      "fps=8,scale=480:-1:flags=lanczos[x];[x][1:v]paletteuse",
      "😀 表情.gif",
      "%PATH% ^& | < >",
  };
  std::vector<std::string> argv = {ffmpeg};
  argv.insert(argv.end(), args.begin(), args.end());
  ProcessResult r = SystemProcessRunner().run(argv);
  ASSERT_TRUE(r.started()) << *r.start_error;
  EXPECT_EQ(r.exit_code, 0);
  std::string listed;
  for (const auto& a : args) listed += "<" + a + ">\n";
  EXPECT_EQ(r.std_out, "crt\n" + listed + "shell\n" + listed);
  EXPECT_EQ(r.std_err, "");
}

TEST(SystemProcessRunnerWindows, ExitStatusesAndLargeOutputOnBothStreams) {
  testing::TempDir dir;
  std::string ffmpeg = install_stand_in(dir);
  SystemProcessRunner runner;
  for (int code : {0, 1, 255, 70000}) {  // Windows exit statuses are 32 bits wide
    ProcessResult r = runner.run({ffmpeg, "exit", std::to_string(code)});
    ASSERT_TRUE(r.started()) << *r.start_error;
    EXPECT_EQ(r.exit_code, code);
    EXPECT_EQ(r.succeeded(), code == 0);
  }
  ProcessResult noisy = runner.run({ffmpeg, "noise"});
  ASSERT_TRUE(noisy.started());
  EXPECT_EQ(noisy.exit_code, 3);
  EXPECT_EQ(noisy.std_out, std::string(2u << 20, 'o'));
  EXPECT_EQ(noisy.std_err, std::string(2u << 20, 'e'));
}

// The program is a GUI program without a console of its own; a console program it starts
// would open a console window unless told not to.
TEST(SystemProcessRunnerWindows, ChildHasNoConsoleWindow) {
  testing::TempDir dir;
  std::string ffmpeg = install_stand_in(dir);
  FreeConsole();
  ProcessResult r = SystemProcessRunner().run({ffmpeg, "console"});
  AttachConsole(ATTACH_PARENT_PROCESS);
  ASSERT_TRUE(r.started()) << *r.start_error;
  EXPECT_EQ(r.std_out, "none\n");
}

TEST(SystemProcessRunnerWindows, StartFailuresAreReportedWithTheSystemsText) {
  testing::TempDir dir;
  std::string not_a_program = dir.write("视频 说明.txt", "not a program\r\n");
  for (const std::string& path :
       {dir.file("no such\\ffmpeg.exe"), not_a_program, dir.path()}) {
    ProcessResult r = SystemProcessRunner().run({path, "-version"});
    ASSERT_FALSE(r.started()) << path;
    EXPECT_FALSE(r.start_error->empty()) << path;
    EXPECT_FALSE(r.succeeded());
  }
}

}  // namespace
}  // namespace lumivex
