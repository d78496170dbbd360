// The run's reporter for the terminal program: a live display redrawn in place, plain
// lines, JSON Lines, or nothing. Called from the workers and from the interrupt watch, so
// every write happens under one lock and whole lines never interleave.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/json_events.h"
#include "convert/batch_run.h"
#include "platform/console.h"

namespace lumivex::cli {

enum class Display {
  live,   // a terminal that can redraw: the bar and the running videos stay under the lines
  lines,  // one line per finished video (a pipe, a file, or a terminal that cannot redraw)
  json,   // JSON Lines on standard output
  quiet,  // nothing but the notes on standard error
};

// Where the texts go: the write of a whole text to a stream, and the terminal's width
// (0 when unknown).
struct ConsoleOut {
  std::function<void(platform::StdStream, std::string_view)> write;
  std::function<int()> columns;
};

class CliReporter : public BatchReporter {
 public:
  // `terminal`: standard output is a terminal (plain lines then also show the overall line
  // now and then).
  CliReporter(Display display, ConsoleOut out, bool terminal = false);

  void log(const std::string& line) override;
  void status(const std::string& /*text*/) override {}
  void progress(double percent) override;
  void run_progress(const RunProgress& progress) override;
  void video_finished(int index, const std::string& input, const VideoOutcome& outcome) override;
  void video_fitted(int index, const std::string& input, const FitOutcome& fit) override;
  void finished(const BatchSummary& /*summary*/) override {}

  // Before the first video: the count, the output folder and the skipped inputs.
  void start(const RunStart& start);
  // A message for the person at the terminal (standard error), such as the answer to Ctrl-C.
  void notice(const std::string& text);
  // After the run: the summary, in every display but quiet.
  void summary(const BatchSummary& summary, bool interrupted, int exit_code);

 private:
  void write_lines(platform::StdStream stream, const std::vector<std::string>& lines);
  void erase_block();
  void draw_block();
  // A video handled: the counts, then its event or its line, made only when shown.
  void tell_finished(int index, const std::function<std::string()>& event,
                     const std::function<std::string()>& line);

  Display display_;
  ConsoleOut out_;
  bool terminal_;
  std::mutex mutex_;
  RunProgress last_;   // what the live block shows
  int block_lines_ = 0;  // lines of the live block now on the screen
  std::uintmax_t budget_ = 0;  // the run's size budget, when it fits one
  std::optional<std::chrono::steady_clock::time_point> last_overall_;
};

}  // namespace lumivex::cli
