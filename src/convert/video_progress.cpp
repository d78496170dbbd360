#include "convert/video_progress.h"

#include <algorithm>
#include <cmath>

#include "convert/naming.h"

namespace lumivex {

namespace {

// The model for the commands that report no time, measured with Debian's FFmpeg 5.1 on a
// 2-core machine, 20 s of a 640 px source made into a 640 px GIF at 15 fps: the palette
// pass took 1.25 s (16 times faster than the video plays), the drawing pass 2.76 s. So the
// palette pass is given 0.3 of a GIF and 1/16 of the result's length as its expected time;
// once it ends, the drawing pass's own reports take over from its true start. The live
// package's cover is a single picture: a small share, expected in about a second.
constexpr double kPaletteShare = 0.3;
constexpr double kPaletteSpeed = 16.0;
constexpr double kCoverShare = 0.05;
constexpr double kCoverSeconds = 1.0;
// FFmpeg writes a report every half second: how far the output time is carried on past
// the last one.
constexpr double kReportInterval = 0.5;

double seconds_between(VideoProgress::Clock::time_point from, VideoProgress::Clock::time_point to) {
  return std::max(0.0, std::chrono::duration<double>(to - from).count());
}

}  // namespace

std::vector<ProgressStep> progress_steps(const std::string& output_mode, double length) {
  if (output_mode == "GIF")
    return {{.share = kPaletteShare, .expected_seconds = std::max(0.5, length / kPaletteSpeed)},
            {.share = 1 - kPaletteShare}};
  if (is_live_mode(output_mode))
    return {{.share = kCoverShare, .expected_seconds = kCoverSeconds}, {.share = 1 - kCoverShare}};
  return {{.share = 1}};
}

double step_fraction(const ProgressStep& step, std::optional<double> out_seconds, double length,
                     double seconds_in_step) {
  if (step.expected_seconds > 0) {
    const double t = std::max(0.0, seconds_in_step) / step.expected_seconds;
    // Straight to nine tenths at the expected time, then ever slower towards the whole.
    return t < 1 ? 0.9 * t : 1 - 0.1 * std::exp(-(t - 1));
  }
  if (!out_seconds || length <= 0) return 0;
  return std::clamp(*out_seconds / length, 0.0, 1.0);
}

void VideoProgress::begin(std::optional<double> length, const std::string& output_mode,
                          Clock::time_point now) {
  std::lock_guard lock(mutex_);
  begun_ = true;
  length_ = length && *length > 0 ? length : std::nullopt;
  steps_ = progress_steps(output_mode, length_.value_or(0));
  step_ = 0;
  step_start_ = now;
  out_seconds_.reset();
  out_pace_ = 0;
}

void VideoProgress::step_started(std::size_t step, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  step_ = std::min(step, steps_.empty() ? 0 : steps_.size() - 1);
  step_start_ = now;
  out_seconds_.reset();
  out_pace_ = 0;
}

void VideoProgress::step_report(const ProgressSnapshot& snapshot, Clock::time_point now) {
  if (!snapshot.out_time_us) return;
  std::lock_guard lock(mutex_);
  const double out = static_cast<double>(*snapshot.out_time_us) / 1e6;
  if (out_seconds_ && out > *out_seconds_) {
    const double wall = seconds_between(out_at_, now);
    if (wall > 0) out_pace_ = (out - *out_seconds_) / wall;
  }
  out_seconds_ = out;
  out_at_ = now;
}

bool VideoProgress::begun() const {
  std::lock_guard lock(mutex_);
  return begun_;
}

std::optional<double> VideoProgress::fraction(Clock::time_point now) const {
  std::lock_guard lock(mutex_);
  if (!begun_ || !length_ || steps_.empty()) return std::nullopt;
  double done = 0;
  for (std::size_t i = 0; i < step_; ++i) done += steps_[i].share;
  std::optional<double> out = out_seconds_;
  if (out) *out += out_pace_ * std::min(seconds_between(out_at_, now), kReportInterval);
  const ProgressStep& step = steps_[step_];
  done += step.share * step_fraction(step, out, *length_, seconds_between(step_start_, now));
  highest_ = std::max(highest_, std::min(done, 1.0));
  return highest_;
}

}  // namespace lumivex
