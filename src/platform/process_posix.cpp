#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <mutex>
#include <set>

#include "platform/process.h"

extern char** environ;

namespace lumivex::platform {

unsigned long creationflags() { return 0; }

namespace {

// Closes a descriptor once, on every path.
class Fd {
 public:
  Fd() = default;
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int* out() { return &fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

std::string system_message(int err) { return ::strerror(err); }

bool make_pipe(Fd& read_end, Fd& write_end) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  *read_end.out() = fds[0];
  *write_end.out() = fds[1];
  return true;
}

// Drains both pipes together: a child blocked writing one of them while we wait on the
// other would never finish. Standard output also goes to the sink as it arrives.
void drain(Fd& out_fd, Fd& err_fd, std::string& out, std::string& err,
           const ProcessRunner::OutputSink& on_std_out) {
  std::array<pollfd, 2> fds{{{out_fd.get(), POLLIN, 0}, {err_fd.get(), POLLIN, 0}}};
  std::string* sinks[2] = {&out, &err};
  int open = 2;
  char buf[65536];
  while (open > 0) {
    int n = ::poll(fds.data(), fds.size(), -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t got = ::read(fds[i].fd, buf, sizeof buf);
      if (got > 0) {
        sinks[i]->append(buf, static_cast<size_t>(got));
        if (i == 0 && on_std_out) on_std_out(std::string_view(buf, static_cast<size_t>(got)));
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        fds[i].fd = -1;  // end of stream; poll ignores negative descriptors
        --open;
      }
    }
  }
}

}  // namespace

// The children being waited for. A pid leaves the set before it is reaped, so a pid in the
// set always names our own child (running, or a zombie), never a reused number.
struct ChildGroup::State {
  mutable std::mutex mutex;
  std::set<pid_t> running;
  bool ending = false;
};

ChildGroup::ChildGroup() : state_(std::make_unique<State>()) {}
ChildGroup::~ChildGroup() = default;

void ChildGroup::end() {
  std::lock_guard lock(state_->mutex);
  state_->ending = true;
  for (pid_t pid : state_->running) ::kill(pid, SIGKILL);
}

bool ChildGroup::ended() const {
  std::lock_guard lock(state_->mutex);
  return state_->ending;
}

SystemProcessRunner::SystemProcessRunner() : group_(std::make_shared<ChildGroup>()) {}
SystemProcessRunner::SystemProcessRunner(std::shared_ptr<ChildGroup> group, TerminalKeys keys)
    : group_(group ? std::move(group) : std::make_shared<ChildGroup>()), keys_(keys) {}

namespace {

// Starts argv as a child with the write ends of the two pipes as its standard output and
// error, under the group's lock so that an ended group starts nothing. Returns 0 or the
// error number.
int spawn_child(const std::vector<std::string>& argv, const Fd& out_write, const Fd& err_write,
                TerminalKeys keys, ChildGroup::State& children, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input is the null device, never the parent's: FFmpeg watches a terminal on
  // its standard input for keys, and a program started in the background from a shell
  // would see its FFmpeg stopped by the terminal (SIGTTOU) and the run wait for ever.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // dup2 clears close-on-exec on the new descriptors.
  posix_spawn_file_actions_adddup2(&actions, out_write.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_write.get(), STDERR_FILENO);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // Descriptors opened elsewhere without close-on-exec (display connection, files) stay here.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The child starts with default signal handling, whatever this process changed.
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (keys == TerminalKeys::apart) {
    // A process group of its own: the terminal's Ctrl-C goes to this process alone.
    posix_spawnattr_setpgroup(&attr, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attr, flags);

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int rc = 0;
  {
    std::lock_guard lock(children.mutex);
    rc = children.ending ? ECANCELED
                         : ::posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    if (rc == 0) children.running.insert(pid);
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return rc;
}

// Waits for the child to end and reaps it; its exit status, 128 + the signal number for a
// child ended by a signal, -1 when the wait failed.
int wait_for_exit(pid_t pid, ChildGroup::State& children) {
  // Wait for the end without reaping, so that ChildGroup::end can never signal a pid that
  // has been handed to another process meanwhile.
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  {
    std::lock_guard lock(children.mutex);
    children.running.erase(pid);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

ProcessResult SystemProcessRunner::run(const std::vector<std::string>& argv) {
  return run_streaming(argv, {});
}

ProcessResult SystemProcessRunner::run_streaming(const std::vector<std::string>& argv,
                                                 const OutputSink& on_std_out) {
  ProcessResult result;
  if (argv.empty()) {
    result.start_error = system_message(EINVAL);
    return result;
  }
  Fd out_read, out_write, err_read, err_write;
  if (!make_pipe(out_read, out_write) || !make_pipe(err_read, err_write)) {
    result.start_error = system_message(errno);
    return result;
  }
  ChildGroup::State& children = *group_->state_;
  pid_t pid = -1;
  if (int rc = spawn_child(argv, out_write, err_write, keys_, children, pid); rc != 0) {
    result.start_error = system_message(rc);
    return result;
  }
  // Only the child may hold the write ends, or the reads below never see the end.
  out_write.reset();
  err_write.reset();
  drain(out_read, err_read, result.std_out, result.std_err, on_std_out);
  result.exit_code = wait_for_exit(pid, children);
  return result;
}

}  // namespace lumivex::platform
