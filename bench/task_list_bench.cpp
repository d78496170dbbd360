// The input list with many entries: adding them, removing a selection of them, clearing.
//
//   task_list_bench [entries] [rounds]
//
// Prints, for each step, the milliseconds until the window is idle again (the handler plus
// Tk's redrawing), and after it the milliseconds the log panel then takes to measure its
// new lines (Tk does that in the background, in slices, but it is work the window does).
// With several rounds each figure is the median of the rounds, with the smallest and the
// largest beside it. Default: 10,000 entries, one round. The steps, in this order:
//   add all                  all entries to the empty list
//   remove every other line  the 1st, 3rd, 5th... line selected
//   add the missing half     all entries offered again to the half-full list
//   remove all, selected     every line selected
//   remove three runs        all but three lines selected, in three long runs
//   clear                    "清空列表" on the full list
// Needs a display (scripts/with-display.sh). The files are empty; nothing is converted.
#include <tcl.h>
#include <tk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "bench_support.h"

namespace {

using lumivex::bench::Clock;
using lumivex::bench::ms_since;
using lumivex::bench::QuietDesktop;

struct Timing {
  double handler_ms;  // until idle
  double log_ms;      // the log panel's deferred measuring afterwards
};

// Times `step` until the window is idle, then the log panel's catching up.
Timing timed(lumivex::GifConverterApp& app, const std::function<void()>& step) {
  auto t0 = Clock::now();
  step();
  app.interp.call({"update"});
  Timing t{.handler_ms = ms_since(t0), .log_ms = 0};
  t0 = Clock::now();
  app.interp.call({app.window->log_text, "sync"});
  t.log_ms = ms_since(t0);
  return t;
}

// Selects the lines for which `pick(i)` holds (outside the timing); the step removes them.
template <class Pick>
std::function<void()> select_then_remove(lumivex::GifConverterApp& app, Pick pick) {
  const size_t n = app.task_items.size();
  app.interp.call({app.window->file_list, "selection", "clear", "0", "end"});
  for (size_t i = 0; i < n;) {
    if (!pick(i)) {
      ++i;
      continue;
    }
    size_t last = i;
    while (last + 1 < n && pick(last + 1)) ++last;
    app.interp.call({app.window->file_list, "selection", "set", std::to_string(i), std::to_string(last)});
    i = last + 1;
  }
  app.interp.call({"update"});
  return [&app] { app.remove_selected(); };
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const size_t entries = argc > 1 ? static_cast<size_t>(std::max(2, std::atoi(argv[1]))) : 10000;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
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

  struct Step {
    const char* name;
    std::function<std::function<void()>()> prepare;  // untimed; gives the timed action
    std::vector<Timing> times;
  };
  auto add_all = [&] { return std::function<void()>([&] { app->_add_paths(files); }); };
  const size_t run = entries / 3 + 1;
  std::vector<Step> steps = {
      {"add all", add_all, {}},
      {"remove every other line",
       [&] { return select_then_remove(*app, [](size_t i) { return i % 2 == 0; }); }, {}},
      {"add the missing half", add_all, {}},
      {"remove all, selected",
       [&] { return select_then_remove(*app, [](size_t) { return true; }); }, {}},
      {"remove three runs",
       [&] {
         app->_add_paths(files);
         return select_then_remove(*app, [run](size_t i) { return i % run != 0; });
       },
       {}},
      {"clear",
       [&] {
         app->_add_paths(files);
         interp.call({"update"});
         return std::function<void()>([&] { app->clear_list(); });
       },
       {}},
  };
  std::printf("entries %zu, rounds %d%s\n", entries, rounds,
              rounds > 1 ? " (median, smallest-largest)" : "");
  std::printf("%-26s %10s %10s\n", "step", "until idle", "log lines");
  std::fflush(stdout);
  auto print = [rounds](const Step& s) {
    std::vector<double> handler, log;
    for (const auto& t : s.times) {
      handler.push_back(t.handler_ms);
      log.push_back(t.log_ms);
    }
    std::printf("%-26s %7.1f ms %7.1f ms", s.name, median(handler), median(log));
    if (rounds > 1) {
      std::printf("   (%.1f-%.1f, %.1f-%.1f)", *std::min_element(handler.begin(), handler.end()),
                  *std::max_element(handler.begin(), handler.end()),
                  *std::min_element(log.begin(), log.end()),
                  *std::max_element(log.begin(), log.end()));
    }
    std::printf("\n");
    std::fflush(stdout);
  };
  for (int r = 0; r < rounds; ++r) {
    // Each round starts from the empty list; the log panel keeps growing, as it does for a user.
    app->clear_list();
    interp.call({"update"});
    for (auto& s : steps) {
      auto action = s.prepare();
      s.times.push_back(timed(*app, action));
      if (rounds == 1) print(s);  // at once: a slow step shows while the next one runs
    }
  }
  if (rounds > 1)
    for (const auto& s : steps) print(s);

  delete app;
  std::filesystem::remove_all(dir);
  return 0;
}
