// The terminal program where only POSIX can show it: Ctrl-C once and twice against a slow
// fake FFmpeg, path lists from a pipeline with -0, two programs writing into one folder, and
// GNU parallel over a folder giving what one run gives.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "cli/cli_process.h"
#include "convert/media.h"
#include "platform/fs_path.h"
#include "support/fake_ffmpeg_answers.h"
#include "support/temp_dir.h"

extern char** environ;

namespace lumivex {
namespace {

namespace fs = std::filesystem;
using testing::run_cli_in_shell;
using testing::TempDir;
using testing::files_below;

// Makes a tiny video at `path`, its folder first.
void video_at(const std::string& path) {
  std::filesystem::create_directories(platform::fs_path(path).parent_path());
  testing::make_video(path, "160x120", 1.0, false);
}

// A fake FFmpeg that marks each conversion it starts in $LUMIVEX_TEST_MARKS and then waits
// until a file "release" appears there; then it writes its output and a progress block.
std::string slow_ffmpeg(const TempDir& tmp) {
  std::string path = tmp.write("slow-ffmpeg", "#!/bin/sh\n" + testing::fake_ffmpeg_answers() +
      "for a; do out=$a; done\n"
      "mkdir \"$LUMIVEX_TEST_MARKS/started.$$\"\n"
      "while [ ! -e \"$LUMIVEX_TEST_MARKS/release\" ]; do sleep 0.05; done\n"
      "printf 'whole' > \"$out\"\n"
      "printf 'frame=1\\nout_time_us=1000000\\nprogress=end\\n'\n");
  fs::permissions(platform::fs_path(path), fs::perms::owner_all);
  return path;
}

// lumivex-cli started in a process group of its own, as a shell starts a foreground job,
// with standard output and error in files.
struct RunningCli {
  pid_t pid = -1;
  std::string out_file, err_file;

