// Converting one video to fit a size budget: the settings of the size ladder are tried as
// the size search decides (short samples first, then whole encodes), and the first rung
// whose whole result fits is published under the name of the settings it used. Nothing over
// the budget is ever published: a whole result is checked before it gets its name.
//
// For the live package the budget covers the clip. The log shows each whole encode that did
// not fit with its settings (the CRF included) and size, then the settings chosen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/reporter.h"
#include "convert/convert_video.h"
#include "convert/size_ladder.h"
#include "platform/process.h"

namespace lumivex {

// One step of a fit, for a caller that shows progress.
struct FitStep {
  enum class Kind { kSample, kWhole };
  Kind kind = Kind::kSample;
  bool finished = false;      // false: the step begins; true: it ended, with `bytes`
  std::size_t rung = 0;       // its place in the ladder, from 0
  std::size_t rungs = 0;      // the ladder's length
  SizeRung settings;
  std::uintmax_t bytes = 0;   // a sample's guess of the whole size, or a whole result's size
};

struct FitHooks {
  std::function<void(const FitStep&)> on_step;  // called on the converting thread
  // Asked before every step; true ends the fit with kFitStopped (end the runner's child
  // group too, to stop the FFmpeg already running).
  std::function<bool()> stop_requested;
};

inline constexpr const char* kFitStopped = "已停止";

struct FitOutcome {
  bool ok = false;
  std::string error;               // on failure: the text for the run's failure summary
  std::optional<SizeRung> chosen;  // the settings of the published result
  std::size_t chosen_rung = 0;
  std::uintmax_t bytes = 0;        // its size (the live package: the clip's)
  std::string result_path;         // the published file or package folder
  // When nothing fits: the smallest whole result and its settings.
  std::optional<SizeRung> smallest;
  std::uintmax_t smallest_bytes = 0;
  int whole_encodes = 0;
  int samples = 0;

  VideoOutcome video() const { return {.ok = ok, .error = error}; }
};

// The message of a budget that even the last rung misses.
std::string budget_missed_text(std::uintmax_t budget, std::uintmax_t smallest_bytes,
                               const SizeRung& smallest);

// `job` holds the run's choices, which are the ladder's upper bound; its crf and
// accept_size are the fit's own. The result's name is taken when it is published: with a
// run's name claims the video passes its turn at once, so that later videos need not wait
// for its search. Logs like convert_video ("[处理中]", then "[成功]" or "[失败]"), with
// "[目标体积]" lines between. Never throws.
FitOutcome fit_video(const VideoJob& job, std::uintmax_t budget, Reporter& reporter,
                     ProcessRunner& runner, NameSource& names, const FitHooks& hooks = {});

}  // namespace lumivex
