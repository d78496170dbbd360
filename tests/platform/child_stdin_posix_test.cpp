// A child never shares our standard input: with a terminal there, FFmpeg would fight the
// shell for it; with an open pipe there, a child that reads it would wait for ever.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/process.h"

namespace lumivex {
namespace {

TEST(ChildStandardInput, IsTheNullDeviceEvenWhenOursStaysOpen) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const int saved_stdin = ::dup(STDIN_FILENO);
  ASSERT_GE(saved_stdin, 0);
  ASSERT_EQ(::dup2(fds[0], STDIN_FILENO), STDIN_FILENO);  // a pipe nobody ever writes to

  // Bounded by `timeout` so that a shared input fails the test instead of hanging it.
  SystemProcessRunner runner;
  ProcessResult result = runner.run({"timeout", "5", "sh", "-c", "cat; echo end"});

  ::dup2(saved_stdin, STDIN_FILENO);
  ::close(saved_stdin);
  ::close(fds[0]);
  ::close(fds[1]);

  ASSERT_TRUE(result.started());
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.std_out, "end\n");
}

}  // namespace
}  // namespace lumivex
