// lumivex-cli converting eight videos to GIF with -j 1 against -j 2, in alternating rounds:
// the wall-time ratio, how busy the cores were (CPU time of the program and all its FFmpeg
// children / wall time / cores) and the peak memory of one job (the largest resident size
// among the processes of the runs: one FFmpeg, or the program itself).
//
//   cli_bench [rounds [videos [size [seconds]]]]   defaults: 3 rounds of 8 videos, 640x360, 2 s
// Needs /usr/bin/ffmpeg and the built lumivex-cli beside this program's build folder.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double cpu_seconds_of_children() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peak_kib_of_children() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return u.ru_maxrss;
}

// Runs argv, waits for it; its exit status.
int run(std::vector<std::string> argv) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    execv(raw[0], raw.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Round {
  double wall = 0;
  double cpu = 0;
};

Round convert(const std::string& cli, const std::string& in, const std::string& out, int jobs) {
  fs::remove_all(out);
  double cpu0 = cpu_seconds_of_children();
  auto t0 = Clock::now();
  int status = run({cli, "-q", "-f", "gif", "-j", std::to_string(jobs), "-o", out, in});
  Round r{std::chrono::duration<double>(Clock::now() - t0).count(), cpu_seconds_of_children() - cpu0};
  if (status != 0) std::fprintf(stderr, "lumivex-cli -j %d ended with %d\n", jobs, status);
  return r;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const int videos = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;
  const std::string size = argc > 3 ? argv[3] : "640x360";
  const std::string seconds = argc > 4 ? argv[4] : "2";
  const std::string cli = (fs::path(argv[0]).parent_path() / ".." / "lumivex-cli").lexically_normal();
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());

  char dir_template[] = "/tmp/lumivex-cli-bench-XXXXXX";
  if (!mkdtemp(dir_template)) return 1;
  const std::string dir = dir_template;
  const std::string in = dir + "/in";
  fs::create_directories(in);
  for (int i = 0; i < videos; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/clip%02d.mp4", i);
    run({"/usr/bin/ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
         "testsrc2=size=" + size + ":rate=25:duration=" + seconds, "-c:v", "libx264", "-preset",
         "ultrafast", "-pix_fmt", "yuv420p", in + name});
  }

  // The rounds run in a process of their own, so that the resource figures of its children
  // leave out the FFmpeg runs that made the videos.
  pid_t measurer = fork();
  if (measurer != 0) {
    waitpid(measurer, nullptr, 0);
    fs::remove_all(dir);
    return 0;
  }
  std::vector<double> wall1, wall2, busy1, busy2;
  for (int round = 0; round < rounds; ++round) {
    // The order alternates so that neither side always meets a warm or a cold cache first.
    for (int jobs : round % 2 == 0 ? std::vector<int>{1, 2} : std::vector<int>{2, 1}) {
      Round r = convert(cli, in, dir + "/out" + std::to_string(jobs), jobs);
      (jobs == 1 ? wall1 : wall2).push_back(r.wall);
      (jobs == 1 ? busy1 : busy2).push_back(r.cpu / r.wall / cores);
    }
  }
  std::printf("lumivex-cli: %d videos (%s, %s s) to GIF, %d rounds, %u cores\n", videos,
              size.c_str(), seconds.c_str(), rounds, cores);
  std::printf("  -j 1: wall %.2f s (median), cores busy %.2f\n", median(wall1), median(busy1));
  std::printf("  -j 2: wall %.2f s (median), cores busy %.2f\n", median(wall2), median(busy2));
  std::printf("  wall-time ratio -j 2 / -j 1: %.2f (target <= 0.80)\n", median(wall2) / median(wall1));
  std::printf("  peak memory of one job: %.1f MiB\n", peak_kib_of_children() / 1024.0);
  std::fflush(stdout);
  _exit(0);
}
