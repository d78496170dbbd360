// The conversion run: checks at Start, the worker, Stop, the end-of-run summary.
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "app/app.h"
#include "app/app_name_source.h"
#include "base/display_path.h"
#include "base/text.h"
#include "convert/batch_run.h"
#include "convert/run_params.h"
#include "inputs/output_folder.h"
#include "convert/run_status_text.h"
#include "platform/fs_path.h"
#include "platform/path_limit.h"
#include "platform/process.h"

namespace lumivex {

namespace {

// A line of 58 '=' characters, logged before a run's start lines and again before its summary, so
// that each run's block stands apart in the log.
const std::string kSeparator(58, '=');
// Only the first 10 skipped items are logged at start; a run with 15 skipped items logs 10 of
// them.
constexpr size_t kSkippedLogged = 10;
// The summary lists at most 20 failures; the rest show only in the "失败 n" count.
constexpr size_t kFailuresListed = 20;

}  // namespace

// The window's channels for a batch: log, status and progress reach the UI thread in the
// order made, and the end of the run is handed to _on_finish after all of them.
class GifConverterApp::WindowBatchReporter : public BatchReporter {
 public:
  // The reference stays valid on the detached worker because main creates the application object
  // with new and never deletes it.
  explicit WindowBatchReporter(GifConverterApp& app) : app_(app) {}
  // The three plain channels go through ui_reporter; run_progress and finished post to the
  // dispatcher themselves.
  void log(const std::string& line) override { app_.ui_reporter().log(line); }
  void status(const std::string& text) override { app_.ui_reporter().status(text); }
  void progress(double percent) override { app_.ui_reporter().progress(percent); }
  // The run's engine reports at most about ten times a second. The bar only rises; the
  // status line keeps "请求停止…" once Stop was pressed.
  void run_progress(const RunProgress& p) override {
    // The percent and the status text are computed on the worker and captured by value; only the
    // application is captured by reference. An empty text moves only the bar.
    app_.dispatcher.post([&app = app_, percent = p.percent, text = run_status_text(p)] {
      // The bar only moves up: a report of 40 that arrives after 45 is ignored.
      if (percent > app.progress_var.get()) app.progress_var.set(percent);
      // stop_event is read when the posted task runs, so a report queued before Stop was pressed
      // still does not overwrite "请求停止…".
      if (text && !app.stop_event.load()) app.status_var.set(*text);
    });
  }
  // The summary is copied into the task because the worker's summary is gone by the time
  // _on_finish runs on the UI thread.
  void finished(const BatchSummary& s) override {
    app_.dispatcher.post([&app = app_, s] {
      app._on_finish(s.total, s.processed, s.success_count, s.failed);
    });
  }

 private:
  GifConverterApp& app_;
};

// Each failing step shows a box and returns before any button changes. Parameters are read before
// the output folder is prepared, so bad input never creates a folder.
void GifConverterApp::start() {
  if (!_ready_to_start()) return;
  // Cleared before _launch_run wraps the flag in a new BatchCancel; otherwise a Stop from the
  // previous run would end this run at once.
  stop_event.store(false);

  auto [videos, skipped] = _expand_videos_from_items();
  if (videos.empty()) {
    _show_box(BoxKind::warning, "提示", no_video_message(skipped));
    return;
  }
  std::optional<RunParams> params = _read_run_params();
  if (!params) return;
  std::optional<std::string> out_dir = _prepare_output_dir();
  if (!out_dir) return;

  // The log's start lines and the disabled Start button come before the worker exists, so no
  // worker report can come ahead of them.
  _begin_run(*params, videos.size(), *out_dir, skipped);
  // ffmpeg_path was checked by _ready_to_start; videos is not used after this move.
  _launch_run(BatchParams{.ffmpeg = *ffmpeg_path,
                          .videos = std::move(videos),
                          .out_dir = *out_dir,
                          .run = *params});
}

// Without a desktop the message is dropped, but the caller still returns its failure.
void GifConverterApp::_show_box(BoxKind kind, const std::string& title, const std::string& text) {
  if (env.desktop) env.desktop->show_message(kind, title, text);
}

bool GifConverterApp::_ready_to_start() {
  if (!ffmpeg_path) {
    _show_box(BoxKind::error, "错误",
              "未找到 ffmpeg。请将 ffmpeg 放到程序同目录/ffmpeg/bin 下，或安装到系统 PATH。");
    return false;
  }
  if (task_items.empty()) {
    _show_box(BoxKind::error, "错误", "请先添加视频文件或文件夹");
    return false;
  }
  return true;
}

// A ParamError's own text is shown as is; any other exception gets the generic kInvalidParams
// text. Both cases return nullopt.
std::optional<RunParams> GifConverterApp::_read_run_params() {
  try {
    return read_run_params({.output_mode = output_mode.get(),
                            .width = gif_width.get(),
                            .fps = gif_fps.get(),
                            .colors = gif_colors.get(),
                            .duration_mode = gif_duration_mode.get(),
                            .custom_start = custom_start.get(),
                            .custom_duration = custom_duration.get()});
  } catch (const ParamError& e) {
    _show_box(BoxKind::error, "错误", e.what());
  } catch (...) {
    _show_box(BoxKind::error, "错误", std::string(kInvalidParams));
  }
  return std::nullopt;
}

std::optional<std::string> GifConverterApp::_prepare_output_dir() {
  // An empty field gets one more read after _refresh_default_output; if it is still empty, the run
  // does not start.
  std::string out_dir = trim_space(output_folder.get());
  if (out_dir.empty()) {
    _refresh_default_output();
    out_dir = trim_space(output_folder.get());
  }
  if (out_dir.empty()) {
    _show_box(BoxKind::error, "错误", "输出目录为空");
    return std::nullopt;
  }
  std::error_code ec;
  // The error_code form does not throw, and a folder that already exists is not an error.
  std::filesystem::create_directories(platform::fs_path(out_dir), ec);
  // A path that creation accepts but that is not a folder (an existing file, for example) is
  // treated as not_a_directory.
  if (!ec && !platform::is_directory(out_dir))
    ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) {
    // A path that is too long gets kFolderPathTooLong in place of the system's message.
    _show_box(BoxKind::error, "错误",
              "无法创建输出目录：" + (platform::folder_path_too_long(out_dir)
                                          ? std::string(kFolderPathTooLong)
                                          : ec.message()));
    return std::nullopt;
  }
  return out_dir;
}

