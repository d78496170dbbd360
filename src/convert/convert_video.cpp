#include "convert/convert_video.h"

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
#include "convert/live_note.h"
#include "convert/naming.h"
#include "platform/fs_path.h"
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

// FFmpeg's own complaint, or a fixed text when it said nothing legible.
std::string command_error_text(const ProcessResult& result) {
  if (!result.started()) return "无法启动 ffmpeg：" + *result.start_error;
  std::string text = trim_space(drop_invalid_utf8(result.std_err));
  return text.empty() ? "ffmpeg 执行失败" : text;
}

void run_command(ProcessRunner& runner, const Argv& argv) {
  ProcessResult result = runner.run(argv);
  if (!result.succeeded()) throw VideoFailure(command_error_text(result));
}

// Bytes of the file at `path`, 0 when there is none.
std::uintmax_t size_or_zero(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(platform::fs_path(path), ec)) return 0;
  std::uintmax_t size = fs::file_size(platform::fs_path(path), ec);
  return ec ? 0 : size;
}

std::string megabytes(std::uintmax_t bytes) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(bytes) / 1048576.0);
  return buf;
}

void remove_quietly(const std::string& path) {
  std::error_code ec;
  fs::remove(platform::fs_path(path), ec);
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

// Makes the package folder and its three files; returns the log's success line.
std::string make_live_package(const VideoJob& job, const FfmpegInput& in, ProcessRunner& runner,
                              NameSource& names, const std::string& file_name) {
  std::string folder_name = names.live_folder_name(job.src, job.width, job.fps, job.start_at,
                                                   job.duration_limit);
  std::string package = unique_output_path(job.out_dir, folder_name);
  std::error_code ec;
  fs::create_directories(platform::fs_path(package), ec);
  if (ec)
    throw VideoFailure("无法创建文件夹：" + display_path(package) + "（" + ec.message() + "）");

  std::string cover = join_path(package, "封面.jpg");
  std::string clip = join_path(package, "动态视频.mov");
  std::string note = join_path(package, "发布建议.txt");
  run_command(runner, live_cover_command(in, cover));
  run_command(runner, live_clip_command(in, clip));
  write_text_file(note, live_note_text(job.width, job.fps, job.start_at, job.duration_limit));

  std::uintmax_t bytes = size_or_zero(cover) + size_or_zero(clip) + size_or_zero(note);
  return "[成功] " + display_path(file_name) + " -> " + display_path(package) + " (" +
         megabytes(bytes) + " MB)";
}

// Runs the form's commands; returns the log's success line.
std::string make_file(const VideoJob& job, const FfmpegInput& in, ProcessRunner& runner,
                      const std::string& output_path, const std::string& palette_path,
                      const std::string& file_name) {
  std::vector<Argv> commands = file_form_commands(job.output_mode, in, palette_path, output_path);
  if (commands.empty()) throw VideoFailure("不支持的输出格式：" + job.output_mode);
  std::optional<std::string> error;
  for (const Argv& argv : commands) {
    ProcessResult result = runner.run(argv);
    if (!result.succeeded()) {
      error = command_error_text(result);
      break;
    }
  }
  remove_quietly(palette_path);
  if (error) throw VideoFailure(*error);
  return "[成功] " + display_path(file_name) + " -> " + display_path(output_path) + " (" +
         megabytes(size_or_zero(output_path)) + " MB)";
}

}  // namespace

VideoOutcome convert_video(const VideoJob& job, Reporter& reporter, ProcessRunner& runner,
                           NameSource& names) {
  std::string palette_path;
  try {
    const bool live = is_live_mode(job.output_mode);
    std::string output_path;
    if (!live) {
      std::string name = names.output_name(job.src, job.width, job.fps, job.start_at,
                                           job.duration_limit, job.output_mode);
      output_path = unique_output_path(job.out_dir, name);
    }
    palette_path =
        join_path(job.out_dir, palette_file_name(platform::current_thread_id(), job.index));
    std::string file_name = last_component(job.src);
    reporter.status("转换中：" + display_path(file_name));
    reporter.log("[处理中] " + display_path(job.src));

    FfmpegInput in{job.ffmpeg,     job.src,      job.width,         job.fps,
                   job.gif_colors, job.start_at, job.duration_limit};
    std::string success = live ? make_live_package(job, in, runner, names, file_name)
                               : make_file(job, in, runner, output_path, palette_path, file_name);
    reporter.log(success);
    return {true, {}};
  } catch (const std::exception& e) {
    std::string error = e.what();
    reporter.log("[失败] " + display_path(job.src) + " -> " + error);
    if (!palette_path.empty()) remove_quietly(palette_path);
    return {false, error};
  } catch (...) {
    std::string error = "未知错误";
    reporter.log("[失败] " + display_path(job.src) + " -> " + error);
    if (!palette_path.empty()) remove_quietly(palette_path);
    return {false, error};
  }
}

}  // namespace lumivex
