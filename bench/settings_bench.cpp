// Prints what the settings file costs: building and reading its text, and saving and loading
// it in a folder (the current one unless a folder is given: use one on the disk the program
// lives on, since a memory-backed temporary folder makes flushing free).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fs_path.h"
#include "settings/settings_file.h"
#include "settings/settings_json.h"

using namespace lumivex;
using Clock = std::chrono::steady_clock;

namespace {

template <class F>
void per_call(const char* what, int runs, F f) {
  auto t0 = Clock::now();
  for (int i = 0; i < runs; ++i) f(i);
  double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / runs;
  std::printf("%-44s %10.2f us per call (%d calls)\n", what, us, runs);
}

template <class F>
void spread(const char* what, int runs, F f) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    auto t0 = Clock::now();
    f(i);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-44s median %7.3f ms, p90 %7.3f ms, max %7.3f ms (%d saves)\n", what,
              ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back(), runs);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : ".";
  std::string path = platform::utf8_of(platform::fs_path(folder) / "settings_bench.json");
  SettingsValues a, b;
  b.output_mode = "GIF";
  b.output_folder = "D:\\视频\\动图输出";
  std::string text = settings_text(b);
  std::printf("settings text: %zu bytes; folder: %s\n", text.size(), folder.c_str());

  per_call("settings_text", 200000, [&](int i) { settings_text(i % 2 ? a : b); });
  per_call("read_settings_text", 200000, [&](int) {
    SettingsValues v;
    read_settings_text(text, v);
  });
  spread("save_settings_file (temp, flush, rename)", 200,
         [&](int i) { save_settings_file(path, i % 2 ? a : b); });
  spread("plain truncate and write, for comparison", 200, [&](int i) {
    std::ofstream out(platform::fs_path(path), std::ios::binary | std::ios::trunc);
    out << settings_text(i % 2 ? a : b);
  });
  per_call("load_settings_file", 20000, [&](int) {
    SettingsValues v;
    load_settings_file(path, v);
  });
  std::error_code ec;
  std::filesystem::remove(platform::fs_path(path), ec);
  return 0;
}
