/*
 * Estimates the size of a rung's whole result by encoding a short slice of the job's range with
 * the same commands a run uses, then scaling the sample's bytes by how many slices fit in the
 * range. The constructor reads the media facts once, fixes the slice and decides whether tone
 * mapping applies; each estimate call then builds FFmpeg commands from the rung and writes into
 * the SafeOutput's private folder, reusing the same sample path on every call.
 */
#include "convert/rung_sampler.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/text.h"
#include "convert/ffmpeg_args.h"
#include "convert/hdr_tone_map.h"
#include "convert/media_facts.h"
#include "convert/naming.h"
#include "convert/tone_map_support.h"
#include "platform/fs_path.h"

namespace lumivex {

namespace {

namespace fs = std::filesystem;

// A current folder that cannot be read gives an empty string rather than an error, and that empty
// string is passed on to the facts reader and to FFmpeg's input.
std::string working_folder() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  return ec ? std::string() : platform::utf8_of(cwd);
}

// A missing or unreadable sample counts as 0 bytes, so the estimate comes out 0 instead of
// throwing.
std::uintmax_t file_bytes(const std::string& path) {
  std::error_code ec;
  std::uintmax_t size = fs::file_size(platform::fs_path(path), ec);
  return ec ? 0 : size;
}

// How long the job's range is, when the facts tell.
std::optional<double> range_seconds(const VideoJob& job, const MediaFacts& facts) {
  const double start = job.start_at.value_or(0.0);
  std::optional<double> rest;
  // The rest after the start is never negative; a limit caps it, or stands alone when the length
  // is unknown. Example: length 10, start 4, limit 3 gives a rest of 6, then 3.
  if (facts.duration) rest = std::max(0.0, *facts.duration - start);
  if (job.duration_limit) return rest ? std::min(*rest, *job.duration_limit) : *job.duration_limit;
  return rest;
}

}  // namespace

SampleSlice sample_slice(std::optional<double> start_at, std::optional<double> range) {
  // A zero, negative or unknown range gives no duration limit and scale 1, so the sample runs from
  // start_at to the end.
  if (!range || *range <= 0) return {.start_at = start_at, .duration = std::nullopt, .scale = 1.0};
  // Example: a range of 8 s gives a 2 s slice starting 3 s in, with scale 4. A range of 0.5 s
  // clamps to 1 s, then min keeps 0.5 s, so the slice is the whole range with scale 1.
  const double length = std::min(*range, std::clamp(*range / 4.0, 1.0, 3.0));
  const double start = start_at.value_or(0.0) + (*range - length) / 2.0;
  return {.start_at = start, .duration = length, .scale = *range / length};
}

RungSampler::RungSampler(const VideoJob& job, ProcessRunner& runner)
    : job_(job), runner_(runner), working_folder_(working_folder()), work_(job.out_dir) {
  MediaFacts facts = read_media_facts(runner_, job_.ffmpeg, job_.src, working_folder_);
  slice_ = sample_slice(job_.start_at, range_seconds(job_, facts));
  HdrKind hdr = colour_plan(facts).hdr;
  if (hdr != HdrKind::kNone) {
    ToneMapSupport own;
    // Without shared support, a local instance asks FFmpeg for this sampler alone.
    ToneMapSupport& support = job_.tone_map_support ? *job_.tone_map_support : own;
    // tone_map_ stays kNone when the filters are missing, so the sample is encoded untone-mapped.
    if (support.available(runner_, job_.ffmpeg)) tone_map_ = hdr;
  }
}

std::uintmax_t RungSampler::estimate(const SizeRung& rung) {
  FfmpegInput in{.ffmpeg = job_.ffmpeg,
                 .input = job_.src,
                 .width = rung.width,
                 .fps = rung.fps,
                 .gif_colors = rung.gif_colors,
                 .start_at = slice_.start_at,
                 .duration_limit = slice_.duration,
                 .working_folder = working_folder_,
                 .tone_map = tone_map_,
                 .crf = rung.crf > 0 ? std::optional<int>(rung.crf) : std::nullopt};
  const bool live = is_live_mode(job_.output_mode);
  const std::string sample = work_.work_path(live ? "sample.mov" : "sample" + output_mode_ext(job_.output_mode));
  std::vector<Argv> commands =
      live ? std::vector<Argv>{live_clip_command(in, sample)}
           : file_form_commands(job_.output_mode, in, work_.work_path("sample_palette.png"), sample);
  // A mode that yields no commands is refused rather than estimated as 0 bytes.
  if (commands.empty()) throw FitError("不支持的输出格式：" + job_.output_mode);
  for (const Argv& argv : commands) {
    ProcessResult result = runner_.run(argv);
    if (!result.started()) throw FitError("无法启动 ffmpeg：" + *result.start_error);
    if (!result.succeeded()) {
      // Invalid UTF-8 is dropped and blanks are trimmed; an empty stderr falls back to a generic
      // text.
      std::string text = trim_space(drop_invalid_utf8(result.std_err));
      throw FitError(text.empty() ? "ffmpeg 执行失败" : text);
    }
  }
  // Example: a 200,000-byte sample at scale 4 gives 800,000. The product is truncated to whole
  // bytes.
  return static_cast<std::uintmax_t>(static_cast<double>(file_bytes(sample)) * slice_.scale);
}

}  // namespace lumivex
