#include "convert/convert_video.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "base/display_path.h"
#include "base/text.h"
#include "convert/ffmpeg_args.h"
#include "convert/hdr_tone_map.h"
#include "convert/live_note.h"
#include "convert/media_facts.h"
#include "convert/naming.h"
#include "convert/progress_reader.h"
#include "convert/result_check.h"
#include "convert/safe_output.h"
#include "platform/fs_path.h"
#include "platform/safe_files.h"
#include "platform/thread_id.h"

namespace lumivex {

std::string FixedNameSource::output_name(const std::string& src, int width, int fps,
                                         std::optional<double> start_at,
                                         std::optional<double> duration_limit,
                                         const std::string& mode) {
  return build_output_name(src, width, fps, start_at, duration_limit, mode,
                           {include_params_, gif_colors_text_});
}

std::string FixedNameSource::live_folder_name(const std::string& src, int width, int fps,
                                              std::optional<double> start_at,
                                              std::optional<double> duration_limit) {
  return build_live_folder_name(src, width, fps, start_at, duration_limit,
                                {include_params_, gif_colors_text_});
}

namespace {

namespace fs = std::filesystem;

// A failure of the video, carrying the text the user sees.
struct VideoFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A result whose size the job's accept_size refused.
struct SizeRefused : VideoFailure {
  explicit SizeRefused(std::uintmax_t size)
      : VideoFailure("结果大小不合要求，未保存"), bytes(size) {}
  std::uintmax_t bytes;
};

// Throws SizeRefused when the job limits sizes and refuses `bytes`.
void check_size(const VideoJob& job, std::uintmax_t bytes) {
  if (job.accept_size && !job.accept_size(bytes)) throw SizeRefused(bytes);
}

// What a published result says on the log, where it went, and the size accept_size saw.
// FFmpeg's own complaint, or a fixed text when it said nothing legible.
std::string command_error_text(const ProcessResult& result) {
  if (!result.started()) return "无法启动 ffmpeg：" + *result.start_error;
  std::string text = trim_space(drop_invalid_utf8(result.std_err));
  return text.empty() ? "ffmpeg 执行失败" : text;
}

// The program's working folder, which relative paths are relative to; empty when unknown.
std::string working_folder() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  return ec ? std::string() : platform::utf8_of(cwd);
}

// Bytes of the file at `path`, 0 when there is none.
std::uintmax_t size_or_zero(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(platform::fs_path(path), ec)) return 0;
  std::uintmax_t size = fs::file_size(platform::fs_path(path), ec);
  return ec ? 0 : size;
}

// The error text of a command that failed or made nothing; no value when it made `written`.
// `shown` is the path the user knows for it.
std::optional<std::string> command_failure(const ProcessResult& result,
                                           const std::string& written, const std::string& shown) {
  if (!result.succeeded()) return command_error_text(result);
  return empty_result_error(result, size_or_zero(written), shown);
}

// Where a command's progress reports go: the video's progress and the command's place
// among the video's commands.
struct CommandStep {
  VideoProgress* progress = nullptr;
  size_t step = 0;
};

void run_command(ProcessRunner& runner, const Argv& argv, const std::string& written,
                 const std::string& shown, CommandStep at) {
  ProcessResult result;
  if (at.progress) {
    at.progress->step_started(at.step);
    ProgressReader reader;
    result = runner.run_streaming(argv, [&](std::string_view piece) {
      if (reader.feed(piece) > 0) at.progress->step_report(reader.snapshot());
    });
  } else {
    result = runner.run(argv);
  }
  if (auto error = command_failure(result, written, shown)) throw VideoFailure(*error);
}

std::string megabytes(std::uintmax_t bytes) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(bytes) / 1048576.0);
  return buf;
}

void write_text_file(const std::string& path, const std::string& text) {
  // Streams do not promise errno, so it is cleared first and read right at the failure;
  // a failure that left no system reason says so plainly instead of naming a stale one.
  errno = 0;
  std::ofstream out(platform::fs_path(path), std::ios::binary | std::ios::trunc);
  if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (out) out.close();
  if (!out) {
    const int err = errno;
    std::string reason =
        err != 0 ? std::error_code(err, std::generic_category()).message() : "写入失败";
    throw VideoFailure("无法写入文件：" + display_path(path) + "（" + reason + "）");
  }
}

