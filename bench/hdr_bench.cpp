// What HDR sources cost: per video, the facts read (target: 0.2 s at most), and the
// tone-mapped GIF and MP4 against the same form without tone-mapping on the same source
// (target: 1.3 times at most). The two variants run in alternating rounds, so that a busy
// machine weighs on both alike. Prints figures; passes or fails on nothing.
//   usage: hdr_bench [FFMPEG] [ROUNDS]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/ffmpeg_args.h"
#include "convert/hdr_tone_map.h"
#include "convert/media_facts.h"
#include "platform/process.h"

namespace {

using namespace lumivex;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

bool run(const Argv& argv) {
  SystemProcessRunner runner;
  ProcessResult r = runner.run(argv);
  if (!r.succeeded()) std::fprintf(stderr, "failed: %s\n", r.std_err.c_str());
  return r.succeeded();
}

// Seconds to make `mode` from `in`; the GIF's two passes together.
double time_form(const std::string& mode, const FfmpegInput& in, const std::string& dir) {
  auto t = Clock::now();
  for (const Argv& argv : file_form_commands(mode, in, dir + "/p.png",
                                             dir + (mode == "GIF" ? "/x.gif" : "/x.mp4")))
    if (!run(argv)) return -1;
  return seconds_since(t);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string ffmpeg = argc > 1 ? argv[1] : "/usr/bin/ffmpeg";
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  namespace fs = std::filesystem;
  const std::string root =
      (fs::temp_directory_path() / ("lumivex-hdr-bench-" + std::to_string(getpid()))).string();
  fs::create_directories(root);

  // A phone-sized SDR pattern and its PQ and HLG twins (10-bit BT.2020 HEVC).
  const std::string sdr = root + "/sdr.mp4";
  if (!run({ffmpeg, "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
            "testsrc2=size=1080x1920:rate=30:duration=2", "-c:v", "libx264", "-preset",
            "ultrafast", "-pix_fmt", "yuv420p", sdr}))
    return 1;
  struct Video {
    std::string name, path;
  };
  std::vector<Video> videos;
  for (const std::string t : {"smpte2084", "arib-std-b67"}) {
    std::string path = root + "/" + t + ".mov";
    if (!run({ffmpeg, "-hide_banner", "-loglevel", "error", "-y", "-i", sdr, "-vf",
              "zscale=t=" + t + ":p=bt2020:m=bt2020nc:tin=bt709:pin=bt709:min=bt709:npl=100,"
              "format=yuv420p10le",
              "-c:v", "libx265", "-preset", "ultrafast", "-x265-params",
              "colorprim=bt2020:transfer=" + t + ":colormatrix=bt2020nc:log-level=error", path}))
      return 1;
    videos.push_back({t == "smpte2084" ? "PQ" : "HLG", path});
  }

  std::printf("1080x1920, 2 s, 30 fps -> width 480, 10 fps; %d alternating rounds; mean seconds\n",
              rounds);
  std::printf("%-5s %10s %9s %9s %7s %9s %9s %7s\n", "video", "facts s", "GIF plain", "GIF tone",
              "ratio", "MP4 plain", "MP4 tone", "ratio");
  for (const Video& v : videos) {
    SystemProcessRunner runner;
    double facts = 0;
    HdrKind kind = HdrKind::kNone;
    for (int i = 0; i < rounds; ++i) {
      auto t = Clock::now();
      kind = colour_plan(read_media_facts(runner, ffmpeg, v.path, root)).hdr;
      facts += seconds_since(t);
    }
    double plain[2] = {0, 0}, toned[2] = {0, 0};
    const std::string modes[2] = {"GIF", "MP4短循环"};
    for (int i = 0; i < rounds; ++i)
      for (int m = 0; m < 2; ++m) {
        FfmpegInput in{.ffmpeg = ffmpeg, .input = v.path, .width = 480, .fps = 10,
                       .gif_colors = 128, .working_folder = root};
        // Alternate which variant goes first from round to round.
        for (int order = 0; order < 2; ++order) {
          bool tone = (order == 0) == (i % 2 == 0);
          in.tone_map = tone ? kind : HdrKind::kNone;
          double s = time_form(modes[m], in, root);
          (tone ? toned : plain)[m] += s;
        }
      }
    std::printf("%-5s %10.3f %9.3f %9.3f %7.3f %9.3f %9.3f %7.3f\n", v.name.c_str(),
                facts / rounds, plain[0] / rounds, toned[0] / rounds, toned[0] / plain[0],
                plain[1] / rounds, toned[1] / rounds, toned[1] / plain[1]);
  }
  fs::remove_all(root);
  return 0;
}
