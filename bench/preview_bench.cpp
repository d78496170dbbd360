// The preview window's figures: time from a double-click on a list line to the source's
// first picture (median of 5) for a 1080p H.264 and a 1080×1920 10-bit HEVC (PQ) video, 5 s
// into each, nothing read before: for a bare double-click, and for one as a user makes it
// (the first click, and the pointer resting on the line, come before); the UI thread's longest event while a trial plays; the process's peak memory
// while a 10 s GIF trial plays. Prints figures only.
//   usage: preview_bench   (needs a display and /usr/bin/ffmpeg)
#include <tcl.h>
#include <tk.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "bench_support.h"
#include "platform/process.h"
#include "tk/photo.h"

namespace {

using lumivex::bench::Clock;
using lumivex::bench::ms_since;
const std::string kFfmpeg = "/usr/bin/ffmpeg";

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool make(const std::vector<std::string>& argv) {
  auto r = lumivex::SystemProcessRunner().run(argv);
  if (!r.succeeded()) std::fprintf(stderr, "cannot make a test video: %s\n", r.std_err.c_str());
  return r.succeeded();
}

// Runs events until `done`; returns the longest single event seen meanwhile.
double run_until(const std::function<bool()>& done) {
  double longest = 0;
  while (!done()) {
    auto t = Clock::now();
    if (Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT)) {
      longest = std::max(longest, ms_since(t));
      continue;
    }
    Tcl_Time limit{0, 2000};
    Tcl_WaitForEvent(&limit);
  }
  return longest;
}

// Peak resident memory of this process so far, in MB (VmHWM).
double peak_mb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

}  // namespace

