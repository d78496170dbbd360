// Running a program as a child process: no shell, standard output and standard error
// captured in full, standard input the null device, no console window on Windows.
#pragma once

#include <memory>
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

// The children started on behalf of one piece of work (a conversion run, a trial). Ending
// the group ends its running children and refuses new starts in it, so that a stopped run
// leaves no FFmpeg working unseen; other groups, and later runs with groups of their own,
// are not touched. Thread-safe: a worker starts children while another thread ends them.
class ChildGroup {
 public:
  ChildGroup();
  ~ChildGroup();
  ChildGroup(const ChildGroup&) = delete;
  ChildGroup& operator=(const ChildGroup&) = delete;

  // Ends every running child of the group; from then on its runners start none. Each
  // runner waiting for an ended child returns a failed result. Idempotent.
  void end();
  bool ended() const;

  struct State;  // per platform, opaque elsewhere: the children's ids, under a lock

 private:
  friend class SystemProcessRunner;
  std::unique_ptr<State> state_;
};

// The real thing: posix_spawn with both pipes drained by poll(), or CreateProcessW with
// CREATE_NO_WINDOW and a reader thread per pipe. Its children belong to the given group
// (without one, to a group of the runner's own that nothing ends).
class SystemProcessRunner : public ProcessRunner {
 public:
  SystemProcessRunner();
  explicit SystemProcessRunner(std::shared_ptr<ChildGroup> group);
  ProcessResult run(const std::vector<std::string>& argv) override;

 private:
  std::shared_ptr<ChildGroup> group_;
};

// The process-creation flags every child gets: CREATE_NO_WINDOW on Windows, 0 elsewhere.
unsigned long creationflags();

}  // namespace lumivex::platform

namespace lumivex {
using platform::ChildGroup;
using platform::ProcessResult;
using platform::ProcessRunner;
using platform::SystemProcessRunner;
}  // namespace lumivex
