// The FFmpeg argument vectors of every output form, exactly as they are run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/hdr_kind.h"

namespace lumivex {

using Argv = std::vector<std::string>;

// What every command of one video shares.
struct FfmpegInput {
  std::string ffmpeg;  // executable, the vector's first element
  std::string input;   // the source video
  int width = 0;
  int fps = 0;
  int gif_colors = 0;
  std::optional<double> start_at;
  std::optional<double> duration_limit;
  // The folder that relative paths (input and outputs alike) are relative to: the
  // program's working folder. Every path reaches FFmpeg through ffmpeg_path_arg.
  std::string working_folder;
  // An HDR source is tone-mapped to SDR after scaling, and the H.264 and VP9 results are
  // tagged BT.709; kNone leaves every command as it is for SDR.
  HdrKind tone_map = HdrKind::kNone;
  // The encoder's quality setting for MP4, WebM and the live clip; no value: the form's own
  // (form_crf). A size fit steps it upward.
  std::optional<int> crf;
};

// The quality setting each H.264 or VP9 form runs with unless told otherwise: 23 for
// "MP4短循环", 32 for "WebM短循环", 18 for the live clip; no value for the other forms.
std::optional<int> form_crf(const std::string& output_mode);

// Seconds as the note file writes them: 2.0, 2.5, 1e-05.
std::string seconds_text(double seconds);
// Seconds as FFmpeg's time options take them: the same, but never with an exponent
// (FFmpeg refuses "1e-05"): 2.0, 2.5, 0.00001.
std::string ffmpeg_seconds_text(double seconds);

// "fps={fps},scale={width}:-1:flags=lanczos": the height follows the aspect ratio.
std::string base_filter(int fps, int width);
// The same with "-2": H.264 needs an even height, which FFmpeg then rounds to.
std::string even_height_base_filter(int fps, int width);

// The scaling filter followed, for an HDR source, by the tone-mapping chain.
std::string video_filter(const FfmpegInput& in, const std::string& scaling);

// "__palette_{thread id}_{index}.png", the temporary picture between the two GIF passes.
std::string palette_file_name(std::uint64_t thread_id, int index);

// Every command starts: the executable, "-hide_banner", "-loglevel", "error", "-y", then
// "-nostats", "-progress", "pipe:1" (progress blocks on standard output, read by
// ProgressReader; standard error keeps only FFmpeg's errors).
Argv gif_palette_command(const FfmpegInput& in, const std::string& palette_path);
Argv gif_render_command(const FfmpegInput& in, const std::string& palette_path,
                        const std::string& output_path);
Argv webp_command(const FfmpegInput& in, const std::string& output_path);
Argv mp4_command(const FfmpegInput& in, const std::string& output_path);
Argv webm_command(const FfmpegInput& in, const std::string& output_path);
Argv live_cover_command(const FfmpegInput& in, const std::string& cover_path);
Argv live_clip_command(const FfmpegInput& in, const std::string& clip_path);

// The commands of a file form ("GIF", "WebP动图", "MP4短循环", "WebM短循环") in the order they
// run; empty for any other mode.
std::vector<Argv> file_form_commands(const std::string& output_mode, const FfmpegInput& in,
                                     const std::string& palette_path,
                                     const std::string& output_path);

}  // namespace lumivex
