/*
 * Implements the terminal reporter's four displays over one mutex-guarded state. last_ gathers the
 * run's counts and percent from progress, run_progress and finished videos, and never lets them
 * decrease. In live mode each write first erases the block at the bottom, writes its lines, then
 * redraws the block from last_. Finished-video texts are built lazily through callbacks, and
 * plain-line mode throttles the overall line. start must come first, as it sets the total that
 * draw_block needs.
 */
#include "cli/cli_reporter.h"

#include <algorithm>

#include "base/display_path.h"
#include "cli/progress_view.h"
#include "convert/size_budget.h"

namespace lumivex::cli {

namespace {

using platform::StdStream;

// On a terminal, plain-line mode writes the overall line at most once per this interval.
constexpr auto kOverallEvery = std::chrono::seconds(5);

// rfind at position 0 is a prefix test: true only for lines that begin with the note tag.
bool is_note(std::string_view line) { return line.rfind("[提示]", 0) == 0; }

}  // namespace

CliReporter::CliReporter(Display display, ConsoleOut out, bool terminal)
    : display_(display), out_(std::move(out)), terminal_(terminal) {}

void CliReporter::write_lines(StdStream stream, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  // An empty list writes nothing, not even a newline.
  if (!text.empty()) out_.write(stream, text);
}

void CliReporter::erase_block() {
  if (block_lines_ == 0) return;
  // To the first column of the block's first line, then clear to the end of the screen.
  out_.write(StdStream::out, "\x1b[" + std::to_string(block_lines_) + "F\x1b[J");
  block_lines_ = 0;
}

void CliReporter::draw_block() {
  // Before start sets a total, nothing is drawn and block_lines_ stays 0, so the next erase does
  // nothing.
  if (last_.total == 0) return;
  // With no column query set, an unknown width or a one-column terminal, live_lines gets 0.
  int columns = out_.columns ? out_.columns() : 0;
  // One column spare: a line that fills the row exactly would wrap on some terminals.
  std::vector<std::string> lines = live_lines(last_, columns > 1 ? columns - 1 : 0);
  write_lines(StdStream::out, lines);
  block_lines_ = static_cast<int>(lines.size());
}

void CliReporter::log(const std::string& line) {
  // The step's own lines ([处理中], [成功], [失败]) are told by video_finished; its notes
  // (HDR, tone-mapping) matter to the person running it.
  if (!is_note(line)) return;
  std::lock_guard lock(mutex_);
  if (display_ == Display::live) erase_block();
  write_lines(StdStream::err, {line});
  if (display_ == Display::live) draw_block();
}

void CliReporter::progress(double percent) {
  std::lock_guard lock(mutex_);
  // Only remembered here; the screen catches up at the next run_progress or finished video.
  last_.percent = std::max(last_.percent, percent);
}

void CliReporter::run_progress(const RunProgress& progress) {
  std::lock_guard lock(mutex_);
  // Counts reported by finished videos never go back.
  RunProgress shown = progress;
  shown.done = std::max(shown.done, last_.done);
  shown.percent = std::max(shown.percent, last_.percent);
  last_ = shown;
  switch (display_) {
    case Display::json:
      // The JSON event carries the numbers as received, while the block uses the clamped copy.
      out_.write(StdStream::out, progress_event(progress));
      break;
    case Display::live:
      erase_block();
      draw_block();
      break;
    case Display::lines: {
      if (!terminal_) break;
      auto now = std::chrono::steady_clock::now();
      // The first call always writes, since last_overall_ is still empty.
      if (last_overall_ && now - *last_overall_ < kOverallEvery) break;
      last_overall_ = now;
      write_lines(StdStream::out, {overall_line(last_)});
      break;
    }
    case Display::quiet:
      break;
  }
}

void CliReporter::video_finished(int index, const std::string& input, const VideoOutcome& outcome) {
  tell_finished(index, [&] { return finished_event(index, input, outcome); },
                [&] { return finished_line(input, outcome); });
}

void CliReporter::video_fitted(int index, const std::string& input, const FitOutcome& fit) {
  tell_finished(index, [&] { return fitted_event(index, input, fit, budget_); },
                [&] { return fitted_line(input, fit); });
}

void CliReporter::tell_finished(int index, const std::function<std::string()>& event,
                                const std::function<std::string()>& line) {
  std::lock_guard lock(mutex_);
  ++last_.done;
  // E.g. the third of four finished gives 75, unless percent was already higher. A zero total
  // leaves percent alone.
  if (last_.total > 0)
    last_.percent = std::max(last_.percent, 100.0 * last_.done / last_.total);
  // The finished video leaves the running list, so the redrawn block no longer shows it.
  std::erase_if(last_.running, [&](const JobProgress& job) { return job.index == index; });
  switch (display_) {
    case Display::json:
      out_.write(StdStream::out, event());
      break;
    case Display::live:
      erase_block();
      write_lines(StdStream::out, {line()});
      draw_block();
      break;
    case Display::lines:
      write_lines(StdStream::out, {line()});
      break;
    case Display::quiet:
      break;
  }
}

void CliReporter::start(const RunStart& start) {
  std::lock_guard lock(mutex_);
  last_ = RunProgress{.total = start.total};
  // A run without a budget passes 0 to fitted_event.
  budget_ = start.max_bytes.value_or(0);
  // In JSON mode the start event replaces the text lines.
  if (display_ == Display::json) {
    out_.write(StdStream::out, start_event(start));
    return;
  }
  if (display_ == Display::quiet) return;
  std::vector<std::string> lines{"[开始] 共 " + std::to_string(start.total) +
                                 " 个视频，输出目录：" + display_path(start.output_dir)};
  if (start.max_bytes) lines.front() += "，目标体积：" + megabytes_text(*start.max_bytes);
  for (const auto& [input, reason] : start.skipped)
    lines.push_back("[跳过] " + display_path(input) + " -> " + reason);
  write_lines(StdStream::err, lines);
  // The first draw of the block, below the header lines.
  if (display_ == Display::live) draw_block();
}

void CliReporter::notice(const std::string& text) {
  std::lock_guard lock(mutex_);
  if (display_ == Display::live) erase_block();
  write_lines(StdStream::err, {text});
  if (display_ == Display::live) draw_block();
}

void CliReporter::summary(const BatchSummary& summary, bool interrupted, int exit_code) {
  std::lock_guard lock(mutex_);
  switch (display_) {
    case Display::json:
      out_.write(StdStream::out, summary_event(summary, interrupted, exit_code));
      break;
    case Display::live:
      erase_block();
      // The block is erased and not redrawn, so the summary ends the screen output.
      [[fallthrough]];
    case Display::lines:
      write_lines(StdStream::out, summary_lines(summary, interrupted));
      break;
    case Display::quiet:
      break;
  }
}

}  // namespace lumivex::cli
