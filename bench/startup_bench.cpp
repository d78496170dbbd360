// Start-up to the first idle window, as a user sees it: process start, interpreter and Tk,
// the drag-and-drop probe, the application object with its whole window, until the window
// is visible and every pending event has run. Each sample is a fresh process, timed from
// before it is started to the line it prints once idle.
//
// Compared with:
//   bare  - this program building only an empty Tk window of the same size
//   wish  - the `wish` shell building a window of the same size the same way, empty and
//           with one Chinese label (what any window with Chinese text pays for its fonts)
//
//   startup_bench                    median of 9 samples of each, peak memory, the ratios
//   startup_bench sample app|bare    one sample (prints "ready" once idle)
#include <sys/resource.h>
#include <sys/wait.h>
#include <tcl.h>
#include <tk.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/ffmpeg_search.h"
#include "platform/fs_path.h"
#include "ui/dnd.h"
#include "ui/tk_desktop.h"

namespace {

using Clock = std::chrono::steady_clock;

int sample(const char* argv0, bool full) {
  Tcl_FindExecutable(argv0);
  Tcl_Interp* raw = Tcl_CreateInterp();
  if (Tcl_Init(raw) != TCL_OK || Tk_Init(raw) != TCL_OK) {
    std::fprintf(stderr, "no display: %s\n", Tcl_GetStringResult(raw));
    return 2;
  }
  lumivex::tk::Interp interp(raw);
  if (full) {
    char dir[] = "/tmp/lumivex-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    lumivex::AppEnvironment env;
    env.dnd_available = lumivex::load_tkdnd(interp);
    env.settings_file = std::string(dir) + "/lumivex_settings.json";
    env.find_ffmpeg = lumivex::find_ffmpeg_executable;
    static lumivex::TkDesktop desktop(interp);
    env.desktop = &desktop;
    new lumivex::GifConverterApp(interp, std::move(env));
  } else {
    interp.call({"wm", "title", ".", "bare"});
    interp.call({"wm", "geometry", ".", "1060x740"});
  }
  interp.call({"tkwait", "visibility", "."});
  interp.call({"update"});
  std::puts("ready");
  std::fflush(stdout);
  std::quick_exit(0);
}

// The same steps for `wish`: a window of the same size, visible, then idle.
const char* kWishScript =
    "wm title . bare\n"
    "wm geometry . 1060x740\n"
    "tkwait visibility .\n"
    "update\n"
    "puts ready\n"
    "flush stdout\n"
    "exit\n";

// The floor for any window with Chinese text: the same, with one label in a CJK font.
const char* kWishChineseScript =
    "wm title . bare\n"
    "wm geometry . 1060x740\n"
    "pack [label .l -text 准备就绪。 -font {{Noto Sans CJK SC} 10}]\n"
    "tkwait visibility .\n"
    "update\n"
    "puts ready\n"
    "flush stdout\n"
    "exit\n";

struct Sample {
  double ms = 0;      // wall time to the "ready" line
  double cpu_ms = 0;  // the process's own user + system time (less sensitive to load)
  long peak_kb = 0;
  bool ok = false;
};

double cpu_ms_of(const rusage& u) {
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Starts argv, waits for its "ready" line and its end; wall time to the line, peak memory.
Sample run_one(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  auto t0 = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  Sample s;
  std::string out;
  char buf[256];
  ssize_t n;
  while (out.find("ready\n") == std::string::npos && (n = read(fds[0], buf, sizeof buf)) > 0)
    out.append(buf, static_cast<size_t>(n));
  s.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  s.peak_kb = usage.ru_maxrss;
  s.cpu_ms = cpu_ms_of(usage);
  s.ok = out.find("ready\n") != std::string::npos;
  return s;
}

Sample median_of(const std::vector<std::string>& args, int n) {
  std::vector<double> ms, cpu;
  long rss = 0;
  for (int i = 0; i < n; ++i) {
    Sample s = run_one(args);
    if (!s.ok) continue;
    ms.push_back(s.ms);
    cpu.push_back(s.cpu_ms);
    rss = std::max(rss, s.peak_kb);
  }
  if (ms.empty()) return {};
  std::sort(ms.begin(), ms.end());
  std::sort(cpu.begin(), cpu.end());
  return {ms[ms.size() / 2], cpu[cpu.size() / 2], rss, true};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "sample") == 0)
    return sample(argv[0], std::strcmp(argv[2], "app") == 0);
  const std::string self =
      lumivex::platform::utf8_of(std::filesystem::canonical("/proc/self/exe"));
  const auto tmp = std::filesystem::temp_directory_path();
  const std::string script = tmp / "lumivex-bench-wish.tcl";
  const std::string chinese = tmp / "lumivex-bench-wish-chinese.tcl";
  std::ofstream(script) << kWishScript;
  std::ofstream(chinese) << kWishChineseScript;

  const int n = 9;
  Sample app = median_of({self, "sample", "app"}, n);
  Sample bare = median_of({self, "sample", "bare"}, n);
  Sample wish = median_of({"wish", script}, n);
  Sample wish_text = median_of({"wish", chinese}, n);
  std::filesystem::remove(script);
  std::filesystem::remove(chinese);

  std::printf("start-up to idle window, median of %d:\n", n);
  auto row = [](const char* name, const Sample& s) {
    if (s.ok)
      std::printf("  %-24s %7.1f ms wall  %7.1f ms cpu  peak %6ld kB\n", name, s.ms, s.cpu_ms,
                  s.peak_kb);
    else
      std::printf("  %-24s not available\n", name);
  };
  row("lumivex, whole window", app);
  row("bare Tk window, same size", bare);
  row("wish, same size", wish);
  row("wish, + one Chinese label", wish_text);
  if (wish.ok)
    std::printf("ratio to wish: %.2f wall, %.2f cpu\n", app.ms / wish.ms, app.cpu_ms / wish.cpu_ms);
  if (bare.ok)
    std::printf("ratio to the bare window: %.2f wall, %.2f cpu\n", app.ms / bare.ms,
                app.cpu_ms / bare.cpu_ms);
  return 0;
}
