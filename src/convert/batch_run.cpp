#include "convert/batch_run.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "convert/run_progress_meter.h"

namespace lumivex {

namespace {

// The state the workers share: which video is next, and the counts. Everything under one
// lock; the conversions themselves run outside it.
class BatchState {
 public:
  using Clock = VideoProgress::Clock;

  BatchState(const BatchParams& params, BatchCancel& cancel)
      : params_(params),
        cancel_(cancel),
        meter_(static_cast<int>(params.videos.size())),
        started_(Clock::now()) {
    summary_.total = static_cast<int>(params.videos.size());
  }

  // The video `index` starts: where its commands report how far they are, until record.
  VideoProgress& start_video(int index) {
    std::lock_guard lock(mutex_);
    auto& slot = running_[index];
    slot = std::make_unique<RunningVideo>();
    slot->started = Clock::now();
    return slot->progress;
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
    running_.erase(index);  // with the count, so that no report counts the video twice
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

  // Reports how far the run is, when there is something new to say. Under the lock, so that
  // a report never follows the end of a video it shows as running.
  void report_progress(BatchReporter& reporter) {
    std::lock_guard lock(mutex_);
    const Clock::time_point now = Clock::now();
    std::vector<JobProgress> jobs;
    bool news = false;  // a running video has moved, or shows the time spent on it
    for (const auto& [index, video] : running_) {
      if (!video->progress.begun()) continue;  // its commands have not started yet
      JobProgress job{.index = index,
                      .input = params_.videos[static_cast<size_t>(index)],
                      .fraction = video->progress.fraction(now),
                      .elapsed_seconds = seconds_since(video->started, now)};
      news = news || !job.fraction || *job.fraction > 0;
      jobs.push_back(std::move(job));
    }
    if (!news) return;  // every running video is at its very start (or not begun)
    RunProgress progress = meter_.measure(summary_.processed, std::move(jobs),
                                          seconds_since(started_, now));
    if (!changed(progress)) return;
    reporter.run_progress(progress);
    last_reported_ = std::move(progress);
  }

  NameClaims& claims() { return claims_; }
  ToneMapSupport& tone_map_support() { return tone_map_support_; }

 private:
  struct RunningVideo {
    Clock::time_point started;
    VideoProgress progress;
  };

  static double seconds_since(Clock::time_point from, Clock::time_point now) {
    return std::chrono::duration<double>(now - from).count();
  }

  // Whether `next` says anything the last report did not: another percent, other videos or
  // fractions, another whole second of a time shown.
  bool changed(const RunProgress& next) const {
    if (!last_reported_) return true;
    const RunProgress& last = *last_reported_;
    auto whole = [](std::optional<double> s) { return s ? static_cast<long long>(*s) : -1LL; };
    if (next.percent != last.percent || next.done != last.done ||
        whole(next.seconds_left) != whole(last.seconds_left) ||
        next.running.size() != last.running.size())
      return true;
    for (size_t i = 0; i < next.running.size(); ++i) {
      const JobProgress& a = next.running[i];
      const JobProgress& b = last.running[i];
      if (a.index != b.index || a.fraction != b.fraction ||
          static_cast<long long>(a.elapsed_seconds) != static_cast<long long>(b.elapsed_seconds))
        return true;
    }
    return false;
  }

  const BatchParams& params_;
  BatchCancel& cancel_;
  std::mutex mutex_;
  int next_ = 0;
  BatchSummary summary_;
  NameClaims claims_;
  ToneMapSupport tone_map_support_;  // whether FFmpeg can tone-map, asked once per run
  std::map<int, std::unique_ptr<RunningVideo>> running_;  // by index, so in index order
  RunProgressMeter meter_;
  const Clock::time_point started_;
  std::optional<RunProgress> last_reported_;
};

// Reports the run's progress about ten times a second on a thread of its own, from its
// start until stop, which waits for the last report to end.
class ProgressTicker {
 public:
  ProgressTicker(BatchState& state, BatchReporter& reporter) {
    try {
      thread_ = std::thread([this, &state, &reporter] {
        std::unique_lock lock(mutex_);
        while (!cv_.wait_for(lock, kInterval, [this] { return stopping_; })) {
          lock.unlock();
          state.report_progress(reporter);
          lock.lock();
        }
      });
    } catch (const std::system_error&) {
      // No thread: the run goes on with the whole-video steps alone.
    }
  }
  ~ProgressTicker() { stop(); }
  ProgressTicker(const ProgressTicker&) = delete;
  ProgressTicker& operator=(const ProgressTicker&) = delete;

  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  static constexpr std::chrono::milliseconds kInterval{100};
  std::mutex mutex_;
  std::condition_variable cv_;
  bool stopping_ = false;
  std::thread thread_;
};

std::unique_ptr<ProcessRunner> default_runner(const BatchCancel& cancel) {
  return std::make_unique<SystemProcessRunner>(cancel.children());
}

// One worker: takes videos in order until none is left, converting (or fitting) each.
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
                 .tone_map_support = &state.tone_map_support(),
                 .progress = &state.start_video(*index)};
    VideoOutcome outcome;
    if (params.max_bytes) {
      FitOutcome fit = fit_video(job, *params.max_bytes, reporter, runner, names);  // never throws
      outcome = fitted_outcome(fit);
      reporter.video_fitted(*index, job.src, fit);
    } else {
      outcome = convert_video(job, reporter, runner, names);  // never throws
      reporter.video_finished(*index, job.src, outcome);
    }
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

    ProgressTicker ticker(state, reporter);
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
    ticker.stop();  // its last report ends before finished
  } catch (...) {
    // A step never throws; should anything else fail, the run still ends with its summary.
  }
  BatchSummary summary = state.summary();
  reporter.finished(summary);
  return summary;
}

}  // namespace lumivex