  RunningCli(const TempDir& tmp, const std::vector<std::string>& args) {
    out_file = tmp.file("stdout");
    err_file = tmp.file("stderr");
    std::vector<std::string> argv{testing::cli_path()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    std::string marks = "LUMIVEX_TEST_MARKS=" + tmp.file("marks");
    std::vector<char*> env{marks.data()};
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    EXPECT_EQ(posix_spawn(&pid, raw[0], &actions, &attr, raw.data(), env.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }

  // Ctrl-C as a terminal sends it: to the whole foreground group.
  void interrupt() const { ::kill(-pid, SIGINT); }

  int wait() {
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  ~RunningCli() {
    if (pid > 0) {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

// Waits for `condition`, with a bound far beyond any busy machine so that a fault fails
// the test instead of hanging it.
bool eventually(const std::function<bool()>& condition) {
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

int started(const TempDir& tmp) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(platform::fs_path(tmp.file("marks"))))
    n += e.path().filename().string().rfind("started.", 0) == 0;
  return n;
}

TEST(CliInterrupt, FirstCtrlCFinishesTheRunningVideosAndStartsNoNewOne) {
  TempDir tmp;
  tmp.mkdir("marks");
  std::vector<std::string> args{"-f", "mp4", "-j", "2", "--ffmpeg", slow_ffmpeg(tmp), "-o",
                                tmp.file("out")};
  for (const char* name : {"a.mp4", "b.mp4", "c.mp4"}) args.push_back(tmp.write(name, "v"));
  RunningCli cli(tmp, args);
  ASSERT_TRUE(eventually([&] { return started(tmp) == 2; }));
  cli.interrupt();
  ASSERT_TRUE(eventually([&] { return testing::read_file(cli.err_file).find("[停止]") != std::string::npos; }));
  tmp.write("marks/release", "");
  EXPECT_EQ(cli.wait(), 130);
  EXPECT_EQ(started(tmp), 2);
  EXPECT_EQ(files_below(tmp.file("out")),
            (std::map<std::string, std::string>{{"a_w480_fps8_d3_mp4.mp4", "whole"},
                                                {"b_w480_fps8_d3_mp4.mp4", "whole"}}));
  std::string out = testing::read_file(cli.out_file);
  EXPECT_NE(out.find("已停止：已处理 2/3，成功 2\n"), std::string::npos) << out;
}

TEST(CliInterrupt, SecondCtrlCEndsFfmpegAndLeavesNoUnfinishedOutput) {
  for (const char* form : {"mp4", "live"}) {
    TempDir tmp;
    tmp.mkdir("marks");
    std::vector<std::string> args{"--json", "-f", form, "-j", "2", "--ffmpeg", slow_ffmpeg(tmp),
                                  "-o", tmp.file("out")};
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4"}) args.push_back(tmp.write(name, "v"));
    RunningCli cli(tmp, args);
    ASSERT_TRUE(eventually([&] { return started(tmp) == 2; })) << form;
    cli.interrupt();
    ASSERT_TRUE(eventually([&] { return testing::read_file(cli.err_file).find("[停止]") != std::string::npos; }));
    cli.interrupt();
    EXPECT_EQ(cli.wait(), 130) << form;
    // Nothing half-made under a final name, no private work folder, no package folder.
    EXPECT_EQ(testing::folder_entries(tmp.file("out")), std::vector<std::string>{}) << form;
    std::string out = testing::read_file(cli.out_file);
    EXPECT_NE(out.find(R"("event":"summary")"), std::string::npos) << out;
    EXPECT_NE(out.find(R"("interrupted":true)"), std::string::npos) << out;
    EXPECT_NE(out.find(R"("exit_code":130)"), std::string::npos) << out;
  }
}

TEST(CliPipeline, PathListsWithNulSeparatorsFromFind) {
  TempDir tmp;
  // A name with a line break is why -0 exists; a leading "-" needs no "--" in a list.
  for (const char* name : {"in/line\nbreak.mp4", "in/-lead.mp4", "in/sub/片段 [1].mp4"})
    video_at(tmp.file(name));
  auto r = run_cli_in_shell(
      "cd \"$1\" && find . -name '*.mp4' -print0 | \"$0\" -0 -q -f webp -p tiny -o \"$2\" -",
      {tmp.file("in"), tmp.file("out")});
  ASSERT_EQ(r.exit_code, 0) << r.std_err;
  EXPECT_EQ(testing::folder_entries(tmp.file("out")),
            (std::vector<std::string>{"-lead_w256_fps6_d2_webp.webp", "line break_w256_fps6_d2_webp.webp",
                                      "片段 [1]_w256_fps6_d2_webp.webp"}));
  // One a line, read from standard input too.
  auto lines = run_cli_in_shell("printf '%s\\n' \"$1\" | \"$0\" -q -f webp -p tiny -o \"$2\" -",
                                {tmp.file("in/-lead.mp4"), tmp.file("out2")});
  ASSERT_EQ(lines.exit_code, 0) << lines.std_err;
  EXPECT_EQ(testing::folder_entries(tmp.file("out2")),
            std::vector<std::string>{"-lead_w256_fps6_d2_webp.webp"});
}

TEST(CliPipeline, TwoProgramsWritingIntoOneFolderNeverTakeTheSameName) {
  TempDir tmp;
  testing::make_video(tmp.file("clip.mp4"), "160x120", 1.0, false);
  auto r = run_cli_in_shell(
      "\"$0\" -q -f mp4 -p tiny -o \"$2\" \"$1\" & \"$0\" -q -f mp4 -p tiny -o \"$2\" \"$1\" & "
      "wait %1 && wait %2",
      {tmp.file("clip.mp4"), tmp.file("out")});
  ASSERT_EQ(r.exit_code, 0) << r.std_err;
  auto files = files_below(tmp.file("out"));
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files.begin()->first, "clip_w256_fps6_d2_mp4.mp4");
  EXPECT_EQ(std::next(files.begin())->first, "clip_w256_fps6_d2_mp4_001.mp4");
  EXPECT_EQ(files.begin()->second, std::next(files.begin())->second);
}

TEST(CliPipeline, GnuParallelOverAFolderGivesWhatOneRunGives) {
  TempDir tmp;
  for (const char* name : {"a.mp4", "b [2].mov", "片段 $x.mp4", "sub/d e.mp4"})
    video_at(tmp.file(std::string("in/") + name));
  auto one = run_cli_in_shell("\"$0\" -q -f gif -p tiny -o \"$2\" \"$1\"",
                              {tmp.file("in"), tmp.file("one")});
  ASSERT_EQ(one.exit_code, 0) << one.std_err;
  // One video per call, two calls at a time, each with one job.
  auto spread = run_cli_in_shell(
      "find \"$1\" -type f -print0 | parallel --will-cite -0 -q -j 2 \"$0\" -q -j 1 -f gif -p tiny "
      "-o \"$2\" {}",
      {tmp.file("in"), tmp.file("spread")});
  ASSERT_EQ(spread.exit_code, 0) << spread.std_err;
  auto a = files_below(tmp.file("one"));
  auto b = files_below(tmp.file("spread"));
  EXPECT_EQ(a.size(), 4u);
  EXPECT_TRUE(a == b);
  for (const auto& [name, bytes] : b) EXPECT_TRUE(a.count(name)) << name;
}

}  // namespace
}  // namespace lumivex
