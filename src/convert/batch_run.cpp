#include "convert/batch_run.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace lumivex {

namespace {

// The state the workers share: which video is next, and the counts. Everything under one
// lock; the conversions themselves run outside it.
class BatchState {
 public:
  BatchState(const BatchParams& params, BatchCancel& cancel) : params_(params), cancel_(cancel) {
    summary_.total = static_cast<int>(params.videos.size());
  }

  // The index of the next video to convert, or no value when the list is done or a stop
  // was requested. Indices are handed out in input order.
  std::optional<int> take_next() {
    std::lock_guard lock(mutex_);
    if (next_ >= summary_.total || cancel_.stop_requested()) return std::nullopt;
    return next_++;
  }

  // Counts one handled video; returns the progress in percent after it.
  double record(int index, const VideoOutcome& outcome) {
    std::lock_guard lock(mutex_);
    if (outcome.ok)
      ++summary_.success_count;
    else
      summary_.failed.emplace_back(params_.videos[static_cast<size_t>(index)], outcome.error);
    ++summary_.processed;
    return static_cast<double>(summary_.processed) / summary_.total * 100.0;
  }

  BatchSummary summary() {
    std::lock_guard lock(mutex_);
    return summary_;
  }

  NameClaims& claims() { return claims_; }
  ToneMapSupport& tone_map_support() { return tone_map_support_; }

 private:
  const BatchParams& params_;
  BatchCancel& cancel_;
  std::mutex mutex_;
  int next_ = 0;
  BatchSummary summary_;
  NameClaims claims_;
  ToneMapSupport tone_map_support_;  // whether FFmpeg can tone-map, asked once per run
};

std::unique_ptr<ProcessRunner> default_runner(const BatchCancel& cancel) {
  return std::make_unique<SystemProcessRunner>(cancel.children());
}

// One worker: takes videos in order until none is left, converting each.
void work(const BatchParams& params, BatchState& state, BatchReporter& reporter,
          NameSource& names, ProcessRunner& runner) {
  while (std::optional<int> index = state.take_next()) {
    VideoJob job{.ffmpeg = params.ffmpeg,
                 .src = params.videos[static_cast<size_t>(*index)],
                 .out_dir = params.out_dir,
                 .output_mode = params.run.output_mode,
                 .width = params.run.width,
                 .fps = params.run.fps,
                 .start_at = params.run.start_at,
                 .duration_limit = params.run.duration_limit,
                 .gif_colors = params.run.gif_colors,
                 .index = *index,
                 .total = static_cast<int>(params.videos.size()),
                 .claims = &state.claims(),
                 .tone_map_support = &state.tone_map_support()};
    VideoOutcome outcome = convert_video(job, reporter, runner, names);  // never throws
    reporter.video_finished(*index, job.src, outcome);
    reporter.progress(state.record(*index, outcome));
  }
}

}  // namespace

BatchSummary run_batch(const BatchParams& params, BatchReporter& reporter, NameSource& names,
                       BatchCancel& cancel, const BatchOptions& options) {
  BatchState state(params, cancel);
  try {
    const auto& make_runner = options.make_runner ? options.make_runner : default_runner;
    const int workers = std::clamp(options.workers, 1, std::max(1, state.summary().total));
    std::vector<std::unique_ptr<ProcessRunner>> runners;
    for (int i = 0; i < workers; ++i) runners.push_back(make_runner(cancel));

    std::vector<std::thread> helpers;
    try {
      for (int i = 1; i < workers; ++i)
        helpers.emplace_back(work, std::cref(params), std::ref(state), std::ref(reporter),
                             std::ref(names), std::ref(*runners[static_cast<size_t>(i)]));
    } catch (const std::system_error&) {
      // Fewer threads than asked for: the ones that started, and this one, do the work.
    }
    work(params, state, reporter, names, *runners[0]);
    for (std::thread& t : helpers) t.join();
  } catch (...) {
    // A step never throws; should anything else fail, the run still ends with its summary.
  }
  BatchSummary summary = state.summary();
  reporter.finished(summary);
  return summary;
}

}  // namespace lumivex
