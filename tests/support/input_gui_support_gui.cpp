/*
 * Helpers shared by the input-list and output-field window tests, built on AppHarness. They read
 * the list box and log panel back through the Tcl interpreter, and replay a tkdnd drop by
 * rewriting the widget's own <<Drop>> binding. They detect settings saves by deleting the settings
 * file after each check, and run outside programs to their end. start_input_app chains them: it
 * builds the harness, pumps events, then clears any settings file written so far, so later checks
 * see only saves the test caused.
 */
#include "support/input_gui_support.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "platform/fs_path.h"

// Handed to posix_spawnp so the child inherits the test's environment.
extern char** environ;

namespace lumivex::testing {

void ensure_input_widgets(AppHarness& h) {
  // ADD_FAILURE records the failure but does not stop the test, so the pump still runs.
  if (!h.app->window) ADD_FAILURE() << "the application has no window";
  h.tk.pump();
}

std::vector<std::string> list_lines(AppHarness& h) {
  auto& in = h.tk.interp();
  return in.split_list(in.call({h.app->window->file_list, "get", "0", "end"}));
}

std::vector<std::string> log_lines(AppHarness& h) {
  // end-1c leaves out the newline Tk keeps after the last character, and the split below adds no
  // empty entry for a final newline: "a\nb\n" gives {"a","b"}, while "a\n\nb" gives {"a","","b"}.
  std::string text = h.tk.interp().call({h.app->window->log_text, "get", "1.0", "end-1c"});
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void simulate_drop(AppHarness& h, const tk::Widget& widget, const std::vector<std::string>& paths) {
  auto& in = h.tk.interp();
  std::string binding = in.call({"bind", widget, "<<Drop>>"});
  // tkdnd maps %D to [list $files] and evaluates the binding at global level.
  tk::TclObj files = tk::TclObj::list(paths);
  // The extra one-element list around `files` makes the %D word, once substituted, parse back to
  // exactly the list of paths, spaces included.
  tk::TclObj mapping = tk::TclObj::list(std::vector<tk::TclObj>{
      tk::TclObj("%D"), tk::TclObj::list(std::vector<tk::TclObj>{files}), tk::TclObj("%W"),
      tk::TclObj(widget.path())});
  std::string script = in.call({"string", "map", mapping, binding});
  // uplevel #0 evaluates at global level, as tkdnd does, so the binding's variables resolve as
  // globals.
  in.call({"uplevel", "#0", script});
}

bool saved_since_last_check(AppHarness& h) {
  std::error_code ec;
  // The error_code overloads keep a missing file from throwing; removing a missing file does
  // nothing.
  bool saved = std::filesystem::exists(platform::fs_path(h.settings_file), ec);
  std::filesystem::remove(platform::fs_path(h.settings_file), ec);
  return saved;
}

int run_program(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  // Retries until waitpid reports the child.
  while (waitpid(pid, &status, 0) < 0) {
  }
  // A child ended by a signal also gives -1, the same as one that never started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::unique_ptr<AppHarness> start_input_app(bool dnd) {
  AppHarness::Options options;
  options.dnd_available = dnd;
  auto h = std::make_unique<AppHarness>(options);
  if (h->app) {
    ensure_input_widgets(*h);
    saved_since_last_check(*h);
  }
  return h;
}

}  // namespace lumivex::testing
