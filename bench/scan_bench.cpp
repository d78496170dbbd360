// Scan speed on a generated tree: 100,000 files in 1,000 folders, one in ten a video.
// Prints the scan time next to `find DIR -type f` on the same tree in the same run, and the
// process's peak memory. Figures only; nothing passes or fails.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "inputs/input_scan.h"
#include "platform/real_file_system.h"

extern char** environ;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Peak resident size recorded for this whole process, as getrusage reports it; it only rises, so
// later readings include earlier peaks.
long peak_kib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Wall time in milliseconds from spawning find to reaping it, with its listing sent to /dev/null
// so printing does not count; -1 if the spawn fails.
double run_find(const std::string& dir) {
  std::string program = "find", type = "-type", f = "f";
  std::string d = dir;
  // posix_spawnp takes mutable char* arguments, hence the local string copies.
  char* argv[] = {program.data(), d.data(), type.data(), f.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  auto t0 = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "find", &actions, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  // Element at size/2 of the sorted copy: for 5 runs index 2, the middle one; v must not be empty.
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  fs::path root = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "lumivex-scan-bench";
  std::error_code ec;
  // Clears any tree left by an earlier run so the file count stays exact; the error code keeps a
  // missing folder from throwing.
  fs::remove_all(root, ec);
  auto t0 = Clock::now();
  size_t files = 0;
  for (int top = 0; top < 10; ++top) {
    fs::path t = root / ("album " + std::to_string(top));
    for (int sub = 0; sub < 100; ++sub) {
      // Folder 0 is the album folder itself and the other 99 are subfolders: 10 albums of 100
      // folders of 100 files give 100,000 files.
      fs::path folder = sub == 0 ? t : t / ("片段_" + std::to_string(sub));
      fs::create_directories(folder);
      for (int i = 0; i < 100; ++i, ++files) {
        // Every tenth file is a video, .MP4 at 0, 20, 40… and .mkv at 10, 30, 50…, so 10,000
        // videos in all.
        const char* ext = i % 10 == 0 ? (i % 20 == 0 ? ".MP4" : ".mkv") : ".jpg";
        std::ofstream(folder / ("clip_" + std::to_string(i) + ext));
      }
    }
  }
  std::printf("tree: %zu files in 1000 folders under %s (made in %.0f ms)\n", files,
              root.c_str(), std::chrono::duration<double, std::milli>(Clock::now() - t0).count());

  const std::string dir = root.string();
  // Taken after the tree is built, so this figure includes building it.
  long before = peak_kib();
  std::atomic<bool> stop{false};
  std::vector<double> scan_ms, find_ms;
  size_t videos = 0;
  run_find(dir);  // warm the directory cache for both
  // Each round times find and then the scan back to back, so both meet the same cache state.
  for (int round = 0; round < 5; ++round) {
    find_ms.push_back(run_find(dir));
    auto s0 = Clock::now();
    lumivex::ScanResult r = lumivex::scan_inputs({dir}, stop, lumivex::real_file_system());
    scan_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - s0).count());
    videos = r.videos.size();
  }
  long after = peak_kib();
  double s = median(scan_ms), f = median(find_ms);
  std::printf("scan: %zu videos, median %.1f ms of 5 runs\n", videos, s);
  std::printf("find -type f: median %.1f ms of 5 runs\n", f);
  std::printf("ratio scan/find: %.2f\n", s / f);
  std::printf("peak memory: %ld KiB (%ld KiB before the scans)\n", after, before);
  fs::remove_all(root, ec);
  return 0;
}
