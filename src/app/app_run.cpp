// The conversion run: checks at Start, the worker, Stop, the end-of-run summary.
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "app/app.h"
#include "app/app_name_source.h"
#include "base/display_path.h"
#include "base/text.h"
#include "convert/convert_video.h"
#include "convert/run_params.h"
#include "platform/fs_path.h"
#include "platform/process.h"

namespace lumivex {

namespace {

const std::string kSeparator(58, '=');
constexpr size_t kSkippedLogged = 10;
constexpr size_t kFailuresListed = 20;

}  // namespace

void GifConverterApp::start() {
  auto box = [this](BoxKind kind, const std::string& title, const std::string& text) {
    if (env.desktop) env.desktop->show_message(kind, title, text);
  };
  auto error = [&](const std::string& text) { box(BoxKind::error, "错误", text); };

  if (!ffmpeg_path) {
    error("未找到 ffmpeg。请将 ffmpeg 放到程序同目录/ffmpeg/bin 下，或安装到系统 PATH。");
    return;
  }
  if (task_items.empty()) {
    error("请先添加视频文件或文件夹");
    return;
  }
  stop_event.store(false);

  auto [videos, skipped] = _expand_videos_from_items();
  if (videos.empty()) {
    box(BoxKind::warning, "提示", no_video_message(skipped));
    return;
  }

  RunParams params;
  try {
    params = read_run_params({output_mode.get(), gif_width.get(), gif_fps.get(), gif_colors.get(),
                              gif_duration_mode.get(), custom_start.get(), custom_duration.get()});
  } catch (const ParamError& e) {
    error(e.what());
    return;
  } catch (...) {
    error(std::string(kInvalidParams));
    return;
  }

  std::string out_dir = trim_space(output_folder.get());
  if (out_dir.empty()) {
    _refresh_default_output();
    out_dir = trim_space(output_folder.get());
  }
  if (out_dir.empty()) {
    error("输出目录为空");
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(platform::fs_path(out_dir), ec);
  if (!ec && !platform::is_directory(out_dir))
    ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) {
    error("无法创建输出目录：" + ec.message());
    return;
  }

  const std::string count = std::to_string(videos.size());
  interp.try_call({btn_start, "configure", "-state", "disabled"});
  interp.try_call({btn_stop, "configure", "-state", "normal"});
  status_var.set("准备开始… 共 " + count + " 个视频");
  progress_var.set(0.0);
  _save_settings();

  _append_log(kSeparator);
  _append_log("[开始] 共 " + count + " 个视频，输出目录：" + display_path(out_dir));
  std::string colors_part =
      params.output_mode == "GIF" ? " 颜色数=" + std::to_string(params.gif_colors) : "";
  _append_log("[参数] 输出=" + params.output_mode + " 档位=" + compression_mode.get() +
              " 宽度=" + std::to_string(params.width) + " FPS=" + std::to_string(params.fps) +
              colors_part + " 范围=" + gif_duration_mode.get());
  for (size_t i = 0; i < skipped.size() && i < kSkippedLogged; ++i)
    _append_log("[跳过] " + display_path(skipped[i].first) + " -> " + skipped[i].second);

  // Detached: closing the window ends the process without waiting for the current video.
  _run_active.fetch_add(1);
  try {
    std::thread(&GifConverterApp::_run_convert, this, std::move(videos), out_dir,
                params.output_mode, params.width, params.fps, params.start_at,
                params.duration_limit, params.gif_colors)
        .detach();
  } catch (const std::system_error& e) {
    _run_active.fetch_sub(1);
    interp.try_call({btn_start, "configure", "-state", "normal"});
    interp.try_call({btn_stop, "configure", "-state", "disabled"});
    error(std::string("无法启动转换线程：") + e.what());
  }
}

void GifConverterApp::stop() {
  stop_event.store(true);
  status_var.set("请求停止…");
  _append_log("[停止] 已请求停止，当前文件处理完毕后将退出。");
}

std::pair<std::optional<double>, std::optional<double>> GifConverterApp::_get_time_args() {
  TimeArgs t = time_args(gif_duration_mode.get(), custom_start.get(), custom_duration.get());
  return {t.start_at, t.duration_limit};
}

void GifConverterApp::_run_convert(std::vector<std::string> videos, std::string out_dir,
                                   std::string output_mode_, int width, int fps,
                                   std::optional<double> start_at,
                                   std::optional<double> duration_limit, int gif_colors_) {
  const int total = static_cast<int>(videos.size());
  int processed = 0;
  int success_count = 0;
  std::vector<std::pair<std::string, std::string>> failed;
  Reporter& reporter = ui_reporter();
  try {
    SystemProcessRunner runner;
    AppNameSource names(*this);
    for (const std::string& video : videos) {
      if (stop_event.load()) break;
      VideoJob job{*ffmpeg_path, video,          out_dir,    output_mode_, width,
                   fps,          start_at,       duration_limit, gif_colors_, processed,
                   total};
      VideoOutcome outcome = convert_video(job, reporter, runner, names);
      if (outcome.ok)
        ++success_count;
      else
        failed.emplace_back(video, outcome.error);
      ++processed;
      reporter.progress(static_cast<double>(processed) / total * 100.0);
    }
  } catch (...) {
    // A step never throws; should it anyway, the run still ends through _on_finish so
    // that Start comes back.
  }
  // Posted after every report of this run, so the summary runs after all of them.
  dispatcher.post([this, total, processed, success_count, failed = std::move(failed)]() mutable {
    _on_finish(total, processed, success_count, std::move(failed));
  });
  _run_active.fetch_sub(1);  // the last touch of the application object
}

void GifConverterApp::_on_finish(int total, int processed, int success_count,
                                 std::vector<std::pair<std::string, std::string>> failed) {
  std::string summary =
      stop_event.load() && processed < total
          ? "已停止：已处理 " + std::to_string(processed) + "/" + std::to_string(total) +
                "，成功 " + std::to_string(success_count)
          : "处理完成：共 " + std::to_string(total) + " 个，成功 " +
                std::to_string(success_count) + "，失败 " + std::to_string(failed.size());
  status_var.set(summary);
  interp.try_call({btn_start, "configure", "-state", "normal"});
  interp.try_call({btn_stop, "configure", "-state", "disabled"});
  if (total > 0 && processed >= total) progress_var.set(100.0);

  _append_log(kSeparator);
  _append_log("[完成] " + summary);
  for (size_t i = 0; i < failed.size() && i < kFailuresListed; ++i)
    _append_log("[失败汇总] " + display_path(failed[i].first) + " -> " + failed[i].second);

  if (open_folder_after.get()) {
    // The folder the field names now: the user may have changed it during the run.
    std::string folder = trim_space(output_folder.get());
    if (!folder.empty() && platform::is_directory(folder) && env.desktop)
      env.desktop->open_folder(folder);  // best effort: a failure is not reported
  }
  _save_settings();
}

void GifConverterApp::_end_run_at_exit() {
  stop_event.store(true);
  platform::end_child_processes();
  // The worker sees its FFmpeg fail, removes the palette file and leaves the loop; no new
  // FFmpeg starts. It is given a moment for that, not waited for without end.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (_run_active.load() > 0 && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace lumivex
