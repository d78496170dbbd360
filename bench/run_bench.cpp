// A 10-video run through the whole program (Start, worker, reports on the UI thread,
// summary) against the same FFmpeg argument vectors run directly one after another, the
// longest stretch the UI thread spent on one event while the worker ran, and the progress
// updates that reached the status line; then a GIF of one whole 20 s video the same way.
// The direct runs time the facts reads (`ffmpeg -hide_banner -i FILE`) apart.
//
//   run_bench [rounds [form]]   prints, per output form (or the one named), the median of
//                               `rounds` (default 3); the two ways take turns going first
// Needs a display (scripts/with-display.sh) and /usr/bin/ffmpeg. Run it with nice.
#include <sys/stat.h>
#include <tcl.h>
#include <tk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/app.h"
#include "bench_support.h"
#include "platform/process.h"

namespace {

using lumivex::bench::Clock;
using lumivex::bench::ms_since;
using lumivex::bench::QuietDesktop;
namespace fs = std::filesystem;
const std::string kFfmpeg = "/usr/bin/ffmpeg";

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct ProgramRun {
  double total_ms = 0;       // Start pressed until the summary ran
  double start_ms = 0;       // the Start handler itself
  double longest_event_ms = 0;  // longest single event on the UI thread while the worker ran
  int progress_updates = 0;     // status line texts with a video's progress
  int most_in_a_second = 0;     // of those, the most within one second of the run
};

// Counts the status line's progress texts, by the second of the run they came in.
struct StatusCount {
  Clock::time_point t0;
  std::vector<int> per_second;
  static char* on_write(ClientData data, Tcl_Interp* interp, const char* name1,
                        const char* name2, int) {
    auto* self = static_cast<StatusCount*>(data);
    const char* text = Tcl_GetVar2(interp, name1, name2, TCL_GLOBAL_ONLY);
    if (text && std::string(text).find("（") != std::string::npos) {
      auto second = static_cast<size_t>(ms_since(self->t0) / 1000);
      if (self->per_second.size() <= second) self->per_second.resize(second + 1);
      ++self->per_second[second];
    }
    return nullptr;
  }
};

// Presses Start and services the event loop until the run has ended, timing every event
// that did work.
ProgramRun run_program(lumivex::GifConverterApp& app, const std::string& out_dir) {
  ProgramRun r;
  app.output_folder.set(out_dir);
  auto t0 = Clock::now();
  StatusCount count{.t0 = t0};
  Tcl_Interp* raw = app.interp.raw();
  const std::string status_name = app.status_var.name();
  Tcl_TraceVar2(raw, status_name.c_str(), nullptr, TCL_GLOBAL_ONLY | TCL_TRACE_WRITES,
                &StatusCount::on_write, &count);
  app.start();
  r.start_ms = ms_since(t0);
  auto idle = [&] {
    return !app._run_active.load() &&
           app.interp.call({app.window->btn_start, "cget", "-state"}) == "normal";
  };
  while (!idle()) {
    auto t = Clock::now();
    if (Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT)) {
      r.longest_event_ms = std::max(r.longest_event_ms, ms_since(t));
      continue;
    }
    // Sleep until an event is ready, as the program's own event loop does; waking up
    // every few hundred microseconds instead would take CPU from FFmpeg.
    Tcl_Time limit{0, 20000};
    Tcl_WaitForEvent(&limit);
  }
  while (Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT)) {
  }
  r.total_ms = ms_since(t0);
  Tcl_UntraceVar2(raw, status_name.c_str(), nullptr, TCL_GLOBAL_ONLY | TCL_TRACE_WRITES,
                  &StatusCount::on_write, &count);
  for (int n : count.per_second) {
    r.progress_updates += n;
    r.most_in_a_second = std::max(r.most_in_a_second, n);
  }
  return r;
}

bool is_facts_read(const std::vector<std::string>& call) {
  return call.size() == 4 && call[1] == "-hide_banner" && call[2] == "-i";
}

