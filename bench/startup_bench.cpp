// Start-up to the first idle window, as a user sees it: interpreter and Tk, the drag-and-drop
// probe, the application object, until the window is mapped and idle. Each sample runs in a
// fresh process. "bare" builds only an empty Tk window of the same size, for comparison.
//
//   startup_bench            prints the median of 7 samples of each, and peak memory
//   startup_bench sample app|bare   one sample: "<milliseconds> <peak RSS kB>"
#include <sys/resource.h>
#include <tcl.h>
#include <tk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/core/ffmpeg_search.h"
#include "platform/fs_path.h"
#include "ui/dnd.h"
#include "ui/tk_desktop.h"

namespace {

using Clock = std::chrono::steady_clock;

int sample(const char* argv0, bool full) {
  auto t0 = Clock::now();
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
  while (interp.call({"winfo", "ismapped", "."}) != "1") Tcl_DoOneEvent(0);
  while (Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT)) {
  }
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%.2f %ld\n", ms, usage.ru_maxrss);
  std::fflush(stdout);
  std::quick_exit(0);
}

std::pair<double, long> median_of(const std::string& self, const char* mode, int n) {
  std::vector<double> ms;
  long rss = 0;
  for (int i = 0; i < n; ++i) {
    std::string cmd = "'" + self + "' sample " + mode;
    FILE* p = popen(cmd.c_str(), "r");
    double t = 0;
    long r = 0;
    if (p && std::fscanf(p, "%lf %ld", &t, &r) == 2) {
      ms.push_back(t);
      rss = std::max(rss, r);
    }
    if (p) pclose(p);
  }
  if (ms.empty()) return {0, 0};
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], rss};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "sample") == 0)
    return sample(argv[0], std::strcmp(argv[2], "app") == 0);
  std::string self = lumivex::platform::utf8_of(std::filesystem::canonical("/proc/self/exe"));
  auto [app_ms, app_rss] = median_of(self, "app", 7);
  auto [bare_ms, bare_rss] = median_of(self, "bare", 7);
  std::printf("startup to idle window: lumivex %.1f ms (peak %ld kB); bare Tk window %.1f ms "
              "(peak %ld kB); ratio %.2f\n",
              app_ms, app_rss, bare_ms, bare_rss, bare_ms > 0 ? app_ms / bare_ms : 0.0);
  return 0;
}