// What a form made: the log's success line, the result's path and its size, and the size
// the job was asked to accept (a file's; a live package's clip).
struct Made {
  std::string line;
  std::string output;
  std::uintmax_t bytes = 0;
  std::uintmax_t checked_bytes = 0;
};

// Makes the package folder and its three files. FFmpeg writes the cover and the clip in the
// private folder; each enters the package once whole. `package` is set as soon as the folder
// exists. A clip whose size the job refuses takes the package folder with it.
Made make_live_package(const VideoJob& job, const FfmpegInput& in, ProcessRunner& runner,
                       NameSource& names, NameTurn& turn, const SafeOutput& work,
                       const std::string& file_name, std::string& package) {
  std::string folder_name = names.live_folder_name(job.src, job.width, job.fps, job.start_at,
                                                   job.duration_limit);
  package = turn.claim([&](const ExistsQuery& claimed) {
    return work.create_folder(folder_name, claimed);
  });
  std::string cover = join_path(package, "封面.jpg");
  std::string clip = join_path(package, "动态视频.mov");
  std::string note = join_path(package, "发布建议.txt");
  auto make = [&](const Argv& argv, const std::string& work_file, const std::string& path,
                  size_t step) {
    run_command(runner, argv, work_file, path, {job.progress, step});
    work.publish_as(work_file, path);
  };
  const std::string work_cover = work.work_path("封面.jpg");
  const std::string work_clip = work.work_path("动态视频.mov");
  make(live_cover_command(in, work_cover), work_cover, cover, 0);
  run_command(runner, live_clip_command(in, work_clip), work_clip, clip, {job.progress, 1});
  const std::uintmax_t clip_bytes = size_or_zero(work_clip);
  try {
    check_size(job, clip_bytes);
  } catch (const SizeRefused&) {
    platform::remove_tree(package);  // made for this video a moment ago: only the cover
    package.clear();
    throw;
  }
  work.publish_as(work_clip, clip);
  write_text_file(note, live_note_text(job.width, job.fps, job.start_at, job.duration_limit));

  std::uintmax_t bytes = size_or_zero(cover) + size_or_zero(clip) + size_or_zero(note);
  return {.line = "[成功] " + display_path(file_name) + " -> " + display_path(package) + " (" +
                  megabytes(bytes) + " MB)",
          .output = package,
          .bytes = bytes,
          .checked_bytes = clip_bytes};
}

// Where a file form's result goes: the name taken for it when the video started, and the
// name it was made from, for the next free one should the taken one be occupied meanwhile.
struct FileTarget {
  std::string name;
  std::string claimed;
  const NameClaims* claims = nullptr;
};

// Runs the form's commands in the private folder and publishes the result under its taken
// name (or the next free one).
Made make_file(const VideoJob& job, const FfmpegInput& in, ProcessRunner& runner,
               const SafeOutput& work, const FileTarget& target, const std::string& file_name) {
  const std::string work_file = work.work_path("output" + output_mode_ext(job.output_mode));
  const std::string palette =
      work.work_path(palette_file_name(platform::current_thread_id(), job.index));
  std::vector<Argv> commands = file_form_commands(job.output_mode, in, palette, work_file);
  if (commands.empty()) throw VideoFailure("不支持的输出格式：" + job.output_mode);
  for (size_t i = 0; i < commands.size(); ++i) {
    // Only the GIF has a command before its last: the first pass, writing the palette. The
    // user knows neither work file, so a failure names the result's own path.
    const std::string& written = i + 1 < commands.size() ? palette : work_file;
    run_command(runner, commands[i], written, target.claimed, {job.progress, i});
  }
  const std::uintmax_t bytes = size_or_zero(work_file);
  check_size(job, bytes);
  std::string output_path = target.claimed;
  if (!work.try_publish_as(work_file, output_path)) {
    // Someone took the name meanwhile: the next name nobody has, or has claimed in this run.
    output_path = work.publish(work_file, target.name, [&](const std::string& path) {
      return target.claims && target.claims->claimed(path);
    });
  }
  const std::uintmax_t published_bytes = size_or_zero(output_path);
  return {.line = "[成功] " + display_path(file_name) + " -> " + display_path(output_path) +
                  " (" + megabytes(published_bytes) + " MB)",
          .output = output_path,
          .bytes = published_bytes,
          .checked_bytes = bytes};
}

