/*
 * Formats the terminal texts of a run. display_width and fit_width measure text per code point
 * through char_width, so lines with wide characters are cut only at whole characters. bar,
 * percent_text and clock_text build overall_line, which live_lines puts ahead of one line per
 * running job. The finished, fitted and summary lines show paths through display_path.
 */
#include "cli/progress_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/display_path.h"
#include "base/text.h"
#include "convert/naming.h"

namespace lumivex::cli {

namespace {

// The bar's width in cells: 50% fills 12 of them.
constexpr int kBarCells = 24;

bool is_wide(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0x303E) ||
         (cp >= 0x3041 && cp <= 0x33FF) || (cp >= 0x3400 && cp <= 0x4DBF) ||
         (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xA000 && cp <= 0xA4CF) ||
         (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1F64F) ||
         (cp >= 0x1F900 && cp <= 0x1F9FF) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

int char_width(char32_t cp) {
  // Control characters take no column, so they neither widen nor cut a line.
  if (cp < 0x20 || cp == 0x7F) return 0;
  return is_wide(cp) ? 2 : 1;
}

std::string percent_text(double percent) {
  char buf[16];
  // The percent is clamped and then truncated, so 99.9 prints " 99%". The %3d padding keeps the
  // bar's columns aligned.
  std::snprintf(buf, sizeof buf, "%3d%%", static_cast<int>(std::clamp(percent, 0.0, 100.0)));
  return buf;
}

std::string bar(double percent) {
  // Truncates the filled count: 45% gives 10.8, so 10 '#' cells and 14 '.' cells.
  int filled = static_cast<int>(std::clamp(percent, 0.0, 100.0) / 100.0 * kBarCells);
  return "[" + std::string(static_cast<size_t>(filled), '#') +
         std::string(static_cast<size_t>(kBarCells - filled), '.') + "]";
}

std::string megabytes(std::uintmax_t bytes) {
  char buf[64];
  // Divides by 1048576 with two decimals: 125829 bytes prints "0.12".
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(bytes) / 1048576.0);
  return buf;
}

}  // namespace

int display_width(std::string_view text) {
  int width = 0;
  size_t pos = 0;
  while (pos < text.size()) width += char_width(next_code_point(text, pos));
  return width;
}

std::string fit_width(std::string_view text, int columns) {
  int width = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t at = pos;
    int w = char_width(next_code_point(text, pos));
    // Cuts before the character that would overflow. With columns 5, "ab中文" keeps "ab中" (width 4),
    // so a wide character may leave one column unused.
    if (width + w > columns) return std::string(text.substr(0, at));
    width += w;
  }
  return std::string(text);
}

std::string clock_text(double seconds) {
  // NaN, infinity and values of zero or less read as 0, and other values round to the nearest
  // second: 59.6 gives "1:00", and 3725 gives "1:02:05".
  long long s = std::isfinite(seconds) && seconds > 0 ? std::llround(seconds) : 0;
  char buf[48];
  if (s >= 3600)
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
  return buf;
}

std::string overall_line(const RunProgress& p) {
  std::string line = bar(p.percent) + " " + percent_text(p.percent) + "  " +
                     std::to_string(p.done) + "/" + std::to_string(p.total);
  // Without an estimate a fixed "--:--" holds the place, so the line keeps its shape.
  line += p.seconds_left ? "  剩余 " + clock_text(*p.seconds_left) : "  剩余 --:--";
  return line;
}

std::vector<std::string> live_lines(const RunProgress& p, int columns) {
  std::vector<std::string> lines{overall_line(p)};
  for (const JobProgress& job : p.running) {
    // job.fraction runs from 0 to 1, so it is scaled to a percent before formatting.
    std::string share = job.fraction ? percent_text(*job.fraction * 100.0) : "进行中";
    // Numbers jobs from 1 and shows only the last path component.
    lines.push_back("  [" + std::to_string(job.index + 1) + "] " +
                    display_path(last_component(job.input)) + "  " + share + "  " +
                    clock_text(job.elapsed_seconds));
  }
  // A column count of 0 or below leaves every line uncut.
  if (columns > 0)
    for (std::string& line : lines) line = fit_width(line, columns);
  return lines;
}

std::string finished_line(const std::string& input, const VideoOutcome& outcome) {
  if (!outcome.ok) return "[失败] " + display_path(input) + " -> " + outcome.error;
  return "[成功] " + display_path(input) + " -> " + display_path(outcome.output) + " (" +
         megabytes(outcome.bytes) + " MB)";
}

std::string fitted_line(const std::string& input, const FitOutcome& fit) {
  std::string line = finished_line(input, fitted_outcome(fit));
  // Inserts just before the closing ")" of the success form, so the settings from rung_text follow
  // the size inside the parentheses. A failure is left as finished_line wrote it.
  if (fit.ok && fit.chosen) line.insert(line.size() - 1, "，" + rung_text(*fit.chosen));
  return line;
}

std::vector<std::string> summary_lines(const BatchSummary& s, bool interrupted) {
  std::vector<std::string> lines;
  // The stopped form appears only when something is still unprocessed. An interrupt after the last
  // video still gives the completion line.
  if (interrupted && s.processed < s.total)
    lines.push_back("已停止：已处理 " + std::to_string(s.processed) + "/" + std::to_string(s.total) +
                    "，成功 " + std::to_string(s.success_count));
  else
    lines.push_back("处理完成：共 " + std::to_string(s.total) + " 个，成功 " +
                    std::to_string(s.success_count) + "，失败 " + std::to_string(s.failed.size()));
  for (const auto& [input, error] : s.failed)
    lines.push_back("[失败汇总] " + display_path(input) + " -> " + error);
  return lines;
}

}  // namespace lumivex::cli
