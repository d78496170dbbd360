// Running a program as a child process: no shell, standard output and standard error
// captured in full, standard input the null device, no console window on Windows.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumivex::platform {

struct ProcessResult {
  // The system's message when the program could not be started; the other fields are then
  // meaningless.
  std::optional<std::string> start_error;
  // The exit status. A child ended by a signal (POSIX) reports 128 + the signal number.
  int exit_code = -1;
  std::string std_out;
  std::string std_err;

  bool started() const { return !start_error.has_value(); }
  bool succeeded() const { return started() && exit_code == 0; }
};

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Runs argv[0] with the whole vector as its arguments and waits for it to end (no time
  // limit). argv must not be empty.
  virtual ProcessResult run(const std::vector<std::string>& argv) = 0;
};

// The real thing: posix_spawn with both pipes drained by poll(), or CreateProcessW with
// CREATE_NO_WINDOW and a reader thread per pipe.
class SystemProcessRunner : public ProcessRunner {
 public:
  ProcessResult run(const std::vector<std::string>& argv) override;
};

// The process-creation flags every child gets: CREATE_NO_WINDOW on Windows, 0 elsewhere.
unsigned long creationflags();

// For the program's exit: ends every child that a SystemProcessRunner is waiting for, and
// from then on refuses to start new ones, so that no FFmpeg goes on working unseen after
// the window has gone. Each runner waiting for an ended child returns a failed result.
void end_child_processes();

}  // namespace lumivex::platform

namespace lumivex {
using platform::ProcessResult;
using platform::ProcessRunner;
using platform::SystemProcessRunner;
}  // namespace lumivex
