/*
 * Turns FFmpeg output into preview pictures: frames_from_raw cuts raw rgb24 from standard output
 * into whole frames, and frame_from_ppm reads the single PPM a combined facts-and-picture run
 * writes. look_at_source takes a source's facts from the memo or that combined run, and decodes
 * again at a size worked out from the facts when the run's picture is missing or not tone-mapped
 * as needed. decode_result reads a trial's output, a live package's cover first, and
 * decode_before_encoder rebuilds the form's filters instead; all three catch every exception.
 */
#include "convert/preview_frames.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <numeric>

#include "base/text.h"
#include "convert/ffmpeg_path.h"
#include "convert/hdr_tone_map.h"
#include "platform/fs_path.h"

namespace lumivex {

namespace {

std::optional<std::uintmax_t> file_size(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(platform::fs_path(path), ec);
  // Any file-system error, a missing file included, gives no size instead of throwing.
  if (ec) return std::nullopt;
  return size;
}

// FFmpeg's own words for a failed decode, or a fixed text.
std::string decode_error(const ProcessResult& result) {
  if (!result.started()) return "无法启动 ffmpeg：" + *result.start_error;
  std::string text = trim_space(drop_invalid_utf8(result.std_err));
  return text.empty() ? "ffmpeg 未能解出画面" : text;
}

}  // namespace

DecodedFrames frames_from_raw(std::string raw, PictureSize size, int max_frames) {
  DecodedFrames frames;
  frames.size = size;
  const std::size_t bytes = rgb_bytes(size);
  // Only whole frames count: if a frame takes 24 bytes, 50 bytes give 2 frames and the last 2
  // bytes are dropped; a zero size gives none.
  const std::size_t whole = bytes == 0 ? 0 : raw.size() / bytes;
  frames.count = static_cast<int>(std::min<std::size_t>(whole, static_cast<std::size_t>(max_frames)));
  // decode_result and decode_before_encoder ask for one frame more than they keep, so this tells
  // them the output went on.
  frames.sampled = whole > static_cast<std::size_t>(frames.count);
  raw.resize(static_cast<std::size_t>(frames.count) * bytes);
  frames.pixels = std::move(raw);
  frames.play_order.resize(static_cast<std::size_t>(frames.count));
  std::iota(frames.play_order.begin(), frames.play_order.end(), 0);
  return frames;
}

std::optional<DecodedFrames> frame_from_ppm(std::string data) {
  // "P6", then width, height and the largest value as decimal numbers apart by white space,
  // then one white space character and the pixels.
  std::size_t at = 0;
  auto skip_space = [&] {
    while (at < data.size() && std::isspace(static_cast<unsigned char>(data[at]))) ++at;
  };
  auto number = [&]() -> std::optional<long> {
    skip_space();
    long value = 0;
    const std::size_t begin = at;
    // Six digits at most; a seventh makes the number fail instead of being split in two.
    while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at])) &&
           at - begin < 6)
      value = value * 10 + (data[at++] - '0');
    if (at == begin || (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at]))))
      return std::nullopt;
    return value;
  };
  if (data.compare(0, 2, "P6") != 0) return std::nullopt;
  at = 2;
  const auto width = number(), height = number(), largest = number();
  // Exactly one white-space byte may follow the largest value, because the pixels start right
  // after it and their first byte may itself look like space.
  if (!width || !height || !largest || *width <= 0 || *height <= 0 || *largest != 255 ||
      at >= data.size() || !std::isspace(static_cast<unsigned char>(data[at])))
    return std::nullopt;
  const PictureSize size{.width = static_cast<int>(*width), .height = static_cast<int>(*height)};
  data.erase(0, at + 1);
  DecodedFrames frames = frames_from_raw(std::move(data), size, 1);
  if (frames.count != 1) return std::nullopt;
  frames.sampled = false;  // what follows the picture is not another frame
  return frames;
}

namespace {

// Part `part` of the kLookParts pictures stacked in `stacked`; none when it does not divide.
std::optional<DecodedFrames> look_picture(DecodedFrames stacked, int part) {
  if (stacked.size.height % kLookParts != 0) return std::nullopt;
  const PictureSize size{.width = stacked.size.width, .height = stacked.size.height / kLookParts};
  const std::size_t bytes = rgb_bytes(size);
  // Part `part` starts that many picture sizes into the pixels; substr throws when it starts past
  // their end, which the caller's catch absorbs.
  return frames_from_raw(stacked.pixels.substr(static_cast<std::size_t>(part) * bytes, bytes),
                         size, 1);
}

}  // namespace

