// The input list with many entries: adding them, removing a selection of them, clearing.
//
//   task_list_bench [entries]   prints milliseconds for each step (default 3000 entries):
//                               add all; remove every line selected; remove a selection of
//                               three long runs; remove every other line; clear
// Needs a display (scripts/with-display.sh). The files are empty; nothing is converted.
#include <tcl.h>
#include <tk.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "bench_support.h"

namespace {

using lumivex::bench::Clock;
using lumivex::bench::ms_since;
using lumivex::bench::QuietDesktop;

// Selects the lines for which `pick(i)` holds, removes them and returns the milliseconds.
template <class Pick>
double remove_lines(lumivex::GifConverterApp& app, Pick pick) {
  const size_t n = app.task_items.size();
  app.interp.call({app.window->file_list, "selection", "clear", "0", "end"});
  for (size_t i = 0; i < n; ++i)
    if (pick(i)) app.interp.call({app.window->file_list, "selection", "set", std::to_string(i)});
  auto t0 = Clock::now();
  app.remove_selected();
  app.interp.call({"update"});
  return ms_since(t0);
}

}  // namespace

int main(int argc, char** argv) {
  const size_t entries = argc > 1 ? static_cast<size_t>(std::max(1, std::atoi(argv[1]))) : 3000;
  Tcl_Interp* raw = lumivex::bench::start_tk(argv[0]);
  if (!raw) return 2;
  lumivex::tk::Interp interp(raw);
  const std::string dir = lumivex::bench::make_temp_dir("list-bench");
  if (dir.empty()) return 1;
  // Camera names: all of one width, as a card full of clips gives them.
  std::vector<std::string> files;
  for (size_t i = 0; i < entries; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/DSC%05zu.MP4", i);
    files.push_back(dir + name);
    std::ofstream(files.back()).put('\n');
  }

  QuietDesktop desktop;
  lumivex::AppEnvironment env;
  env.desktop = &desktop;
  env.settings_file = dir + "/lumivex_settings.json";
  env.find_ffmpeg = [] { return std::optional<std::string>(); };
  auto* app = new lumivex::GifConverterApp(interp, std::move(env));
  interp.call({"update"});

  auto add_all = [&] {
    auto t0 = Clock::now();
    app->_add_paths(files);
    interp.call({"update"});
    return ms_since(t0);
  };
  std::printf("entries                      %zu\n", entries);
  std::printf("add all                      %8.1f ms\n", add_all());
  std::printf("remove all, selected         %8.1f ms\n", remove_lines(*app, [](size_t) { return true; }));
  add_all();
  std::printf("remove three runs            %8.1f ms\n",
              remove_lines(*app, [&](size_t i) { return i % (entries / 3 + 1) != 0; }));
  app->clear_list();
  add_all();
  std::printf("remove every other line      %8.1f ms\n",
              remove_lines(*app, [](size_t i) { return i % 2 == 0; }));
  auto t0 = Clock::now();
  app->clear_list();
  interp.call({"update"});
  std::printf("clear                        %8.1f ms\n", ms_since(t0));

  delete app;
  std::filesystem::remove_all(dir);
  return 0;
}
