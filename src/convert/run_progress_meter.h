// A run's progress from its counts and the fractions of the videos running: the percent
// rises only and stays below the whole-video step of the videos done plus those running;
// the time left follows from the pace so far.
#pragma once

#include <vector>

#include "convert/run_progress.h"

namespace lumivex {

class RunProgressMeter {
 public:
  explicit RunProgressMeter(int total) : total_(total) {}

  // The progress with `done` videos handled and `running` (in index order) under way,
  // `elapsed_seconds` into the run. A running video counts at most as nearly done: its
  // exact step comes when it ends. The time left is estimated once the run is some way in
  // and every running video has a known length.
  RunProgress measure(int done, std::vector<JobProgress> running, double elapsed_seconds);

 private:
  int total_;
  double highest_ = 0;
};

}  // namespace lumivex