SourceLook look_at_source(ProcessRunner& runner, const std::string& ffmpeg,
                          const std::string& input, std::optional<double> start_at,
                          ToneMapSupport& support, FactsMemo& memo,
                          const std::string& working_folder) {
  SourceLook look;
  try {
    look.file_bytes = file_size(input);
    // When the facts are read here, the same run decodes the picture (see look_command).
    bool read_here = false, tone_mapped_too = false, nothing_there = false;
    std::optional<DecodedFrames> stacked;
    // A memo hit skips the combined run: read_here stays false, so any picture comes from the
    // separate decode below.
    if (std::optional<MediaFacts> known = memo.find(input)) {
      look.facts = std::move(*known);
    } else {
      // The stamp is taken before the run so the memo holds facts against the file as it was read;
      // without a stamp nothing is kept.
      const std::optional<FileStamp> before = file_stamp(input);
      // Tone-mapping in the combined run happens only when support is already known; an unknown
      // answer counts as no and is settled later, for an HDR source only.
      tone_mapped_too = support.known().value_or(false);
      const Argv argv =
          look_command(ffmpeg, input, start_at, kPreviewBox, tone_mapped_too, working_folder);
      ProcessResult result = runner.run(argv);
      if (result.started()) {
        // This relies on look_command placing the input right after "-i", as the parser needs it
        // exactly as passed.
        const std::string& input_arg = *(std::find(argv.begin(), argv.end(), "-i") + 1);
        look.facts = parse_media_facts(result.std_err, input_arg);
        read_here = true;
        // A run that ends well without a picture: there is none there (a start past the end).
        nothing_there = result.succeeded() && result.std_out.empty();
        stacked = frame_from_ppm(std::move(result.std_out));
        if (before) memo.keep(input, *before, look.facts);
      }
    }
    if (!look.facts.has_video) {
      look.problem = std::string(kUnreadableVideo);
      return look;
    }
    HdrKind hdr = colour_plan(look.facts).hdr;
    if (hdr != HdrKind::kNone && !support.available(runner, ffmpeg)) hdr = HdrKind::kNone;
    const std::optional<int> part = look_part(look.facts, hdr);
    // The combined run's picture fits only when no tone-mapping is wanted, or when that run
    // tone-mapped its stack and look_part picked a part of it.
    if (read_here && (hdr == HdrKind::kNone || (tone_mapped_too && part))) {
      if (stacked)
        look.still = tone_mapped_too ? look_picture(std::move(*stacked), *part) : std::move(stacked);
      if (look.still || nothing_there) return look;
    }
    // Facts known before, an HDR source the run did not tone-map, or a run that failed to
    // make its picture: one decode at the size worked out here.
    const PictureSize size = fit_into(display_size(look.facts), kPreviewBox);
    if (size.width == 0) return look;
    ProcessResult result = runner.run(
        still_frame_command(ffmpeg, input, start_at, size, hdr, working_folder));
    DecodedFrames still = frames_from_raw(std::move(result.std_out), size, 1);
    if (still.count == 1) look.still = std::move(still);
  } catch (...) {
    // A picture that cannot be had leaves the facts alone (memory, a runner that threw).
  }
  return look;
}

