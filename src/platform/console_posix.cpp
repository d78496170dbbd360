/*
 * POSIX side of the console calls: each one works on the raw descriptor of standard output or
 * standard error, chosen by fd_of, with no stdio buffering in between. Writing and reading loop
 * over partial transfers and retry a call that a signal cut short.
 */
#include "platform/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace lumivex::platform {

namespace {
int fd_of(StdStream stream) { return stream == StdStream::out ? STDOUT_FILENO : STDERR_FILENO; }
}  // namespace

std::vector<std::string> program_arguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

bool is_terminal(StdStream stream) { return ::isatty(fd_of(stream)) == 1; }

bool enable_redraw(StdStream stream) {
  if (!is_terminal(stream)) return false;
  // An unset or empty TERM counts as unable to redraw, the same as "dumb".
  const char* term = std::getenv("TERM");
  return term && *term && std::strcmp(term, "dumb") != 0;
}

int terminal_columns(StdStream stream) {
  winsize size{};
  if (::ioctl(fd_of(stream), TIOCGWINSZ, &size) != 0) return 0;
  // ws_col can itself be 0 when the terminal reports no size, which matches the 0 for unknown.
  return size.ws_col;
}

void write_text(StdStream stream, std::string_view text) {
  const int fd = fd_of(stream);
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a closed pipe or a full disk: the output is lost, the run goes on
    text.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace lumivex::platform

namespace lumivex::platform {

std::string read_standard_input() {
  std::string data;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return data;
    data.append(buf, static_cast<size_t>(n));
  }
}

// With SIGPIPE ignored, a write to a closed pipe fails with EPIPE, so write_text returns and the
// run goes on.
void prepare_console() { ::signal(SIGPIPE, SIG_IGN); }

}  // namespace lumivex::platform