// How this video's colours are converted: its facts, read once, and what the run's FFmpeg
// can do. Notes on the log say when an HDR source keeps its colours as they are.
HdrKind choose_tone_map(const VideoJob& job, const std::string& file_name,
                        const MediaFacts& facts, Reporter& reporter, ProcessRunner& runner) {
  ColourPlan plan = colour_plan(facts);
  if (plan.dolby_vision_only)
    reporter.log("[提示] " + display_path(file_name) +
                 "：杜比视界视频没有通用的基础画面，将按普通视频转换，颜色可能不准");
  if (plan.hdr == HdrKind::kNone) return HdrKind::kNone;
  ToneMapSupport own;
  ToneMapSupport& support = job.tone_map_support ? *job.tone_map_support : own;
  if (support.available(runner, job.ffmpeg)) return plan.hdr;
  if (support.take_missing_note())
    reporter.log("[提示] 当前 ffmpeg 缺少 zscale 或 tonemap 滤镜，无法把 HDR 视频转换为 SDR，"
                 "这些视频的颜色可能发灰、偏淡");
  return HdrKind::kNone;
}

// How long the result is: the limit, or the rest of the video after the start, whichever
// is shorter; no value when FFmpeg gave no duration.
std::optional<double> result_length(const MediaFacts& facts, std::optional<double> start_at,
                                    std::optional<double> duration_limit) {
  if (!facts.has_video || !facts.duration) return std::nullopt;
  const double rest = *facts.duration - std::max(0.0, start_at.value_or(0));
  const double length = duration_limit ? std::min(*duration_limit, rest) : rest;
  if (length <= 0) return std::nullopt;
  return length;
}

}  // namespace

VideoOutcome convert_video(const VideoJob& job, Reporter& reporter, ProcessRunner& runner,
                           NameSource& names) {
  std::string error;
  bool refused = false;
  std::uintmax_t refused_bytes = 0;
  std::string package;  // the live package's folder, once made
  NameTurn turn(job.claims, job.index);
  try {
    const bool live = is_live_mode(job.output_mode);
    FileTarget target;
    if (!live) {
      target.name = names.output_name(job.src, job.width, job.fps, job.start_at,
                                      job.duration_limit, job.output_mode);
      // Taken now, in the run's order; the result moves there once it is whole.
      target.claimed = turn.claim([&](const ExistsQuery& claimed) {
        return unique_output_path(job.out_dir, target.name, claimed);
      });
      target.claims = job.claims;
    }
    std::string file_name = last_component(job.src);
    reporter.status("转换中：" + display_path(file_name));
    reporter.log("[处理中] " + display_path(job.src));

    const std::string cwd = working_folder();
    const MediaFacts facts = read_media_facts(runner, job.ffmpeg, job.src, cwd);
    const HdrKind tone_map = choose_tone_map(job, file_name, facts, reporter, runner);
    FfmpegInput in{.ffmpeg = job.ffmpeg,
                   .input = job.src,
                   .width = job.width,
                   .fps = job.fps,
                   .gif_colors = job.gif_colors,
                   .start_at = job.start_at,
                   .duration_limit = job.duration_limit,
                   .working_folder = cwd,
                   .tone_map = tone_map,
                   .crf = job.crf};
    // Leaving this scope, however it happens, removes the private folder and what FFmpeg
    // left in it: a failed or abandoned video leaves nothing under a final name.
    SafeOutput work(job.out_dir);
    if (job.progress)
      job.progress->begin(result_length(facts, job.start_at, job.duration_limit), job.output_mode);
    Made made = live ? make_live_package(job, in, runner, names, turn, work, file_name, package)
                     : make_file(job, in, runner, work, target, file_name);
    if (tone_map != HdrKind::kNone) made.line += "（HDR 已转换为 SDR）";
    reporter.log(made.line);
    return {.ok = true,
            .output = made.output,
            .bytes = made.bytes,
            .checked_bytes = made.checked_bytes};
  } catch (const SizeRefused& e) {
    refused = true;
    refused_bytes = e.bytes;
    error = e.what();
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "未知错误";
  }
  reporter.log("[失败] " + display_path(job.src) + " -> " + error);
  return {.ok = false,
          .error = error,
          .refused = refused,
          .output = package,
          .checked_bytes = refused_bytes};
}

}  // namespace lumivex
