// What the preview window shows, worked out without any window: the facts as text, how
// large a picture is drawn, how many decoded frames may be held, the FFmpeg commands that
// decode pictures to raw RGB, and the texts of a trial.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/ffmpeg_args.h"
#include "convert/hdr_kind.h"
#include "convert/media_facts.h"
#include "convert/run_progress.h"

namespace lumivex {

struct PictureSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The room each picture of the preview gets.
inline constexpr PictureSize kPreviewBox{.width = 480, .height = 360};

// The size a video is seen at: its stored size turned by a quarter or three quarters turn.
PictureSize display_size(const MediaFacts& facts);

// `size` scaled down (never up) to fit inside `box`, keeping the aspect ratio; at least 1×1.
// Zero sizes give zero.
PictureSize fit_into(PictureSize size, PictureSize box);

// How many decoded frames are held at most: 300, and never more than 256 MB of them.
inline constexpr int kMaxHeldFrames = 300;
inline constexpr std::size_t kMaxHeldBytes = std::size_t{256} * 1024 * 1024;
int frame_budget(PictureSize frame);

// Bytes of one frame as rgb24.
inline std::size_t rgb_bytes(PictureSize frame) {
  return static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 3;
}

// One picture of `input` at `start_at` (the beginning when none), scaled to `size` and, for
// an HDR source, tone-mapped as the outputs are, as raw rgb24 on standard output.
Argv still_frame_command(const std::string& ffmpeg, const std::string& input,
                         std::optional<double> start_at, PictureSize size, HdrKind tone_map,
                         const std::string& working_folder);

// The source's facts and its picture at `start_at` in one FFmpeg run, which saves a whole
// process start: the facts on standard error as media_facts_command gives them, the picture
// scaled down to fit `box` as one PPM image on standard output (its header tells the size).
// With `tone_mapped_too` (only for an FFmpeg that can tone-map), the image holds the plain
// picture and below it the same tone-mapped as a PQ and as an HLG source's would be: one of
// them is right whatever the facts turn out to be (see look_part).
Argv look_command(const std::string& ffmpeg, const std::string& input,
                  std::optional<double> start_at, PictureSize box, bool tone_mapped_too,
                  const std::string& working_folder);
// Which of the pictures look_command stacked is the one to show; none when the source's
// colours are not those its tone-mapped pictures take for granted (see there), so that only
// a decode of its own gives the picture the outputs would.
std::optional<int> look_part(const MediaFacts& facts, HdrKind kind);
inline constexpr int kLookParts = 3;

// Up to `max_frames` pictures of a result (a GIF, WebP, clip or cover), scaled to `size`, as
// raw rgb24 frames one after the other on standard output.
Argv frames_command(const std::string& ffmpeg, const std::string& file, PictureSize size,
                    int max_frames, const std::string& working_folder);

// The lines of the facts panel: duration, size, frame rate, rotation, HDR, sound, file size.
std::string facts_text(const MediaFacts& facts, std::optional<std::uintmax_t> file_bytes);

// Shown instead of the facts of a file FFmpeg cannot read.
inline constexpr std::string_view kUnreadableVideo =
    "无法读取此视频：ffmpeg 无法打开或识别这个文件，它可能已损坏，或不是视频。";

// The trial's line under its pictures: "GIF · 1.23 MB · 用时 2.4 秒 · 480×270 · 8 fps",
// followed by a note when only a sample of its frames plays.
struct TrialFacts {
  std::string output_mode;
  std::uintmax_t bytes = 0;
  double seconds = 0;
  PictureSize size;
  std::optional<double> frame_rate;
  int frames_held = 0;
  bool sampled = false;  // the result has more frames than are held
  bool before_encoder = false;  // what plays are the frames before the encoder
};
std::string trial_text(const TrialFacts& facts);

// The status line of a running trial: "试转中… 42%", with the time left once known.
std::string trial_progress_text(const RunProgress& progress);

// Milliseconds between frames played at `frame_rate` (from 1 to 1000 ms; 100 ms when
// unknown).
int frame_interval_ms(std::optional<double> frame_rate);

}  // namespace lumivex
