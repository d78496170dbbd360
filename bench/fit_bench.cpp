// Fitting videos to a size budget: eight generated sources (landscape and portrait, still
// and busy), three budgets each, one output form. Every rung of each source's ladder is first
// converted whole once, plainly, to know its true size; the best fitting rung for a budget
// is then the first rung whose true size fits. The fit is judged against that.
//
//   fit_bench [ffmpeg] [form]      form: GIF (default), WebP动图, MP4短循环, WebM短循环, 抖音实况素材
//
// Prints per source and budget the rung chosen and the best one, whole encodes, samples,
// budget used and time against one plain encode of the run's own settings; then the means.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/fit_video.h"
#include "convert/size_budget.h"
#include "platform/fs_path.h"

namespace {

using namespace lumivex;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct Source {
  const char* name;
  std::string lavfi;  // 3 seconds at 25 fps
};

const std::vector<Source> kSources = {
    {"landscape busy pattern 320x180", "testsrc2=size=320x180:rate=25:duration=3"},
    {"portrait busy pattern 180x320", "testsrc2=size=180x320:rate=25:duration=3"},
    {"landscape still bars 480x270", "smptebars=size=480x270:rate=25:duration=3"},
    {"portrait still bars 270x480", "smptebars=size=270x480:rate=25:duration=3"},
    {"landscape fractal zoom 400x300", "mandelbrot=size=400x300:rate=25,trim=duration=3"},
    {"portrait cell life 240x320", "life=size=240x320:rate=25:mold=10:ratio=0.3,trim=duration=3"},
    {"landscape moving gradients 640x360", "gradients=size=640x360:rate=25:speed=0.05:duration=3"},
    {"portrait still RGB pattern 360x640", "rgbtestsrc=size=360x640:rate=25:duration=3"},
};

bool make_source(const std::string& ffmpeg, const Source& s, const std::string& path) {
  SystemProcessRunner runner;
  return runner
      .run({ffmpeg, "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", s.lavfi,
            "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", path})
      .succeeded();
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // lines show as they come, also into a file
  const std::string ffmpeg = argc > 1 ? argv[1] : "/usr/bin/ffmpeg";
  const std::string form = argc > 2 ? argv[2] : "GIF";
  char tmpl[] = "/tmp/lumivex-fit-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::string root = tmpl;

  // The run's own settings: 高清 for a GIF, 640 px at 12 fps for the other forms.
  const bool gif = form == "GIF";
  VideoJob base{.ffmpeg = ffmpeg,
                .output_mode = form,
                .width = 640,
                .fps = gif ? 10 : 12,
                .start_at = 0.0,
                .duration_limit = 3.0,
                .gif_colors = 128,
                .index = 0,
                .total = 1};
  const std::vector<SizeRung> ladder = size_ladder({.output_mode = form,
                                                     .width = base.width,
                                                     .fps = base.fps,
                                                     .gif_colors = base.gif_colors});
  std::printf("form %s, %zu rungs, 3 s sources, 3 budgets each\n", form.c_str(), ladder.size());

  int runs = 0, within = 0, best = 0, wholes = 0, samples = 0;
  double used = 0, time_ratio = 0;
  for (size_t s = 0; s < kSources.size(); ++s) {
    const std::string dir = root + "/" + std::to_string(s);
    std::filesystem::create_directories(dir + "/every");
    const std::string src = dir + "/src.mp4";
    if (!make_source(ffmpeg, kSources[s], src)) {
      std::printf("%s: cannot be generated\n", kSources[s].name);
      continue;
    }
    VideoJob job = base;
    job.src = src;
    // Every rung whole, once: the truth the fit is judged against.
    std::vector<std::uintmax_t> sizes;
    double plain_seconds = 0;
    for (const SizeRung& rung : ladder) {
      VideoJob plain = job;
      plain.out_dir = dir + "/every";
      plain.width = rung.width;
      plain.fps = rung.fps;
      if (rung.gif_colors > 0) plain.gif_colors = rung.gif_colors;
      if (rung.crf > 0) plain.crf = rung.crf;
      SilentReporter quiet;
      SystemProcessRunner runner;
      FixedNameSource names(false, "");
      auto t0 = Clock::now();
      VideoOutcome outcome = convert_video(plain, quiet, runner, names);
      if (sizes.empty()) plain_seconds = seconds_since(t0);
      sizes.push_back(outcome.ok ? outcome.checked_bytes : 0);
    }
    // Three budgets spread between the largest and the smallest rung, the last just above
    // the smallest.
    const double top = static_cast<double>(sizes.front());
    const double bottom = static_cast<double>(*std::min_element(sizes.begin(), sizes.end()));
    const std::vector<std::uintmax_t> budgets = {
        static_cast<std::uintmax_t>(bottom * std::pow(top / bottom, 2.0 / 3.0)),
        static_cast<std::uintmax_t>(bottom * std::pow(top / bottom, 1.0 / 3.0)),
        static_cast<std::uintmax_t>(bottom * 1.02)};
    std::printf("\n%s: rung sizes", kSources[s].name);
    for (std::uintmax_t b : sizes) std::printf(" %ju", b);
    std::printf("; one plain encode %.2f s\n", plain_seconds);
    for (size_t b = 0; b < budgets.size(); ++b) {
      const std::uintmax_t budget = budgets[b];
      std::optional<size_t> expected;
      for (size_t i = 0; i < sizes.size() && !expected; ++i)
        if (sizes[i] > 0 && sizes[i] <= budget) expected = i;
      job.out_dir = dir + "/fit" + std::to_string(b);
      std::filesystem::create_directories(job.out_dir);
      SilentReporter quiet;
      SystemProcessRunner runner;
      FixedNameSource names(true, "128");
      auto t0 = Clock::now();
      FitOutcome fit = fit_video(job, budget, quiet, runner, names);
      const double fit_seconds = seconds_since(t0);
      std::uintmax_t on_disk = 0;
      std::error_code ec;
      if (fit.ok) on_disk = std::filesystem::file_size(platform::fs_path(fit.result_path), ec);
      const bool fits = fit.ok ? on_disk <= budget : !expected;
      const bool same = fit.ok ? expected && *expected == fit.chosen_rung : !expected;
      ++runs;
      within += fits;
      best += same;
      wholes += fit.whole_encodes;
      samples += fit.samples;
      used += fit.ok ? static_cast<double>(fit.bytes) / static_cast<double>(budget) : 0;
      time_ratio += fit_seconds / plain_seconds;
      std::printf("  budget %s: chosen %s, best %s, %d whole, %d samples, %.0f%% used, %.2f s = %.1fx plain%s\n",
                  megabytes_text(budget).c_str(),
                  fit.ok ? std::to_string(fit.chosen_rung).c_str() : "none",
                  expected ? std::to_string(*expected).c_str() : "none", fit.whole_encodes,
                  fit.samples, fit.ok ? 100.0 * fit.bytes / budget : 0.0, fit_seconds,
                  fit_seconds / plain_seconds, fit.ok ? "" : ("  (" + fit.error + ")").c_str());
    }
  }
  std::printf("\nresults within budget: %d/%d\n", within, runs);
  std::printf("chosen rung equal to the best fitting rung: %d/%d\n", best, runs);
  std::printf("mean whole encodes per video: %.2f (samples %.2f)\n",
              runs ? static_cast<double>(wholes) / runs : 0.0,
              runs ? static_cast<double>(samples) / runs : 0.0);
  std::printf("mean budget used: %.1f%%\n", runs ? 100.0 * used / runs : 0.0);
  std::printf("mean time against one plain encode of the run's own settings: %.2fx\n",
              runs ? time_ratio / runs : 0.0);
  std::filesystem::remove_all(root);
  return 0;
}