// Every argument vector a run gave FFmpeg, in order, from the recording stand-in below.
std::vector<std::vector<std::string>> read_calls(const std::string& dir) {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  std::vector<std::vector<std::string>> calls;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> argv;
    size_t at = 0;
    for (size_t nul; (nul = all.find('\0', at)) != std::string::npos; at = nul + 1)
      argv.push_back(all.substr(at, nul - at));
    argv[0] = kFfmpeg;
    calls.push_back(argv);
  }
  return calls;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  Tcl_Interp* raw = lumivex::bench::start_tk(argv[0]);
  if (!raw) return 2;
  lumivex::tk::Interp interp(raw);
  const std::string dir = lumivex::bench::make_temp_dir("run-bench");
  if (dir.empty()) return 1;

  lumivex::SystemProcessRunner runner;
  std::vector<std::string> videos;
  for (int i = 0; i < 10; ++i) {
    std::string path = dir + "/clip " + std::to_string(i) + ".mp4";
    auto r = runner.run({kFfmpeg, "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                         "testsrc2=size=640x360:rate=30:duration=3", "-c:v", "libx264", "-preset",
                         "ultrafast", "-pix_fmt", "yuv420p", path});
    if (!r.succeeded()) {
      std::fprintf(stderr, "cannot make a test video: %s\n", r.std_err.c_str());
      return 1;
    }
    videos.push_back(path);
  }
  // A stand-in that records its arguments, then runs the real FFmpeg.
  const std::string calls_dir = dir + "/calls";
  fs::create_directories(calls_dir);
  const std::string recorder = dir + "/record-ffmpeg";
  std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" > \"" << calls_dir
                          << "/$(date +%s%N)\"\nexec " << kFfmpeg << " \"$@\"\n";
  chmod(recorder.c_str(), 0755);

  QuietDesktop desktop;
  lumivex::AppEnvironment env;
  env.desktop = &desktop;
  env.settings_file = dir + "/lumivex_settings.json";
  env.find_ffmpeg = [] { return std::optional<std::string>(kFfmpeg); };
  auto* app = new lumivex::GifConverterApp(interp, std::move(env));
  while (Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT)) {
  }
  app->task_items = videos;

  std::printf("10 videos of 640x360, 3 s; preset 标准 (480 px, 8 FPS, first 3 s); %d rounds\n",
              rounds);
  // One long video, as a user converting a whole clip to a GIF has it.
  const std::string long_video = dir + "/long clip.mp4";
  if (!runner.run({kFfmpeg, "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                   "testsrc2=size=640x360:rate=30:duration=20", "-c:v", "libx264", "-preset",
                   "ultrafast", "-pix_fmt", "yuv420p", long_video})
           .succeeded())
    return 1;
  struct Scenario {
    std::string mode, label;
    bool whole_long_video = false;
  };
  const std::vector<Scenario> scenarios = {{"GIF", "GIF"},
                                           {"MP4短循环", "MP4短循环"},
                                           {"抖音实况素材", "抖音实况素材"},
                                           {"GIF", "GIF 1x20s whole", true}};
  for (const Scenario& scenario : scenarios) {
    const std::string& mode = scenario.mode;
    const std::string& label = scenario.label;
    if (argc > 2 && mode != argv[2]) continue;
    if (scenario.whole_long_video) {
      std::printf("1 video of 640x360, 20 s; 标准, 全视频\n");
      app->task_items = {long_video};
      app->gif_duration_mode.set("全视频");
    }
    app->output_mode.set(mode);
    app->_on_output_mode_change();
    // The argument vectors of this form, recorded once.
    fs::remove_all(calls_dir);
    fs::create_directories(calls_dir);
    app->ffmpeg_path = recorder;
    run_program(*app, dir + "/record " + label);
    auto calls = read_calls(calls_dir);
    app->ffmpeg_path = kFfmpeg;

    std::vector<double> program_ms, direct_ms, facts_ms, longest_ms, start_ms, updates_per_s;
    int most_in_a_second = 0;
    auto direct = [&] {
      // The recorded vectors write into the run's private work folders (and the package
      // folders), which the run removed: they are made again first, outside the timing,
      // and removed afterwards.
      std::vector<fs::path> made;
      for (const auto& call : calls) {
        fs::path folder = fs::path(call.back()).parent_path();
        if (fs::create_directories(folder)) made.push_back(folder);
      }
      auto t0 = Clock::now();
      double facts = 0;
      for (const auto& call : calls) {
        auto t = Clock::now();
        lumivex::ProcessResult r = runner.run(call);
        if (is_facts_read(call)) {
          facts += ms_since(t);
        } else if (!r.succeeded()) {
          std::fprintf(stderr, "direct run failed: %s\n", r.std_err.c_str());
        }
      }
      direct_ms.push_back(ms_since(t0));
      facts_ms.push_back(facts);
      for (const fs::path& folder : made) fs::remove_all(folder);
    };
    for (int round = 0; round < rounds; ++round) {
      if (round % 2 == 0) direct();
      ProgramRun r = run_program(*app, dir + "/out " + label + " " + std::to_string(round));
      program_ms.push_back(r.total_ms);
      longest_ms.push_back(r.longest_event_ms);
      start_ms.push_back(r.start_ms);
      updates_per_s.push_back(r.progress_updates / (r.total_ms / 1000));
      most_in_a_second = std::max(most_in_a_second, r.most_in_a_second);
      if (round % 2 == 1) direct();
    }
    double p = median(program_ms), d = median(direct_ms);
    const auto facts_reads = std::count_if(calls.begin(), calls.end(), is_facts_read);
    std::printf("%-14s %zu FFmpeg runs (%zd facts reads)  program %8.1f ms  direct %8.1f ms "
                "(facts reads %.1f ms of it)  ratio %.3f  Start handler %.2f ms  longest UI "
                "event during the run %.2f ms (max of rounds %.2f)  progress updates on the UI "
                "thread %.1f/s (most in one second %d)\n",
                label.c_str(), calls.size(), facts_reads, p, d, median(facts_ms), p / d,
                median(start_ms), median(longest_ms),
                *std::max_element(longest_ms.begin(), longest_ms.end()), median(updates_per_s),
                most_in_a_second);
    std::fflush(stdout);
  }
  fs::remove_all(dir);
  std::fflush(nullptr);
  std::quick_exit(0);
}