void GifConverterApp::_begin_run(const RunParams& params, size_t video_count,
                                 const std::string& out_dir,
                                 const std::vector<std::pair<std::string, std::string>>& skipped) {
  const std::string count = std::to_string(video_count);
  interp.try_call({window->btn_start, "configure", "-state", "disabled"});
  interp.try_call({window->btn_stop, "configure", "-state", "normal"});
  status_var.set("准备开始… 共 " + count + " 个视频");
  progress_var.set(0.0);
  // The choices this run uses are stored before the worker starts.
  _save_settings();

  _append_log(kSeparator);
  _append_log("[开始] 共 " + count + " 个视频，输出目录：" + display_path(out_dir));
  // The colour count is logged only in GIF mode.
  std::string colors_part =
      params.output_mode == "GIF" ? " 颜色数=" + std::to_string(params.gif_colors) : "";
  _append_log("[参数] 输出=" + params.output_mode + " 档位=" + compression_mode.get() +
              " 宽度=" + std::to_string(params.width) + " FPS=" + std::to_string(params.fps) +
              colors_part + " 范围=" + gif_duration_mode.get());
  for (size_t i = 0; i < skipped.size() && i < kSkippedLogged; ++i)
    _append_log("[跳过] " + display_path(skipped[i].first) + " -> " + skipped[i].second);
}

// The count rises before the thread exists, so _end_run_at_exit cannot see zero while a worker is
// starting. If the thread cannot be created, the count and the buttons are put back.
void GifConverterApp::_launch_run(BatchParams params) {
  // Detached: closing the window ends the run's FFmpeg and does not wait for the worker
  // longer than a moment (_end_run_at_exit).
  _run_cancel = std::make_shared<BatchCancel>(stop_event);
  _run_active.fetch_add(1);
  try {
    std::thread(&GifConverterApp::_run_convert, this, std::move(params), _run_cancel).detach();
  } catch (const std::system_error& e) {
    _run_active.fetch_sub(1);
    interp.try_call({window->btn_start, "configure", "-state", "normal"});
    interp.try_call({window->btn_stop, "configure", "-state", "disabled"});
    _show_box(BoxKind::error, "错误", std::string("无法启动转换线程：") + e.what());
  }
}

// Only sets the flag that run_batch checks. Unlike _end_run_at_exit, it does not end the running
// FFmpeg.
void GifConverterApp::stop() {
  stop_event.store(true);
  status_var.set("请求停止…");
  _append_log("[停止] 已请求停止，当前文件处理完毕后将退出。");
}

std::pair<std::optional<double>, std::optional<double>> GifConverterApp::_get_time_args() {
  TimeArgs t = time_args(gif_duration_mode.get(), custom_start.get(), custom_duration.get());
  return {t.start_at, t.duration_limit};
}

// reporter and names live on this thread's stack, so they are gone before _run_active falls.
void GifConverterApp::_run_convert(BatchParams params, std::shared_ptr<BatchCancel> cancel) {
  WindowBatchReporter reporter(*this);
  AppNameSource names(*this);
  run_batch(params, reporter, names, *cancel);  // one worker: this thread
  _run_active.fetch_sub(1);  // the last touch of the application object
}

// Runs on the UI thread. A stop after 3 of 10 files gives "已停止：已处理 3/10，成功 3". A stop pressed
// after the last file has finished still gives the "处理完成" form.
void GifConverterApp::_on_finish(int total, int processed, int success_count,
                                 std::vector<std::pair<std::string, std::string>> failed) {
  std::string summary =
      stop_event.load() && processed < total
          ? "已停止：已处理 " + std::to_string(processed) + "/" + std::to_string(total) +
                "，成功 " + std::to_string(success_count)
          : "处理完成：共 " + std::to_string(total) + " 个，成功 " +
                std::to_string(success_count) + "，失败 " + std::to_string(failed.size());
  status_var.set(summary);
  interp.try_call({window->btn_start, "configure", "-state", "normal"});
  interp.try_call({window->btn_stop, "configure", "-state", "disabled"});
  // Only a run that processed every file sets the bar to 100; a stopped run keeps its bar, and a
  // run with total 0 leaves it as it is.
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

// Runs after the main loop ends. It polls every 5 ms for at most 5 seconds, then returns even if
// the worker is still running; main then ends the process with _Exit.
void GifConverterApp::_end_run_at_exit() {
  stop_event.store(true);
  if (_run_cancel) _run_cancel->end_processes();
  // The worker sees its FFmpeg fail, removes the palette file and leaves the loop; no new
  // FFmpeg starts. It is given a moment for that, not waited for without end.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (_run_active.load() > 0 && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace lumivex
