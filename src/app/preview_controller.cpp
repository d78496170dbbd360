/*
 * Runs the preview window for one video: a background read of the source's still picture and
 * facts, trial conversions and size fits written to a trial folder, and playback of the decoded
 * result with Tcl "after" timers. All background work goes through spawn, which counts workers in
 * active_; results return to the UI thread through host_.dispatcher.post. Each posted task
 * compares a generation number, source_generation_ for the source look and trial_generation_ for
 * trials, so results that were replaced or cancelled are dropped. A trial owns its TrialJob, with
 * its own stop flag and FFmpeg children. Tcl traces on the host's choice and range variables
 * either mark a shown trial as out of date or reload the source.
 */
#include "app/preview_controller.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "base/display_path.h"
#include "base/text.h"
#include "convert/fit_video.h"
#include "convert/naming.h"
#include "convert/size_budget.h"
#include "platform/fs_path.h"
#include "tk/photo.h"

namespace lumivex {

namespace {

// Called on worker threads for each FFmpeg run; returns an empty string if the current folder
// cannot be read.
std::string working_folder() {
  std::error_code ec;
  auto cwd = std::filesystem::current_path(ec);
  return ec ? std::string() : platform::utf8_of(cwd);
}

const char* const kNoFfmpeg =
    "未找到 ffmpeg。请将 ffmpeg 放到程序同目录/ffmpeg/bin 下，或安装到系统 PATH。";

// The frames of a trial's result to play, when it has some; WebP that FFmpeg cannot read
// back plays the frames the encoder was given.
std::shared_ptr<DecodedFrames> frames_to_play(const TrialRequest& request,
                                              const TrialResult& result, BatchCancel& cancel,
                                              ToneMapSupport& tone_map, std::string& decode_error) {
  // A failed or cancelled trial returns nullptr without any decode.
  if (!result.ok || cancel.stop_requested()) return nullptr;
  // The decode's FFmpeg joins the trial's child group, so cancelling the trial also ends the
  // decode.
  SystemProcessRunner runner(cancel.children());
  if (auto decoded = decode_result(runner, request.ffmpeg, result.output, result.live_package,
                                   working_folder(), decode_error))
    return std::make_shared<DecodedFrames>(std::move(*decoded));
  // The fallback to the encoder's input frames is tried only in WebP mode, and only when no stop
  // has been requested.
  if (request.run.output_mode == "WebP动图" && !cancel.stop_requested())
    if (auto before = decode_before_encoder(
            runner,
            {.ffmpeg = request.ffmpeg, .input = request.video, .width = request.run.width,
             .fps = request.run.fps, .gif_colors = request.run.gif_colors,
             .start_at = request.run.start_at, .duration_limit = request.run.duration_limit,
             .working_folder = working_folder()},
            tone_map, decode_error))
      return std::make_shared<DecodedFrames>(std::move(*before));
  return nullptr;
}

}  // namespace

// A trial's own stop flag and FFmpeg children: nothing of a batch's.
struct PreviewController::TrialJob {
  // Declared before cancel, so it exists when cancel is built from it.
  std::atomic<bool> stop{false};
  BatchCancel cancel{stop};
  // A copy of the TrialFolder's path, so that trial_folder() can report it while the job runs.
  std::string folder;  // where it writes
};

// Each command gets a unique Tcl name and captures this, which is why the destructor removes the
// traces and deletes the commands.
PreviewController::PreviewController(PreviewHost host) : host_(std::move(host)) {
  tk::Interp& in = host_.interp;
  tick_command_ = in.unique_name("preview_tick");
  in.create_command(tick_command_, [this](const tk::Interp::Args&) {
    // The timer has fired, so there is nothing left to cancel.
    after_id_.clear();
    play_next_frame();
    return std::string();
  });
  // Traces call the command with the variable's name and the operation appended.
  const std::string on_choice = choice_command_ = in.unique_name("preview_choice_changed");
  in.create_command(on_choice, [this](const tk::Interp::Args&) {
    choices_changed();
    return std::string();
  });
  const std::string on_range = range_command_ = in.unique_name("preview_range_changed");
  in.create_command(on_range, [this](const tk::Interp::Args&) {
    // A change of range reloads the source picture only while the window is open.
    if (window_) load_source();
    return std::string();
  });
  for (const std::string& var : host_.choice_vars)
    in.try_call({"trace", "add", "variable", var, "write", on_choice});
  for (const std::string& var : host_.range_vars)
    in.try_call({"trace", "add", "variable", var, "write", on_range});
  // Whether FFmpeg can tone-map is asked now, so that a first HDR video does not wait for it.
  if (host_.ffmpeg)
    spawn([tone_map = tone_map_, ffmpeg = *host_.ffmpeg, group = probe_children_] {
      SystemProcessRunner runner(group);
      tone_map->available(runner, ffmpeg);
    });
}

// Unlike end_at_exit, this waits for workers with no time limit, because they use this object. The
// window closes only after the workers end, and the Tcl hooks are removed last.
PreviewController::~PreviewController() {
  stop_trial_work();
  probe_children_->end();
  if (picture_children_) picture_children_->end();
  // Workers end soon once their FFmpeg is gone; they use this object until they do.
  while (active_->load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  close();
  // Nothing in Tcl may call into this object any more.
  tk::Interp& in = host_.interp;
  for (const std::string& var : host_.choice_vars)
    in.try_call({"trace", "remove", "variable", var, "write", choice_command_});
  for (const std::string& var : host_.range_vars)
    in.try_call({"trace", "remove", "variable", var, "write", range_command_});
  // Renaming a command to "" deletes it.
  for (const std::string* command : {&tick_command_, &choice_command_, &range_command_})
    in.try_call({"rename", *command, ""});
}

// The running trial's folder comes first, then the shown result's folder, otherwise an empty
// string.
std::string PreviewController::trial_folder() const {
  if (trial_job_) return trial_job_->folder;
  return shown_folder_ ? shown_folder_->path() : std::string();
}

// The count rises before the thread starts. work is reset before the count falls, so a trial
// folder it held is released while the controller still counts it as active. If the thread cannot
// be created, the work never runs.
void PreviewController::spawn(std::function<void()> work) {
  active_->fetch_add(1);
  try {
    std::thread([work = std::move(work), active = active_]() mutable {
      work();
      work = nullptr;        // what it held (a trial's files) goes first
      active->fetch_sub(1);  // the last touch of the controller
    }).detach();
  } catch (const std::system_error&) {
    active_->fetch_sub(1);
    set_status("无法启动后台线程");
  }
}

// The same video with the window open only raises the window; any other video stops the trial,
// clears its view and starts a new source read.
void PreviewController::show(const std::string& video) {
  if (window_ && video == video_) {
    host_.interp.try_call({"raise", window_->top});
    return;
  }
  stop_trial_work();
  reset_trial_view();
  video_ = video;
  // FFmpeg starts first: it takes far longer than the window's widgets.
  if (host_.ffmpeg) read_look(look_key(video_));
  if (!window_) build_window();
  host_.interp.try_call({"wm", "title", window_->top, ui::preview_title(last_component(video))});
  set_status("");
  load_source();
}

// Starts reading a video's look while no window is open, so that a later show may find it ready.
void PreviewController::prepare(const std::string& video) {
  if (window_ || !host_.ffmpeg) return;
  read_look(look_key(video));
}

// The next load reads the source again instead of using cached facts.
void PreviewController::forget_looks() {
  ready_key_.reset();
  ready_look_.reset();
  facts_memo_->forget();
}

void PreviewController::build_window() {
  tk::Interp& in = host_.interp;
  tk::Widget top = tk::Widget::root().child("preview");
  window_ = ui::build_preview_window(in, top,
                                     {.trial = [this] { start_trial(); },
                                      .cancel = [this] { cancel_trial(); },
                                      .close = [this] { close(); },
                                      .fit = [this] { start_fit(); },
                                      .apply = [this] { apply_fit(); }});
  in.try_call({"focus", window_->btn_trial});  // the window's own action: Space starts it
}

// Choices that fail to parse give nullopt, so the picture is taken from the beginning.
std::optional<double> PreviewController::range_start() const {
  try {
    RunParamTexts t = host_.choices();
    return time_args(t.duration_mode, t.custom_start, t.custom_duration).start_at;
  } catch (...) {
    return std::nullopt;  // a range that does not read: the beginning
  }
}

// Two keys are equal only when video, file stamp and start are all equal; any change means a new
// read.
PreviewController::LookKey PreviewController::look_key(const std::string& video) const {
  return {.video = video, .stamp = file_stamp(video), .start = range_start()};
}

void PreviewController::read_look(const LookKey& key) {
  // Nothing is done when the same key is already ready or is being read.
  if ((ready_key_ && *ready_key_ == key) || (loading_ && *loading_ == key)) return;
  // The new number makes any earlier read's result stale when it arrives.
  const unsigned long generation = ++source_generation_;
  if (picture_children_) picture_children_->end();  // the previous picture is not wanted
  picture_children_ = std::make_shared<ChildGroup>();
  loading_ = key;
  spawn([this, generation, key, group = picture_children_, ffmpeg = *host_.ffmpeg,
         tone_map = tone_map_, memo = facts_memo_] {
    SystemProcessRunner runner(group);
    auto look = std::make_shared<const SourceLook>(
        look_at_source(runner, ffmpeg, key.video, key.start, *tone_map, *memo, working_folder()));
    // The generation check runs on the UI thread, so only the newest read is stored.
    host_.dispatcher.post([this, generation, key, look] {
      if (generation != source_generation_) return;
      loading_.reset();
      ready_key_ = key;
      ready_look_ = look;
      // The look is cached even when it is not shown: it may come from prepare() for a video that
      // is not open, or the range may have changed in the meantime.
      if (window_ && look_key(video_) == key) on_source_look(*look);
    });
  });
}

void PreviewController::load_source() {
  if (!window_) return;
  tk::Interp& in = host_.interp;
  if (!host_.ffmpeg) {
    in.try_call({window_->source_image, "blank"});
    in.try_call({window_->facts_label, "configure", "-text", kNoFfmpeg});
    return;
  }
  const LookKey key = look_key(video_);
  if (ready_key_ && *ready_key_ == key) {
    on_source_look(*ready_look_);
    return;
  }
  in.try_call({window_->facts_label, "configure", "-text", "正在读取…"});
  read_look(key);
}

// A problem text replaces the facts; a missing still adds a note to the facts instead.
void PreviewController::on_source_look(const SourceLook& look) {
  if (!window_) return;
  tk::Interp& in = host_.interp;
  in.try_call({window_->source_image, "blank"});
  if (!look.problem.empty()) {
    in.try_call({window_->facts_label, "configure", "-text", look.problem});
    return;
  }
  std::string text = facts_text(look.facts, look.file_bytes);
  if (look.still) {
    try {
      tk::put_rgb(in, window_->source_image, look.still->size.width, look.still->size.height,
                  look.still->frame(0));
    } catch (const tk::TclError&) {
    }
  } else {
    text += "\n（所选开始时间处没有画面）";
  }
  in.try_call({window_->facts_label, "configure", "-text", text});
}

// Returns nullopt when the window is closed or a trial is already running. read_more runs inside
// the same try, so its parse errors show the same way.
std::optional<TrialRequest> PreviewController::trial_request(
    const std::function<void()>& read_more) {
  if (!window_ || trial_job_) return std::nullopt;
  if (!host_.ffmpeg) {
    set_status(kNoFfmpeg);
    return std::nullopt;
  }
  TrialRequest request{.ffmpeg = *host_.ffmpeg,
                       .video = video_,
                       .include_params = host_.include_params(),
                       .gif_colors_text = host_.gif_colors_text()};
  try {
    request.run = read_run_params(host_.choices());
    if (read_more) read_more();
  } catch (const ParamError& e) {
    set_status(e.what());
    return std::nullopt;
  } catch (...) {
    set_status(std::string(kInvalidParams));
    return std::nullopt;
  }
  return request;
}

// The folder is created first; if that fails, only the status changes. Resetting the view also
// drops the previous result's folder.
std::optional<PreviewController::TrialStart> PreviewController::begin_trial_job(
    std::initializer_list<tk::Widget> busy_buttons) {
  auto job = std::make_shared<TrialJob>();
  std::shared_ptr<TrialFolder> folder;
  try {
    folder = std::make_shared<TrialFolder>();
  } catch (const std::exception& e) {
    set_status(e.what());
    return std::nullopt;
  }
  job->folder = folder->path();
  reset_trial_view();
  trial_job_ = job;
  // Every posted task of this job compares itself against this number.
  const unsigned long generation = ++trial_generation_;
  tk::Interp& in = host_.interp;
  for (const tk::Widget& b : busy_buttons) in.try_call({b, "configure", "-state", "disabled"});
  in.try_call({window_->btn_cancel, "configure", "-state", "normal"});
  in.try_call({window_->progress_bar, "configure", "-value", "0"});
  return TrialStart{.job = job, .folder = folder, .generation = generation};
}

void PreviewController::start_trial() {
  std::optional<TrialRequest> request = trial_request();
  if (!request) return;
  std::optional<TrialStart> started = begin_trial_job({window_->btn_trial});
  if (!started) return;
  show_trial_progress(RunProgress{.total = 1});

  // The folder goes when the last of the worker and the window lets it go.
  spawn([this, generation = started->generation, job = started->job, folder = started->folder,
         request = std::move(*request), tone_map = tone_map_] {
    // Progress from a cancelled or replaced trial is dropped on the UI thread.
    auto on_progress = [this, generation](const RunProgress& progress) {
      host_.dispatcher.post([this, generation, progress] {
        if (generation == trial_generation_) show_trial_progress(progress);
      });
    };
    auto result = std::make_shared<TrialResult>(
        run_trial(request, folder->path(), job->cancel, on_progress));
    std::string decode_error;
    std::shared_ptr<DecodedFrames> frames =
        frames_to_play(request, *result, job->cancel, *tone_map, decode_error);
    // When the generation no longer matches, the task drops its copy of folder, and with the last
    // copy the folder goes.
    host_.dispatcher.post([this, generation, folder, result, frames, decode_error] {
      if (generation == trial_generation_) on_trial_done(folder, *result, frames, decode_error);
    });
  });
}

// The budget is parsed inside trial_request's try, so a bad budget shows in the status like any
// other bad parameter.
void PreviewController::start_fit() {
  std::uintmax_t budget = 0;
  std::optional<TrialRequest> request = trial_request([&] {
    budget = parse_size_budget(host_.interp.call({window_->budget_entry, "get"}),
                               PlainUnit::kMegabytes);
  });
  if (!request) return;
  std::optional<TrialStart> started = begin_trial_job({window_->btn_trial, window_->btn_fit});
  if (!started) return;
  set_status("按体积自动调整：目标 " + megabytes_text(budget));

  spawn([this, generation = started->generation, job = started->job, folder = started->folder,
         request = std::move(*request), budget, tone_map = tone_map_] {
    auto on_step = [this, generation, budget](const FitStep& step) {
      // Only finished steps are reported.
      if (!step.finished) return;
      std::string text = std::string(step.kind == FitStep::Kind::kSample ? "估算" : "试转") + " " +
                         rung_text(step.settings) + "：" + megabytes_text(step.bytes) + "（目标 " +
                         megabytes_text(budget) + "）";
      // Step rung 2 of 5 rungs gives 100·3/5 = 60; a rung count of 0 is treated as 1.
      const double percent = 100.0 * static_cast<double>(step.rung + 1) /
                             static_cast<double>(std::max<std::size_t>(step.rungs, 1));
      host_.dispatcher.post([this, generation, text, percent] {
        if (generation != trial_generation_ || !window_) return;
        host_.interp.try_call({window_->progress_bar, "configure", "-value", std::to_string(percent)});
        set_status(text);
      });
    };
    VideoJob video{.ffmpeg = request.ffmpeg,
                   .src = request.video,
                   .out_dir = folder->path(),
                   .output_mode = request.run.output_mode,
                   .width = request.run.width,
                   .fps = request.run.fps,
                   .start_at = request.run.start_at,
                   .duration_limit = request.run.duration_limit,
                   .gif_colors = request.run.gif_colors};
    SilentReporter quiet;  // fit lines are not shown in the preview: its status tells the steps
    SystemProcessRunner runner(job->cancel.children());
    FixedNameSource names(request.include_params, request.gif_colors_text);
    const auto started = std::chrono::steady_clock::now();
    FitOutcome fit = fit_video(video, budget, quiet, runner, names,
                               {.on_step = on_step,
                                .stop_requested = [job] { return job->cancel.stop_requested(); }});
    auto result = std::make_shared<TrialResult>(TrialResult{
        .ok = fit.ok,
        .error = fit.error,
        .output = fit.result_path,
        .live_package = request.run.output_mode == "抖音实况素材",
        .bytes = fit.bytes,
        .seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()});
    // The decode uses the settings the result was made with, which matters for the WebP fallback.
    TrialRequest shown = request;
    if (fit.chosen) {
      shown.run.width = fit.chosen->width;
      shown.run.fps = fit.chosen->fps;
      // A chosen colour count of 0 keeps the requested count.
      if (fit.chosen->gif_colors > 0) shown.run.gif_colors = fit.chosen->gif_colors;
    }
    std::string decode_error;
    std::shared_ptr<DecodedFrames> frames =
        frames_to_play(shown, *result, job->cancel, *tone_map, decode_error);
    host_.dispatcher.post([this, generation, folder, result, frames, decode_error,
                           chosen = fit.chosen, bytes = fit.bytes] {
      if (generation != trial_generation_) return;
      on_trial_done(folder, *result, frames, decode_error);
      // Apply is enabled only when the fit chose settings.
      if (!window_ || !chosen) return;
      found_ = chosen;
      host_.interp.try_call({window_->btn_apply, "configure", "-state", "normal"});
      set_status("按体积调整完成：" + rung_text(*chosen) + "，" + megabytes_text(bytes));
    });
  });
}

// Does nothing when no fit was found or when the host gave no handler.
void PreviewController::apply_fit() {
  if (found_ && host_.apply_fit) host_.apply_fit(*found_);
}

void PreviewController::on_trial_done(std::shared_ptr<TrialFolder> folder, TrialResult result,
                                      std::shared_ptr<DecodedFrames> frames,
                                      std::string decode_error) {
  // The job is cleared even when the window has already closed.
  trial_job_.reset();
  if (!window_) return;
  tk::Interp& in = host_.interp;
  in.try_call({window_->btn_trial, "configure", "-state", "normal"});
  in.try_call({window_->btn_fit, "configure", "-state", "normal"});
  in.try_call({window_->btn_cancel, "configure", "-state", "disabled"});
  if (!result.ok) {
    set_status("试转失败：" + result.error);
    return;  // the folder goes with the last copy of `folder`
  }
  in.try_call({window_->progress_bar, "configure", "-value", "100"});
  // The folder is kept while the result is shown; reset_trial_view or close releases it.
  shown_folder_ = std::move(folder);
  const std::string mode = host_.choices().output_mode;
  TrialFacts facts{.output_mode = mode, .bytes = result.bytes, .seconds = result.seconds};
  if (frames) {
    facts.size = frames->size;
    facts.frame_rate = frames->frame_rate;
    facts.frames_held = frames->count;
    facts.sampled = frames->sampled;
    facts.before_encoder = frames->before_encoder;
  }
  trial_facts_text_ = trial_text(facts);
  // A new result is up to date until the choices change again.
  out_of_date_ = false;
  set_trial_text(trial_facts_text_);
  if (!frames) {
    set_status("试转完成，但无法播放结果：" + decode_error);
    return;
  }
  set_status("试转完成");
  frames_ = std::move(frames);
  play_position_ = 0;
  play_next_frame();
}

// Three frames play at positions 0, 1, 2, 0 and so on; a single frame is shown once, with no
// timer.
void PreviewController::play_next_frame() {
  if (!window_ || !frames_ || frames_->play_order.empty()) return;
  tk::Interp& in = host_.interp;
  // The modulo also keeps an old position inside a new play order.
  const int index = frames_->play_order[play_position_ % frames_->play_order.size()];
  play_position_ = (play_position_ + 1) % frames_->play_order.size();
  try {
    tk::put_rgb(in, window_->trial_image, frames_->size.width, frames_->size.height,
                frames_->frame(index));
  } catch (const tk::TclError&) {
    return;  // the image is gone: the window is closing
  }
  if (frames_->play_order.size() > 1) {
    // The timer's id is kept so that stop_playing can cancel it.
    if (auto id = in.try_call(
            {"after", std::to_string(frame_interval_ms(frames_->frame_rate)), tick_command_}))
      after_id_ = *id;
  }
}

// The pending tick is cancelled before the frames are dropped.
void PreviewController::stop_playing() {
  if (!after_id_.empty()) host_.interp.try_call({"after", "cancel", after_id_});
  after_id_.clear();
  frames_.reset();
  play_position_ = 0;
}

void PreviewController::show_trial_progress(const RunProgress& progress) {
  if (!window_) return;
  host_.interp.try_call({window_->progress_bar, "configure", "-value",
                         std::to_string(progress.percent)});
  set_status(trial_progress_text(progress));
}

void PreviewController::cancel_trial() {
  if (!trial_job_) return;
  stop_trial_work();
  if (!window_) return;
  host_.interp.try_call({window_->btn_trial, "configure", "-state", "normal"});
  host_.interp.try_call({window_->btn_fit, "configure", "-state", "normal"});
  host_.interp.try_call({window_->btn_cancel, "configure", "-state", "disabled"});
  host_.interp.try_call({window_->progress_bar, "configure", "-value", "0"});
  set_status("已取消试转");
}

// Raising the generation makes any result this trial still posts get dropped, and its files go
// with it.
void PreviewController::stop_trial_work() {
  if (!trial_job_) return;
  trial_job_->cancel.end_processes();  // this trial's FFmpeg only
  trial_job_.reset();
  ++trial_generation_;  // whatever it still hands over is dropped, and its files with it
}

// The state is cleared even without a window; widgets change only when the window is open.
void PreviewController::reset_trial_view() {
  stop_playing();
  shown_folder_.reset();
  found_.reset();
  trial_facts_text_.clear();
  out_of_date_ = false;
  if (!window_) return;
  host_.interp.try_call({window_->trial_image, "blank"});
  set_trial_text("");
  host_.interp.try_call({window_->btn_trial, "configure", "-state", "normal"});
  host_.interp.try_call({window_->btn_fit, "configure", "-state", "normal"});
  host_.interp.try_call({window_->btn_apply, "configure", "-state", "disabled"});
  host_.interp.try_call({window_->btn_cancel, "configure", "-state", "disabled"});
  host_.interp.try_call({window_->progress_bar, "configure", "-value", "0"});
}

// Ignored when nothing is shown or running. A running trial and a finished result each get their
// own note.
void PreviewController::choices_changed() {
  if (!window_ || (!frames_ && !shown_folder_ && !trial_job_)) return;
  out_of_date_ = true;
  if (trial_job_) {
    set_trial_text("设置已更改：正在进行的试转用的是更改前的设置");
  } else {
    set_trial_text(trial_facts_text_ + "\n设置已更改，此结果已过期，请重新试转");
  }
}

void PreviewController::set_status(const std::string& text) {
  if (window_) host_.interp.try_call({window_->status_label, "configure", "-text", text});
}

void PreviewController::set_trial_text(const std::string& text) {
  if (window_) host_.interp.try_call({window_->trial_label, "configure", "-text", text});
}

// A pending source read is ended and made stale; close does not wait for workers. Destroying the
// window comes before deleting its images.
void PreviewController::close() {
  stop_trial_work();
  if (picture_children_) picture_children_->end();
  ++source_generation_;
  loading_.reset();
  stop_playing();
  shown_folder_.reset();
  trial_facts_text_.clear();
  out_of_date_ = false;
  if (window_) {
    host_.interp.try_call({"destroy", window_->top});
    host_.interp.try_call({"image", "delete", window_->source_image, window_->trial_image});
  }
  window_.reset();
  video_.clear();
}

// Like the destructor but waits at most 5 seconds and leaves Tcl alone; dropping shown_folder_
// releases the folder when it holds the last reference.
void PreviewController::end_at_exit() {
  stop_trial_work();
  probe_children_->end();
  if (picture_children_) picture_children_->end();
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (active_->load() > 0 && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  frames_.reset();
  shown_folder_.reset();
}

}  // namespace lumivex
