// A video's facts as FFmpeg reports them on opening it: `ffmpeg -hide_banner -i FILE`
// prints them on standard error and ends with status 1, as it has no output to make.
// Read once per video, from FFmpeg alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "convert/ffmpeg_args.h"
#include "platform/process.h"

namespace lumivex {

// A Dolby Vision configuration record. The base layer is what a player without Dolby
// Vision shows: compatibility id 1 (and 6) an HDR10 (PQ) picture, 2 an SDR one, 4 an HLG
// one; 0, and profile 5 whatever its id, a picture meant for Dolby Vision only.
struct DolbyVision {
  int profile = 0;
  int compatibility_id = 0;
};

struct MediaFacts {
  bool has_video = false;            // a video stream was reported; the rest follow it
  std::optional<double> duration;    // seconds; none for "N/A"
  double start = 0;                  // seconds
  int width = 0;
  int height = 0;
  std::string sample_aspect_ratio;   // "1:1"; empty when not reported
  std::optional<double> frame_rate;  // frames per second ("fps", else "tbr")
  double rotation = 0;               // degrees, as the display matrix says
  std::string pixel_format;          // "yuv420p10le"
  int bit_depth = 0;                 // of the pixel format; 0 when unknown
  std::string transfer;              // "smpte2084", "arib-std-b67", "bt709"; empty: unset
  std::string primaries;             // "bt2020", "bt709"; empty: unset
  std::string matrix;                // "bt2020nc", "bt709"; empty: unset
  std::string range;                 // "tv" (limited) or "pc" (full); empty: unset
  bool has_audio = false;
  std::optional<DolbyVision> dolby_vision;
};

// The transfer of the picture a player without Dolby Vision shows: "smpte2084",
// "arib-std-b67", "bt709", or empty when there is no such picture.
std::string dolby_vision_base_transfer(const DolbyVision& dv);

// The facts of the first video stream (a cover picture does not count) of FFmpeg's report.
// `input_arg` is the input exactly as it was handed to FFmpeg: its text is taken out of the
// report first, so that nothing in a file name can pass for a line of the report.
MediaFacts parse_media_facts(std::string_view report, std::string_view input_arg = {});

// {ffmpeg, "-hide_banner", "-i", input as ffmpeg_path_arg writes it}.
Argv media_facts_command(const std::string& ffmpeg, const std::string& input,
                         const std::string& working_folder);

// Runs the command and parses what FFmpeg said. A program that does not start, or a file
// FFmpeg cannot open, gives facts without a video (has_video false).
MediaFacts read_media_facts(ProcessRunner& runner, const std::string& ffmpeg,
                            const std::string& input, const std::string& working_folder);

}  // namespace lumivex
