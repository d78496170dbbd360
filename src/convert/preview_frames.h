// Pictures for the preview window, decoded by FFmpeg to raw RGB: the source's frame at the
// start of the range with its facts, and the frames of a trial's result. Called on workers;
// the runner decides which group the FFmpeg children belong to.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "convert/facts_memo.h"
#include "convert/media_facts.h"
#include "convert/preview_plan.h"
#include "convert/tone_map_support.h"
#include "platform/process.h"

namespace lumivex {

// Frames of one size, rgb24, one after the other.
struct DecodedFrames {
  PictureSize size;
  std::string pixels;
  int count = 0;
  std::optional<double> frame_rate;  // of the result; none for a still
  bool sampled = false;              // the source had more frames than are held
  bool before_encoder = false;       // the form's frames before its encoder (see below)
  // The order in which the frames play, by index; a frame named several times stays up
  // that many frame times (a live package's cover before its clip).
  std::vector<int> play_order;

  const char* frame(int index) const {
    return pixels.data() + static_cast<std::size_t>(index) * rgb_bytes(size);
  }
};

// What the preview shows of a source before any trial.
struct SourceLook {
  MediaFacts facts;
  std::optional<std::uintmax_t> file_bytes;
  std::optional<DecodedFrames> still;  // none when FFmpeg gave no picture there
  std::string problem;                 // a message in place of the facts, or empty
};

// The facts and the picture at `start_at`, tone-mapped for an HDR source when FFmpeg can
// (asked of `support` only for such a source). A source whose facts `memo` holds takes one
// FFmpeg run; any other takes one too, and a second for an HDR one. Never throws.
SourceLook look_at_source(ProcessRunner& runner, const std::string& ffmpeg,
                          const std::string& input, std::optional<double> start_at,
                          ToneMapSupport& support, FactsMemo& memo,
                          const std::string& working_folder);

// Decodes a trial's result: a file of any form, or a live package folder (its cover, held
// for about a second, then its clip). Holds at most frame_budget frames. No value when
// FFmpeg gave no frame; `error` then says why.
std::optional<DecodedFrames> decode_result(ProcessRunner& runner, const std::string& ffmpeg,
                                           const std::string& result, bool live_package,
                                           const std::string& working_folder,
                                           std::string& error);

// The frames of the source as a form's filters make them, before its encoder: for a result
// this FFmpeg cannot read back (an animated WebP, which FFmpeg decodes from 7.1 on only).
// `in` is the trial's, its tone-mapping decided here as a run decides it.
std::optional<DecodedFrames> decode_before_encoder(ProcessRunner& runner, FfmpegInput in,
                                                   ToneMapSupport& support, std::string& error);

// The picture of a binary PPM (P6, 8 bits a channel) as FFmpeg writes it; none for anything
// else or a short one.
std::optional<DecodedFrames> frame_from_ppm(std::string data);

// Cuts raw rgb24 output into whole frames of `size`, keeping at most `max_frames`; whether
// more followed is in `sampled`.
DecodedFrames frames_from_raw(std::string raw, PictureSize size, int max_frames);

}  // namespace lumivex
