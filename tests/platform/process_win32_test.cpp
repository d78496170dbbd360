// The real child-process runner on Windows, against a stand-in ffmpeg.exe (built with the
// tests) placed in a folder whose name has blanks and CJK, as a user's folder might.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <thread>

#include "platform/executable.h"
#include "platform/fs_path.h"
#include "platform/process.h"
#include "platform/wide.h"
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

// The stand-in waits, after its first block, until the sink has seen it: it can finish only
// when its output arrives while it runs. A mebibyte on standard error meanwhile must not
// block it, and no console window opens.
TEST(SystemProcessRunnerWindows, StreamingHandsOutputOverWhileTheChildRuns) {
  testing::TempDir dir;
  std::string ffmpeg = install_stand_in(dir);
  const std::string gate = dir.file("门");
  SystemProcessRunner runner;
  std::string seen;
  bool on_this_thread = true;
  const DWORD caller = GetCurrentThreadId();
  ProcessResult r = runner.run_streaming({ffmpeg, "progress", gate}, [&](std::string_view piece) {
    on_this_thread = on_this_thread && GetCurrentThreadId() == caller;
    seen += piece;
    if (seen.find("progress=continue\n") != std::string::npos)
      CloseHandle(CreateFileW(platform::widen(gate).c_str(), GENERIC_WRITE, 0, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  });
  ASSERT_TRUE(r.started()) << *r.start_error;
  EXPECT_EQ(r.exit_code, 4);
  EXPECT_EQ(seen, "frame=1\nprogress=continue\nframe=2\nprogress=end\n");
  EXPECT_EQ(r.std_out, seen);
  EXPECT_EQ(r.std_err, std::string(1u << 20, 'e'));
  EXPECT_TRUE(on_this_thread);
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

// The process id the stand-in wrote into `file` once it started its own child; 0 when the
// file did not appear within a minute (a bound against hanging, not a check of speed).
DWORD started_grandchild(const std::string& file) {
  for (int i = 0; i < 6000; ++i) {
    std::ifstream in(platform::fs_path(file));
    DWORD pid = 0;
    if (in >> pid) return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

// A process we may wait for, and end should the test fail, so that nothing outlives it.
class Watched {
 public:
  explicit Watched(DWORD pid) : h_(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid)) {}
  ~Watched() {
    if (!h_) return;
    TerminateProcess(h_, 1);
    CloseHandle(h_);
  }
  bool opened() const { return h_ != nullptr; }
  // Whether it ends within a minute, again only a bound against hanging.
  bool ends() const { return WaitForSingleObject(h_, 60000) == WAIT_OBJECT_0; }

 private:
  HANDLE h_;
};

// An ffmpeg.exe that is a launcher starts the real program as its own child. Ending the run
// must end both, though the second one holds none of our pipes.
TEST(SystemProcessRunnerWindows, EndingTheGroupEndsTheChildAndWhatItStarted) {
  testing::TempDir dir;
  std::string ffmpeg = install_stand_in(dir);
  const std::string pid_file = dir.file("子进程.pid");
  auto group = std::make_shared<ChildGroup>();
  SystemProcessRunner runner(group);
  auto run = std::async(std::launch::async, [&] { return runner.run({ffmpeg, "launch", pid_file}); });
  const DWORD pid = started_grandchild(pid_file);
  ASSERT_NE(pid, 0u) << "the stand-in started no child";
  Watched grandchild(pid);
  ASSERT_TRUE(grandchild.opened());

  group->end();
  ProcessResult r = run.get();
  EXPECT_FALSE(r.succeeded());
  EXPECT_TRUE(grandchild.ends());
  EXPECT_TRUE(group->ended());
}

// A launcher that ends at once and leaves its child running: the run is over, and so is the
// child, since nothing may go on working unseen.
TEST(SystemProcessRunnerWindows, WhatAFinishedChildLeftRunningIsEnded) {
  testing::TempDir dir;
  std::string ffmpeg = install_stand_in(dir);
  const std::string pid_file = dir.file("child.pid");
  ProcessResult r = SystemProcessRunner().run({ffmpeg, "detach", pid_file});
  ASSERT_TRUE(r.started()) << *r.start_error;
  EXPECT_EQ(r.exit_code, 0);
  const DWORD pid = started_grandchild(pid_file);
  ASSERT_NE(pid, 0u);
  Watched grandchild(pid);
  // Already gone (then it cannot be opened) or ending.
  if (grandchild.opened()) EXPECT_TRUE(grandchild.ends());
}

// Every path a child gets is absolute; its current folder is not one of the user's folders,
// which it would keep in use, and is short enough for any program.
TEST(SystemProcessRunnerWindows, ChildStartsInAShortFolderOfItsOwn) {
  testing::TempDir dir;
  std::string ffmpeg = install_stand_in(dir);
  const std::string here = dir.mkdir("当前 目录");
  const fs::path before = fs::current_path();
  fs::current_path(platform::fs_path(here));
  ProcessResult r = SystemProcessRunner().run({ffmpeg, "folder"});
  fs::current_path(before);
  ASSERT_TRUE(r.started()) << *r.start_error;
  ASSERT_FALSE(r.std_out.empty());
  const std::string folder = r.std_out.substr(0, r.std_out.size() - 1);
  EXPECT_NE(platform::fs_path(folder), platform::fs_path(here));
  EXPECT_LT(platform::fs_path(folder).wstring().size(), static_cast<size_t>(MAX_PATH));
  EXPECT_TRUE(platform::is_directory(folder)) << folder;
}

}  // namespace
}  // namespace lumivex
