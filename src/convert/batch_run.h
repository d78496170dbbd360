// A batch run without any window: the videos of one run converted in order by one or more
// workers, each video through convert_video, with counts, the failure list and a final
// summary reported through a thread-safe BatchReporter. The window runs it with one worker;
// a terminal front end may run it with several.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/reporter.h"
#include "convert/convert_video.h"
#include "convert/fit_video.h"
#include "convert/run_progress.h"
#include "convert/run_params.h"
#include "platform/process.h"

namespace lumivex {

// What a run converts and how; fixed when the run starts.
struct BatchParams {
  std::string ffmpeg;               // the FFmpeg executable
  std::vector<std::string> videos;  // in order, without duplicates
  std::string out_dir;              // exists
  RunParams run;                    // the form and its numbers, as read at Start
  // A size budget in bytes: each video is fitted under it (fit_video) instead of converted
  // with the run's numbers, which become the fit's upper bound.
  std::optional<std::uintmax_t> max_bytes;
};

// A fit's outcome as a video's: the published file or package folder and the fitted size.
inline VideoOutcome fitted_outcome(const FitOutcome& fit) {
  return {.ok = fit.ok, .error = fit.error, .output = fit.result_path, .bytes = fit.bytes};
}

// The counts a run ends with. `failed` holds (input path, error text) in the order in which
// the videos failed.
struct BatchSummary {
  int total = 0;
  int processed = 0;  // handled, successes and failures alike
  int success_count = 0;
  std::vector<std::pair<std::string, std::string>> failed;
};

// The run's channels: the log, status and progress of Reporter, plus the end of the run.
// Called from the workers; an implementation must accept calls from any thread. finished
// comes last, after every other call of the run.
class BatchReporter : public Reporter {
 public:
  virtual void finished(const BatchSummary& summary) = 0;
  // How far the run is between the whole-video steps, at most about ten times a second.
  virtual void run_progress(const RunProgress& /*progress*/) {}
  // One video handled: `index` is its place in the run's list, `input` its path. Comes
  // after the video's own log lines.
  virtual void video_finished(int /*index*/, const std::string& /*input*/,
                              const VideoOutcome& /*outcome*/) {}
  // One video of a run with a size budget handled, with the settings chosen (or the
  // smallest reached). By default told as video_finished, with the fitted size.
  virtual void video_fitted(int index, const std::string& input, const FitOutcome& fit) {
    video_finished(index, input, fitted_outcome(fit));
  }
};

// One run's stop. A stop request lets the running videos finish and starts no new one;
// ending the processes also ends this run's running FFmpeg children (their videos fail and
// leave nothing behind). Nothing outside the run is touched, and a later run has its own.
class BatchCancel {
 public:
  // The flag to watch; the window passes its own stop request, others a flag of their own.
  explicit BatchCancel(std::atomic<bool>& stop_requested)
      : stop_requested_(stop_requested), children_(std::make_shared<platform::ChildGroup>()) {}

  void request_stop() { stop_requested_.store(true); }
  bool stop_requested() const { return stop_requested_.load(); }
  void end_processes() {
    request_stop();
    children_->end();
  }
  const std::shared_ptr<platform::ChildGroup>& children() const { return children_; }

 private:
  std::atomic<bool>& stop_requested_;
  std::shared_ptr<platform::ChildGroup> children_;
};

struct BatchOptions {
  int workers = 1;  // videos converted at the same time, at least 1
  // Makes the runner for one worker; by default a SystemProcessRunner in the cancel's group.
  std::function<std::unique_ptr<ProcessRunner>(const BatchCancel&)> make_runner;
};

// Converts every video, returns the summary after reporting it through finished. Runs on
// the calling thread (with workers - 1 more threads when asked for more); never throws.
// With several workers the videos still start in input order and each one's output name is
// taken in that order, so a source gets the same name whatever the number of workers.
BatchSummary run_batch(const BatchParams& params, BatchReporter& reporter, NameSource& names,
                       BatchCancel& cancel, const BatchOptions& options = {});

}  // namespace lumivex
