// How far a run has come while its videos convert: what the window's bar and status line
// and a terminal's live display show between the whole-video steps.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumivex {

// One video being converted.
struct JobProgress {
  int index = 0;                   // its place in the run's list, from 0
  std::string input;               // its path, as given
  std::optional<double> fraction;  // 0 to 1 of this video; no value: its length is unknown
  double elapsed_seconds = 0;      // since this video started
};

// The whole run. `percent` only rises and never passes the whole-video step of the videos
// done so far plus those running; the exact steps still come through Reporter::progress
// when a video ends.
struct RunProgress {
  double percent = 0;                  // 0 to 100
  std::optional<double> seconds_left;  // the whole run, once it can be estimated
  double elapsed_seconds = 0;          // since the run started
  int done = 0;                        // videos handled (succeeded or failed)
  int total = 0;
  std::vector<JobProgress> running;    // in index order
};

}  // namespace lumivex
