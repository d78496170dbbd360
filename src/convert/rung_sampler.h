// First guesses of a rung's whole size: a short slice from the middle of the video's range,
// encoded with the very commands of a run and the rung's settings, its size scaled up to the
// range's length. The guess is rough (a slice has its own first frame and container, a
// GIF palette of its own); the size search corrects it by the whole encodes it makes.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "convert/convert_video.h"
#include "convert/hdr_kind.h"
#include "convert/safe_output.h"
#include "convert/size_ladder.h"
#include "platform/process.h"

namespace lumivex {

// A failure that ends a size fit, in the user's words.
struct FitError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Where the slice lies: its start and length in seconds, and how many times it goes into
// the range. A range of unknown length is sampled whole (scale 1).
struct SampleSlice {
  std::optional<double> start_at;
  std::optional<double> duration;
  double scale = 1.0;
};

// The slice for a range starting at `start_at` (none: 0) and lasting `range_seconds` (none:
// unknown): a quarter of the range, at least 1 s and at most 3 s, from its middle.
SampleSlice sample_slice(std::optional<double> start_at, std::optional<double> range_seconds);

class RungSampler {
 public:
  // Reads the video's facts once (its length, and whether it is HDR) and makes a private
  // folder in the job's output folder for the samples; throws OutputError.
  RungSampler(const VideoJob& job, ProcessRunner& runner);

  // Encodes the slice with the rung's settings; throws FitError when FFmpeg fails.
  std::uintmax_t estimate(const SizeRung& rung);

 private:
  VideoJob job_;
  ProcessRunner& runner_;
  std::string working_folder_;
  HdrKind tone_map_ = HdrKind::kNone;
  SampleSlice slice_;
  SafeOutput work_;
};

}  // namespace lumivex
