// How far one video's commands have come, as a fraction of the whole video. The worker
// converting the video feeds it FFmpeg's progress reports; another thread may read the
// fraction at any time.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "convert/progress_reader.h"

namespace lumivex {

// One command of a video.
struct ProgressStep {
  double share = 1;  // of the whole video; a video's steps add up to 1
  // Above 0: the command reports no output time until its end (the GIF's palette pass, the
  // live package's cover), so its share fills by elapsed time against this many seconds.
  double expected_seconds = 0;
};

// The steps of a form whose result is `length` seconds long (see video_progress.cpp for the
// model behind the shares).
std::vector<ProgressStep> progress_steps(const std::string& output_mode, double length);

// The part of a step done: `out_seconds` of `length` for a step that reports its output
// time, else `seconds_in_step` against the step's expected seconds (nine tenths by then,
// approaching the whole without reaching it).
double step_fraction(const ProgressStep& step, std::optional<double> out_seconds, double length,
                     double seconds_in_step);

class VideoProgress {
 public:
  using Clock = std::chrono::steady_clock;

  // The video's commands start: a result `length` seconds long (no value: unknown, and the
  // video then has no fraction), made by the form's commands in order.
  void begin(std::optional<double> length, const std::string& output_mode,
             Clock::time_point now = Clock::now());
  // Command `step` (from 0) starts.
  void step_started(std::size_t step, Clock::time_point now = Clock::now());
  // The running command's newest complete report.
  void step_report(const ProgressSnapshot& snapshot, Clock::time_point now = Clock::now());

  bool begun() const;
  // 0 to 1, never falling; no value before begin or when the length is unknown. Between
  // two reports (FFmpeg writes one every half second) the output time moves on at the
  // pace of the last two, for at most one such interval.
  std::optional<double> fraction(Clock::time_point now = Clock::now()) const;

 private:
  mutable std::mutex mutex_;
  bool begun_ = false;
  std::optional<double> length_;
  std::vector<ProgressStep> steps_;
  std::size_t step_ = 0;
  Clock::time_point step_start_{};
  std::optional<double> out_seconds_;  // the running step's last output time
  Clock::time_point out_at_{};         // when it arrived
  double out_pace_ = 0;                // output seconds per second, from the last two
  mutable double highest_ = 0;
};

}  // namespace lumivex
