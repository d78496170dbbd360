// Running a program as a child process: no shell, standard output and standard error
// captured in full, standard input the null device, no console window on Windows.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

  // Receives standard output piece by piece while the child runs, on the calling thread,
  // cut anywhere (a piece may end inside a line).
  using OutputSink = std::function<void(std::string_view)>;
  // As run, also handing standard output to on_std_out as it arrives (standard error is
  // drained at the same time); the result still holds all of it. This default, for runners
  // that cannot stream, hands the whole output over once the child has ended.
  virtual ProcessResult run_streaming(const std::vector<std::string>& argv,
                                      const OutputSink& on_std_out) {
    ProcessResult result = run(argv);
    if (on_std_out && !result.std_out.empty()) on_std_out(result.std_out);
    return result;
  }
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
// Whether the terminal's interrupt key (Ctrl-C) reaches the children too. A program that
// answers it itself, letting its running children finish, keeps them apart: on POSIX they
// start in a process group of their own; on Windows CREATE_NO_WINDOW already gives each
// child a console of its own, so they are apart either way.
enum class TerminalKeys { shared, apart };

class SystemProcessRunner : public ProcessRunner {
 public:
  SystemProcessRunner();
  explicit SystemProcessRunner(std::shared_ptr<ChildGroup> group,
                               TerminalKeys keys = TerminalKeys::shared);
  ProcessResult run(const std::vector<std::string>& argv) override;
  ProcessResult run_streaming(const std::vector<std::string>& argv,
                              const OutputSink& on_std_out) override;

 private:
  std::shared_ptr<ChildGroup> group_;
  TerminalKeys keys_ = TerminalKeys::shared;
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
