#include "convert/run_progress_meter.h"

#include <algorithm>

namespace lumivex {

namespace {

// How much of a running video counts before it ends.
constexpr double kRunningAtMost = 0.995;
// Before this, the pace says little about the rest.
constexpr double kEstimateAfterSeconds = 2.0;
constexpr double kEstimateAfterPercent = 1.0;

}  // namespace

RunProgress RunProgressMeter::measure(int done, std::vector<JobProgress> running,
                                      double elapsed_seconds) {
  RunProgress p{.elapsed_seconds = elapsed_seconds, .done = done, .total = total_};
  if (total_ <= 0) return p;
  double videos = done;
  bool lengths_known = true;
  for (const JobProgress& job : running) {
    if (job.fraction)
      videos += std::clamp(*job.fraction, 0.0, kRunningAtMost);
    else
      lengths_known = false;
  }
  highest_ = std::clamp(videos / total_ * 100.0, highest_, 100.0);
  p.percent = highest_;
  if (lengths_known && p.percent >= kEstimateAfterPercent &&
      elapsed_seconds >= kEstimateAfterSeconds)
    p.seconds_left = elapsed_seconds * (100.0 - p.percent) / p.percent;
  p.running = std::move(running);
  return p;
}

}  // namespace lumivex
