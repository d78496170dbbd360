// Pieces the window benchmarks share.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ui/desktop.h"

namespace lumivex::bench {

using Clock = std::chrono::steady_clock;

inline double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// A desktop that asks nothing and opens nothing; a message box goes to standard error, since
// a benchmark that meets one is measuring the wrong thing.
class QuietDesktop : public Desktop {
 public:
  void show_message(BoxKind, const std::string& title, const std::string& text) override {
    std::fprintf(stderr, "box %s: %s\n", title.c_str(), text.c_str());
  }
  std::vector<std::string> ask_open_files(const std::string&,
                                          const std::vector<FileFilter>&) override {
    return {};
  }
  std::optional<std::string> ask_directory(const std::string&) override { return std::nullopt; }
  std::optional<std::string> open_folder(const std::string&) override { return std::nullopt; }
};

}  // namespace lumivex::bench
