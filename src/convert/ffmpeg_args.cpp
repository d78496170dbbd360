#include "convert/ffmpeg_args.h"

#include <initializer_list>

#include "base/number_text.h"
#include "convert/ffmpeg_path.h"
#include "convert/hdr_tone_map.h"

namespace lumivex {

std::string seconds_text(double seconds) { return shortest_double_text(seconds); }

std::string ffmpeg_seconds_text(double seconds) { return plain_double_text(seconds); }

std::string base_filter(int fps, int width) {
  return "fps=" + std::to_string(fps) + ",scale=" + std::to_string(width) + ":-1:flags=lanczos";
}

std::string even_height_base_filter(int fps, int width) {
  return "fps=" + std::to_string(fps) + ",scale=" + std::to_string(width) + ":-2:flags=lanczos";
}

std::string video_filter(const FfmpegInput& in, const std::string& scaling) {
  // Scaling first: the tone-mapping works in 32-bit float per channel, on fewer pixels.
  if (in.tone_map == HdrKind::kNone) return scaling;
  return scaling + "," + tone_map_filter(in.tone_map);
}

std::string palette_file_name(std::uint64_t thread_id, int index) {
  return "__palette_" + std::to_string(thread_id) + "_" + std::to_string(index) + ".png";
}

namespace {

constexpr int kMp4Crf = 23;
constexpr int kWebmCrf = 32;
constexpr int kLiveClipCrf = 18;

std::string crf_arg(const FfmpegInput& in, int form_default) {
  return std::to_string(in.crf.value_or(form_default));
}

}  // namespace

std::optional<int> form_crf(const std::string& output_mode) {
  if (output_mode == "MP4短循环") return kMp4Crf;
  if (output_mode == "WebM短循环") return kWebmCrf;
  if (output_mode == "抖音实况素材" || output_mode == "实况素材包") return kLiveClipCrf;
  return std::nullopt;
}

namespace {

Argv common_leading(const FfmpegInput& in) {
  return {in.ffmpeg, "-hide_banner", "-loglevel", "error", "-y", "-nostats", "-progress",
          "pipe:1"};
}

std::string path_arg(const FfmpegInput& in, const std::string& path) {
  return ffmpeg_path_arg(path, in.working_folder);
}

// Everything up to and including the input: the seek and limit stand before "-i" so that
// they apply to the input only.
Argv leading(const FfmpegInput& in) {
  Argv argv = common_leading(in);
  if (in.start_at && *in.start_at > 0) {
    argv.push_back("-ss");
    argv.push_back(ffmpeg_seconds_text(*in.start_at));
  }
  if (in.duration_limit) {
    argv.push_back("-t");
    argv.push_back(ffmpeg_seconds_text(*in.duration_limit));
  }
  argv.push_back("-i");
  argv.push_back(path_arg(in, in.input));
  return argv;
}

Argv& append(Argv& argv, std::initializer_list<std::string> more) {
  argv.insert(argv.end(), more);
  return argv;
}

// A tone-mapped H.264 or VP9 result says it is BT.709, so players show it as SDR; a result
// from an SDR source keeps its command as it always was. Then the output path.
Argv& finish_video(Argv& argv, const FfmpegInput& in, const std::string& output_path) {
  if (in.tone_map != HdrKind::kNone)
    append(argv, {"-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709"});
  argv.push_back(path_arg(in, output_path));
  return argv;
}

}  // namespace

// FFmpeg's picture writer and reader take "%d", "%03d" and "%%" in a path for frame numbers,
// so a folder or a video named "100%d" or "my%20dog" would send the palette, the cover and a
// WebP elsewhere: "-update 1" (writing), "-pattern_type none" (reading) and naming the WebP
// container make FFmpeg take the path as it is.
Argv gif_palette_command(const FfmpegInput& in, const std::string& palette_path) {
  Argv argv = leading(in);
  return append(argv, {"-vf",
                       video_filter(in, base_filter(in.fps, in.width)) +
                           ",palettegen=max_colors=" + std::to_string(in.gif_colors) +
                           ":stats_mode=diff",
                       "-update", "1", path_arg(in, palette_path)});
}

Argv gif_render_command(const FfmpegInput& in, const std::string& palette_path,
                        const std::string& output_path) {
  Argv argv = leading(in);
  return append(argv, {"-f", "image2", "-pattern_type", "none", "-i", path_arg(in, palette_path),
                       "-lavfi",
                       video_filter(in, base_filter(in.fps, in.width)) +
                           "[x];[x][1:v]paletteuse=dither=bayer:bayer_scale=3:diff_mode=rectangle",
                       path_arg(in, output_path)});
}

Argv webp_command(const FfmpegInput& in, const std::string& output_path) {
  Argv argv = leading(in);
  return append(argv, {"-vf", video_filter(in, base_filter(in.fps, in.width)), "-an", "-loop", "0", "-c:v",
                       "libwebp_anim", "-quality", "80", "-f", "webp", path_arg(in, output_path)});
}

Argv mp4_command(const FfmpegInput& in, const std::string& output_path) {
  Argv argv = leading(in);
  append(argv, {"-vf", video_filter(in, even_height_base_filter(in.fps, in.width)), "-an",
                "-c:v", "libx264", "-pix_fmt", "yuv420p", "-movflags", "+faststart", "-crf",
                crf_arg(in, kMp4Crf)});
  return finish_video(argv, in, output_path);
}

Argv webm_command(const FfmpegInput& in, const std::string& output_path) {
  Argv argv = leading(in);
  // VP9 profile 0 (4:2:0, 8 bits) is what browsers and phones play; a 4:4:4 or 10-bit
  // source would otherwise give profile 1, 2 or 3.
  append(argv, {"-vf", video_filter(in, base_filter(in.fps, in.width)), "-an", "-c:v",
                "libvpx-vp9", "-pix_fmt", "yuv420p", "-b:v", "0", "-crf", crf_arg(in, kWebmCrf)});
  return finish_video(argv, in, output_path);
}

Argv live_cover_command(const FfmpegInput& in, const std::string& cover_path) {
  // With no start (or a start of 0) the cover frame comes from 0.10 s in.
  Argv argv = common_leading(in);
  argv.push_back("-ss");
  argv.push_back(in.start_at && *in.start_at > 0 ? ffmpeg_seconds_text(*in.start_at) : "0.10");
  return append(argv, {"-i", path_arg(in, in.input), "-vf",
                       video_filter(in, "scale=" + std::to_string(in.width) + ":-1:flags=lanczos"),
                       "-frames:v",
                       "1", "-q:v", "2", "-update", "1", path_arg(in, cover_path)});
}

Argv live_clip_command(const FfmpegInput& in, const std::string& clip_path) {
  Argv argv = leading(in);
  append(argv, {"-vf", video_filter(in, even_height_base_filter(in.fps, in.width)), "-an",
                "-c:v", "libx264", "-pix_fmt", "yuv420p", "-profile:v", "high", "-level", "4.1",
                "-preset", "medium", "-movflags", "+faststart", "-crf", crf_arg(in, kLiveClipCrf)});
  return finish_video(argv, in, clip_path);
}

std::vector<Argv> file_form_commands(const std::string& output_mode, const FfmpegInput& in,
                                     const std::string& palette_path,
                                     const std::string& output_path) {
  if (output_mode == "GIF")
    return {gif_palette_command(in, palette_path),
            gif_render_command(in, palette_path, output_path)};
  if (output_mode == "WebP动图") return {webp_command(in, output_path)};
  if (output_mode == "MP4短循环") return {mp4_command(in, output_path)};
  if (output_mode == "WebM短循环") return {webm_command(in, output_path)};
  return {};
}

}  // namespace lumivex
