// Pieces the window benchmarks share.
#pragma once

#include <stdlib.h>
#include <tcl.h>
#include <tk.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ui/desktop.h"

namespace lumivex::bench {

using Clock = std::chrono::steady_clock;

inline double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// A desktop that asks nothing and opens nothing; a message box goes to standard error, since
// a benchmark that meets one is measuring the wrong thing.
class QuietDesktop : public Desktop {
 public:
  void show_message(BoxKind, const std::string& title, const std::string& text) override {
    std::fprintf(stderr, "box %s: %s\n", title.c_str(), text.c_str());
  }
  std::vector<std::string> ask_open_files(const std::string&,
                                          const std::vector<FileFilter>&) override {
    return {};
  }
  std::optional<std::string> ask_directory(const std::string&) override { return std::nullopt; }
  std::optional<std::string> open_folder(const std::string&) override { return std::nullopt; }
};

// Tcl and Tk on the display, for a benchmark's window; nullptr, after a line on standard
// error, when there is no display.
inline Tcl_Interp* start_tk(const char* argv0) {
  Tcl_FindExecutable(argv0);
  Tcl_Interp* raw = Tcl_CreateInterp();
  if (Tcl_Init(raw) != TCL_OK || Tk_Init(raw) != TCL_OK) {
    std::fprintf(stderr, "no display: %s\n", Tcl_GetStringResult(raw));
    return nullptr;
  }
  return raw;
}

// A new folder /tmp/lumivex-NAME-XXXXXX; empty when it cannot be made.
inline std::string make_temp_dir(const std::string& name) {
  std::string path = "/tmp/lumivex-" + name + "-XXXXXX";
  return mkdtemp(path.data()) ? path : std::string();
}

}  // namespace lumivex::bench
