// The one-video step's own cost: for each output form, 10 short generated clips converted
// by the step (naming, the private work folder, child processes with captured output,
// logging, moving results to their free names, note writing) against the very same FFmpeg
// argument vectors started directly with posix_spawn and waited for, output thrown away. Step and direct runs alternate clip
// by clip so that a busy machine weighs on both alike.
//
//   convert_bench [ffmpeg]     prints per form: step seconds, direct seconds, ratio
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "convert/convert_video.h"
#include "platform/fs_path.h"

extern char** environ;

namespace {

using namespace lumivex;
using Clock = std::chrono::steady_clock;

// Runs through the real runner and keeps every vector it was given.
struct RecordingRunner : ProcessRunner {
  SystemProcessRunner real;
  std::vector<std::vector<std::string>> seen;
  ProcessResult run(const std::vector<std::string>& argv) override {
    seen.push_back(argv);
    return real.run(argv);
  }
};

// The plainest way to run a vector: spawn, output to the null device, wait.
bool run_direct(const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string ffmpeg = argc > 1 ? argv[1] : "/usr/bin/ffmpeg";
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("lumivex-convert-bench-" + std::to_string(getpid()));
  fs::create_directories(root / "src");

  // 10 short clips with sound, each a little different.
  std::vector<std::string> clips;
  for (int i = 0; i < 10; ++i) {
    std::string clip = (root / "src" / ("clip " + std::to_string(i) + ".mp4")).string();
    SystemProcessRunner runner;
    auto r = runner.run({ffmpeg, "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                         "testsrc2=size=320x240:rate=25:duration=1.5", "-f", "lavfi", "-i",
                         "sine=frequency=" + std::to_string(300 + 40 * i) + ":duration=1.5",
                         "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                         "-c:a", "aac", "-shortest", clip});
    if (!r.succeeded()) {
      std::fprintf(stderr, "cannot make a clip: %s\n", r.std_err.c_str());
      return 1;
    }
    clips.push_back(clip);
  }

  std::printf("%-14s %10s %10s %8s   (10 clips of 1.5 s, 320x240 -> width 240, 10 fps, first 1 s)\n",
              "form", "step s", "direct s", "ratio");
  double all_step = 0, all_direct = 0;
  for (const std::string mode : {"GIF", "WebP动图", "MP4短循环", "WebM短循环", "抖音实况素材"}) {
    fs::path out = root / "out";
    fs::remove_all(out);
    fs::create_directories(out);
    double step = 0, direct = 0;
    int failures = 0;
    for (size_t i = 0; i < clips.size(); ++i) {
      VideoJob job{ffmpeg, clips[i], out.string(), mode, 240, 10, 0.0, 1.0, 64,
                   static_cast<int>(i), static_cast<int>(clips.size())};
      SilentReporter reporter;
      RecordingRunner runner;
      FixedNameSource names(true, "64");
      auto t0 = Clock::now();
      if (!convert_video(job, reporter, runner, names).ok) ++failures;
      step += seconds_since(t0);
      // The same vectors again, started directly. They write into the step's work folder,
      // which is gone by now: it is made again beforehand and removed afterwards, untimed.
      std::vector<fs::path> work_folders;
      for (const auto& v : runner.seen) {
        fs::path folder = fs::path(v.back()).parent_path();
        if (fs::create_directories(folder)) work_folders.push_back(folder);
      }
      auto t1 = Clock::now();
      for (const auto& v : runner.seen)
        // The facts read ends with status 1 by design: FFmpeg has no output to make.
        if (!run_direct(v) && !(v.size() == 4 && v[2] == "-i")) ++failures;
      direct += seconds_since(t1);
      for (const fs::path& folder : work_folders) fs::remove_all(folder);
    }
    all_step += step;
    all_direct += direct;
    std::printf("%-14s %10.3f %10.3f %8.4f%s\n", mode.c_str(), step, direct, step / direct,
                failures ? "  (failures!)" : "");
  }
  std::printf("%-14s %10.3f %10.3f %8.4f\n", "all", all_step, all_direct, all_step / all_direct);
  fs::remove_all(root);
  return 0;
}