int main(int, char** argv) {
  Tcl_Interp* raw = lumivex::bench::start_tk(argv[0]);
  if (!raw) return 2;
  lumivex::tk::Interp interp(raw);
  const std::string dir = lumivex::bench::make_temp_dir("preview-bench");
  if (dir.empty()) return 1;

  // Keyframes every second, as phones record.
  const std::string h264 = dir + "/h264 1080p.mp4", hevc = dir + "/hevc 1080x1920 pq.mov",
                    gif_source = dir + "/ten seconds.mp4";
  if (!make({kFfmpeg, "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
             "testsrc2=size=1920x1080:rate=30:duration=8", "-c:v", "libx264", "-preset",
             "veryfast", "-g", "30", "-pix_fmt", "yuv420p", h264}) ||
      !make({kFfmpeg, "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
             "testsrc2=size=1080x1920:rate=30:duration=8", "-vf",
             "zscale=t=smpte2084:p=bt2020:m=bt2020nc:tin=bt709:pin=bt709:min=bt709:npl=100,"
             "format=yuv420p10le",
             "-c:v", "libx265", "-preset", "ultrafast", "-x265-params",
             "keyint=30:colorprim=bt2020:transfer=smpte2084:colormatrix=bt2020nc:log-level=error",
             hevc}) ||
      !make({kFfmpeg, "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
             "testsrc2=size=640x360:rate=30:duration=10", "-c:v", "libx264", "-preset",
             "ultrafast", "-pix_fmt", "yuv420p", gif_source}))
    return 1;

  lumivex::bench::QuietDesktop desktop;
  lumivex::AppEnvironment env;
  env.desktop = &desktop;
  env.settings_file = dir + "/lumivex_settings.json";
  env.find_ffmpeg = [] { return std::optional<std::string>(kFfmpeg); };
  auto* app = new lumivex::GifConverterApp(interp, std::move(env));
  run_until([] { return Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT) == 0; });
  app->_add_paths({h264, hevc, gif_source});
  app->gif_duration_mode.set("自定义时间段");
  app->custom_start.set("5");
  app->custom_duration.set("3");
  const lumivex::tk::Widget list = app->window->file_list;
  const std::string binding = interp.call({"bind", list, "<Double-Button-1>"});

  auto line_y = [&](int line) {
    const auto box = interp.split_list(interp.call({list, "bbox", std::to_string(line)}));
    return std::to_string(std::stoi(box[1]) + std::stoi(box[3]) / 2);
  };
  auto double_click = [&](int line) {
    const std::string script = interp.call(
        {"string", "map", lumivex::tk::TclObj::list(std::vector<std::string>{"%y", line_y(line)}),
         binding});
    interp.call({"uplevel", "#0", script});
  };
  auto picture_shown = [&] {
    return app->_preview && app->_preview->is_open() &&
           lumivex::tk::read_rgb(interp, app->_preview->window()->source_image).width > 0;
  };
  auto wait_ms = [&](double ms) {
    const auto t = Clock::now();
    run_until([&] { return ms_since(t) >= ms; });
  };
  // The pointer comes onto the line and rests there `rest_ms`, a first click selects it,
  // the double-click comes `gap_ms` later.
  auto as_a_user = [&](int line, double rest_ms, double gap_ms) {
    const std::string y = line_y(line);
    interp.call({"event", "generate", list, "<Motion>", "-x", "20", "-y", y});
    wait_ms(rest_ms);
    interp.call({"event", "generate", list, "<ButtonPress-1>", "-x", "20", "-y", y});
    interp.call({"event", "generate", list, "<ButtonRelease-1>", "-x", "20", "-y", y});
    wait_ms(gap_ms);
  };
  struct Way {
    const char* name;
    double rest_ms, gap_ms;  // negative: a bare double-click, nothing read before
  };
  const Way ways[] = {{"first opening, a bare double-click", -1, -1},
                      {"double-click 150 ms after the first click", 0, 150},
                      {"the same after the pointer rested 300 ms", 300, 150}};
  std::printf("preview_bench: double-click to first picture, 5 s into the video (median of 5)\n");
  for (const Way& way : ways) {
    std::printf(" %s\n", way.name);
    for (int line : {0, 1}) {
      std::vector<double> ms;
      for (int i = 0; i < 5; ++i) {
        if (app->_preview) {
          app->_preview->close();
          app->_preview->forget_looks();
        }
        interp.call({list, "selection", "clear", "0", "end"});
        interp.call({"event", "generate", list, "<Leave>"});
        if (way.rest_ms >= 0) as_a_user(line, way.rest_ms, way.gap_ms);
        const auto t0 = Clock::now();
        double_click(line);
        run_until(picture_shown);
        ms.push_back(ms_since(t0));
      }
      std::printf("  %-28s median %.0f ms (runs:",
                  line == 0 ? "1920x1080 H.264" : "1080x1920 HEVC 10-bit PQ", median(ms));
      for (double m : ms) std::printf(" %.0f", m);
      std::printf(")\n");
    }
  }

  // A 10 s GIF trial: 480 px, 8 fps, the whole video; then 3 s of playing.
  app->_preview->close();
  app->gif_duration_mode.set("全视频");
  app->output_mode.set("GIF");
  app->gif_width.set("480");
  app->gif_fps.set("8");
  double_click(2);
  run_until(picture_shown);
  const double before_mb = peak_mb();
  interp.call({app->_preview->window()->btn_trial, "invoke"});
  const double converting_longest = run_until([&] { return !app->_preview->trial_running(); });
  const auto playing = Clock::now();
  const double playing_longest = run_until([&] { return ms_since(playing) > 3000; });
  std::printf("  10 s GIF trial: %s\n",
              interp.call({app->_preview->window()->trial_label, "cget", "-text"}).c_str());
  std::printf("  UI thread's longest event: %.1f ms while the trial converted, %.1f ms while it "
              "played\n", converting_longest, playing_longest);
  std::printf("  peak memory (VmHWM): %.0f MB before the trial, %.0f MB while it played\n",
              before_mb, peak_mb());
  app->_preview->close();
  std::filesystem::remove_all(dir);
  std::fflush(nullptr);
  std::_Exit(0);
}