std::optional<DecodedFrames> decode_result(ProcessRunner& runner, const std::string& ffmpeg,
                                           const std::string& result, bool live_package,
                                           const std::string& working_folder,
                                           std::string& error) {
  try {
    // A live package is a folder holding the clip 动态视频.mov and the cover 封面.jpg; facts and frames
    // come from the clip.
    const std::string clip =
        live_package ? platform::utf8_of(platform::fs_path(result) / platform::fs_path("动态视频.mov"))
                     : result;
    const MediaFacts facts = read_media_facts(runner, ffmpeg, clip, working_folder);
    if (!facts.has_video) {
      error = "无法读取试转结果";
      return std::nullopt;
    }
    const PictureSize size = fit_into(display_size(facts), kPreviewBox);
    // The cover takes one frame's room of the budget.
    const int budget = frame_budget(size) - (live_package ? 1 : 0);
    // One frame more than is held tells whether the result goes on.
    ProcessResult run = runner.run(frames_command(ffmpeg, clip, size, budget + 1, working_folder));
    DecodedFrames frames = frames_from_raw(std::move(run.std_out), size, budget);
    // No whole frame means FFmpeg failed or wrote nothing; its standard error, or a fixed text,
    // becomes the message.
    if (frames.count == 0) {
      error = decode_error(run);
      return std::nullopt;
    }
    frames.frame_rate = facts.frame_rate;
    if (live_package) {
      const std::string cover =
          platform::utf8_of(platform::fs_path(result) / platform::fs_path("封面.jpg"));
      ProcessResult cover_run = runner.run(frames_command(ffmpeg, cover, size, 1, working_folder));
      // A cover that fails to decode is left out and the clip plays alone; bytes past one frame
      // are cut off.
      if (cover_run.std_out.size() >= rgb_bytes(size)) {
        cover_run.std_out.resize(rgb_bytes(size));
        frames.pixels.insert(0, cover_run.std_out);
        ++frames.count;
        // The cover stays up for about a second, then the clip plays.
        const int hold = std::max(1, static_cast<int>(std::lround(facts.frame_rate.value_or(10))));
        frames.play_order.assign(static_cast<std::size_t>(hold), 0);
        for (int i = 1; i < frames.count; ++i) frames.play_order.push_back(i);
      }
    }
    return frames;
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "未知错误";
  }
  return std::nullopt;
}

std::optional<DecodedFrames> decode_before_encoder(ProcessRunner& runner, FfmpegInput in,
                                                   ToneMapSupport& support, std::string& error) {
  try {
    const MediaFacts facts = read_media_facts(runner, in.ffmpeg, in.input, in.working_folder);
    const PictureSize shown = display_size(facts);
    // A zero display width is turned away here, as the height below divides by it.
    if (!facts.has_video || shown.width <= 0 || in.width <= 0) {
      error = "无法读取原视频";
      return std::nullopt;
    }
    in.tone_map = colour_plan(facts).hdr;
    if (in.tone_map != HdrKind::kNone && !support.available(runner, in.ffmpeg))
      in.tone_map = HdrKind::kNone;
    // The form's own scaling keeps the aspect ratio; the preview's then fits that.
    const long long height = (static_cast<long long>(shown.height) * in.width + shown.width / 2) /
                             shown.width;
    const PictureSize size =
        fit_into({.width = in.width, .height = static_cast<int>(std::max(1LL, height))}, kPreviewBox);
    const int budget = frame_budget(size);
    Argv argv = {in.ffmpeg, "-hide_banner", "-loglevel", "error", "-nostdin"};
    // -ss and -t stand before -i, so they apply to the input: FFmpeg seeks it and reads only that
    // span.
    if (in.start_at && *in.start_at > 0) {
      argv.emplace_back("-ss");
      argv.push_back(ffmpeg_seconds_text(*in.start_at));
    }
    if (in.duration_limit) {
      argv.emplace_back("-t");
      argv.push_back(ffmpeg_seconds_text(*in.duration_limit));
    }
    argv.emplace_back("-i");
    argv.push_back(ffmpeg_path_arg(in.input, in.working_folder));
    for (const char* a : {"-map", "0:v:0", "-frames:v"}) argv.emplace_back(a);
    argv.push_back(std::to_string(budget + 1));
    argv.emplace_back("-vf");
    // The preview's scale follows the form's own chain, so its frames are shrunk only after the
    // form has filtered them.
    argv.push_back(video_filter(in, base_filter(in.fps, in.width)) + ",scale=" +
                   std::to_string(size.width) + ":" + std::to_string(size.height) +
                   ":flags=bilinear");
    for (const char* a : {"-an", "-sn", "-f", "rawvideo", "-pix_fmt", "rgb24", "pipe:1"})
      argv.emplace_back(a);
    ProcessResult run = runner.run(argv);
    DecodedFrames frames = frames_from_raw(std::move(run.std_out), size, budget);
    if (frames.count == 0) {
      error = decode_error(run);
      return std::nullopt;
    }
    frames.frame_rate = in.fps;
    frames.before_encoder = true;
    return frames;
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "未知错误";
  }
  return std::nullopt;
}

}  // namespace lumivex
