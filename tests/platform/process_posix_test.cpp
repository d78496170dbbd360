// The real child-process runner: arguments arrive verbatim without a shell, both streams
// are captured in full, exit status and start failures are reported.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "platform/process.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

std::string script(const testing::TempDir& dir, const std::string& name, const std::string& body) {
  std::string path = dir.write(name, "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), 0755);
  return path;
}

TEST(SystemProcessRunner, ArgumentsArriveVerbatim) {
  testing::TempDir dir;
  // One argument per line on stdout, each framed so that empty ones show.
  std::string echo = script(dir, "echo args", "for a in \"$@\"; do printf '<%s>\\n' \"$a\"; done\n");
  const std::vector<std::string> args = {
      "a b", "", "[x] {y}", "$HOME", "\"q\" 'r'", ";rm -rf /", "`id`", "视频 片段😀.mp4",
      "back\\slash\\", "*", "tab\there", "line\nbreak"};
  std::vector<std::string> argv = {echo};
  argv.insert(argv.end(), args.begin(), args.end());
  SystemProcessRunner runner;
  ProcessResult r = runner.run(argv);
  ASSERT_TRUE(r.started()) << *r.start_error;
  EXPECT_EQ(r.exit_code, 0);
  std::string expected;
  for (const auto& a : args) expected += "<" + a + ">\n";
  EXPECT_EQ(r.std_out, expected);
  EXPECT_EQ(r.std_err, "");
}

TEST(SystemProcessRunner, LargeInterleavedOutputOnBothStreamsWithoutDeadlock) {
  testing::TempDir dir;
  // 2 MiB to each stream, alternating in 64 KiB pieces, then a failure status.
  std::string noisy = script(dir, "noisy",
                             "i=0; while [ $i -lt 32 ]; do\n"
                             "  head -c 65536 /dev/zero | tr '\\0' o\n"
                             "  head -c 65536 /dev/zero | tr '\\0' e >&2\n"
                             "  i=$((i+1)); done\nexit 3\n");
  SystemProcessRunner runner;
  ProcessResult r = runner.run({noisy});
  ASSERT_TRUE(r.started());
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_FALSE(r.succeeded());
  EXPECT_EQ(r.std_out, std::string(2u << 20, 'o'));
  EXPECT_EQ(r.std_err, std::string(2u << 20, 'e'));
}

// The child waits, after its first line, until the sink has seen that line: it can finish
// only when its output arrives while it runs. A mebibyte on standard error meanwhile must
// not block it.
TEST(SystemProcessRunner, StreamingHandsOutputOverWhileTheChildRuns) {
  testing::TempDir dir;
  const std::string gate = dir.file("gate");
  std::string child = script(dir, "progress",
                             "printf 'frame=1\nprogress=continue\n'\n"
                             "head -c 1048576 /dev/zero | tr '\\0' e >&2\n"
                             "i=0; while [ ! -e \"$1\" ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n"
                             "[ -e \"$1\" ] && printf 'frame=2\nprogress=end\n' || printf 'late\n'\n"
                             "exit 4\n");
  SystemProcessRunner runner;
  std::string seen;
  bool on_this_thread = true;
  const auto caller = std::this_thread::get_id();
  ProcessResult r = runner.run_streaming({child, gate}, [&](std::string_view piece) {
    on_this_thread = on_this_thread && std::this_thread::get_id() == caller;
    seen += piece;
    if (seen.find("progress=continue\n") != std::string::npos) std::ofstream(gate) << "open";
  });
  ASSERT_TRUE(r.started());
  EXPECT_EQ(r.exit_code, 4);
  EXPECT_EQ(seen, "frame=1\nprogress=continue\nframe=2\nprogress=end\n");
  EXPECT_EQ(r.std_out, seen);
  EXPECT_EQ(r.std_err, std::string(1u << 20, 'e'));
  EXPECT_TRUE(on_this_thread);
  // Without a sink it is run as before.
  EXPECT_EQ(runner.run_streaming({"/bin/echo", "x"}, {}).std_out, "x\n");
}

TEST(SystemProcessRunner, StatusesAndStartFailures) {
  testing::TempDir dir;
  SystemProcessRunner runner;
  struct Case {
    std::string body;
    int exit_code;
  };
  const std::vector<Case> cases = {{"exit 0\n", 0}, {"exit 1\n", 1}, {"exit 255\n", 255},
                                   {"kill -TERM $$\n", 128 + 15}};
  for (size_t i = 0; i < cases.size(); ++i) {
    ProcessResult r = runner.run({script(dir, "s" + std::to_string(i), cases[i].body)});
    ASSERT_TRUE(r.started());
    EXPECT_EQ(r.exit_code, cases[i].exit_code) << cases[i].body;
    EXPECT_EQ(r.succeeded(), cases[i].exit_code == 0);
  }
  ProcessResult missing = runner.run({dir.file("no such program")});
  ASSERT_FALSE(missing.started());
  EXPECT_FALSE(missing.succeeded());
  EXPECT_FALSE(missing.start_error->empty());
  std::string not_executable = dir.write("plain", "exit 0\n");
  EXPECT_FALSE(runner.run({not_executable}).started());
  EXPECT_FALSE(runner.run({dir.path()}).started());  // a folder
}

TEST(SystemProcessRunner, ChildGetsNoOtherDescriptorsAndShellIsNotInvolved) {
  testing::TempDir dir;
  // The shell lists its own open descriptors: a file this process opened without
  // close-on-exec must not be among them.
  std::string fds = script(dir, "fds", "ls /proc/$$/fd | tr '\\n' ' '\n");
  FILE* leak = std::fopen(dir.write("leak", "x").c_str(), "r");
  ASSERT_NE(leak, nullptr);
  std::string leaked = " " + std::to_string(fileno(leak)) + " ";
  SystemProcessRunner runner;
  ProcessResult r = runner.run({fds});
  std::fclose(leak);
  ASSERT_TRUE(r.succeeded());
  std::string listed = " " + r.std_out;
  for (const char* std_fd : {" 0 ", " 1 ", " 2 "}) EXPECT_NE(listed.find(std_fd), std::string::npos) << listed;
  EXPECT_EQ(listed.find(leaked), std::string::npos) << listed << " holds" << leaked;
  // A word that a shell would split or expand reaches the program as one name.
  EXPECT_FALSE(runner.run({"true; false"}).started());
}

TEST(ChildGroup, EndingAGroupEndsItsRunningChildAndRefusesNewOnesButNoOtherGroup) {
  testing::TempDir dir;
  const std::string marker = dir.path() + "/started";
  // Says it has started, then works far longer than the test waits.
  std::string slow = script(dir, "slow", "touch \"$1\"\nexec sleep 60\n");
  auto run_group = std::make_shared<ChildGroup>();
  auto other_group = std::make_shared<ChildGroup>();
  SystemProcessRunner run_runner(run_group), other_runner(other_group);

  auto ended = std::async(std::launch::async, [&] { return run_runner.run({slow, marker}); });
  while (!std::filesystem::exists(marker) &&
         ended.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
  }
  run_group->end();
  ProcessResult r = ended.get();  // returns long before the child's minute is up
  ASSERT_TRUE(r.started());
  EXPECT_EQ(r.exit_code, 128 + 9);
  EXPECT_TRUE(run_group->ended());

  EXPECT_FALSE(run_runner.run({"/bin/echo", "again"}).started()) << "no new child once ended";
  EXPECT_FALSE(other_group->ended());
  ProcessResult other = other_runner.run({"/bin/echo", "still here"});
  EXPECT_TRUE(other.succeeded());
  EXPECT_EQ(other.std_out, "still here\n");
  // A fresh group, as the next run has, starts children again.
  EXPECT_TRUE(SystemProcessRunner(std::make_shared<ChildGroup>()).run({"/bin/true"}).succeeded());
}

}  // namespace
}  // namespace lumivex
