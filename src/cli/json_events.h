// The run as JSON Lines for programs (--json): one object per line, each with an "event"
// member. The README lists every member.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "convert/batch_run.h"
#include "convert/run_progress.h"

namespace lumivex::cli {

// What the start event tells about the run.
struct RunStart {
  int total = 0;
  int jobs = 1;
  std::string output_dir;
  std::string ffmpeg;
  std::string preset;        // the window's text
  bool tags = true;          // parameter tags in the names
  RunParams run;
  std::optional<std::uintmax_t> max_bytes;  // the size budget, when the run fits one
  std::vector<std::pair<std::string, std::string>> skipped;  // (input, reason)
};

// Each returns one line, ending in "\n". Texts that are not UTF-8 (a file name on POSIX may
// hold any bytes) carry U+FFFD in place of the bytes that are not.
std::string start_event(const RunStart& start);
std::string progress_event(const RunProgress& progress);
std::string finished_event(int index, const std::string& input, const VideoOutcome& outcome);
// The same event for a run with a size budget, with a "fit" member: the settings chosen
// and the published size, or on failure the smallest size reached and its settings.
std::string fitted_event(int index, const std::string& input, const FitOutcome& fit,
                         std::uintmax_t budget);
std::string summary_event(const BatchSummary& summary, bool interrupted, int exit_code);

}  // namespace lumivex::cli
