// What a person sees of a run on a terminal: the overall bar with the count and the time
// left, one line per running video, the line of each finished video and the summary.
// Texts only; cli_reporter decides where and when they are written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "convert/batch_run.h"
#include "convert/run_progress.h"

namespace lumivex::cli {

// Columns a text takes on a terminal: 2 for East Asian wide and full-width characters
// and emoji, 0 for control characters, 1 otherwise.
int display_width(std::string_view text);

// The longest start of `text` (whole characters) that fits in `columns`.
std::string fit_width(std::string_view text, int columns);

// Seconds as "m:ss", or "h:mm:ss" from an hour on; negative values read as 0.
std::string clock_text(double seconds);

// The live block: "[#####.....]  45%  3/8  剩余 0:42", then "  [4] name  37%  0:05" for
// each running video (its share unknown: "进行中"), each cut to `columns` when that is
// above 0.
std::vector<std::string> live_lines(const RunProgress& progress, int columns);

// The overall line alone, for terminals that cannot redraw.
std::string overall_line(const RunProgress& progress);

// One finished video: "[成功] input -> output (0.12 MB)" or "[失败] input -> error".
std::string finished_line(const std::string& input, const VideoOutcome& outcome);
// The same for a video fitted to a size budget: a success names the settings chosen.
std::string fitted_line(const std::string& input, const FitOutcome& fit);

// The end of a run: the window's summary line, then "[失败汇总] input -> error" for each
// failure.
std::vector<std::string> summary_lines(const BatchSummary& summary, bool interrupted);

}  // namespace lumivex::cli
