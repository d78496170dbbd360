// The preview window's behaviour: which video it shows, the workers that read its facts,
// decode pictures and make trials, and the playing of a trial's frames. Everything but the
// workers runs on the UI thread; workers hand their results over through the dispatcher.
#pragma once

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "convert/preview_frames.h"
#include "convert/run_params.h"
#include "convert/run_progress.h"
#include "convert/size_ladder.h"
#include "convert/tone_map_support.h"
#include "convert/trial_run.h"
#include "platform/process.h"
#include "tk/dispatcher.h"
#include "tk/interp.h"
#include "ui/preview_window.h"

namespace lumivex {

// What the preview needs of the application, read on the UI thread when needed.
struct PreviewHost {
  tk::Interp& interp;
  tk::UiDispatcher& dispatcher;
  std::optional<std::string> ffmpeg;
  std::function<RunParamTexts()> choices;  // the main window's choices as they are now
  std::function<bool()> include_params;    // the naming options of a run
  std::function<std::string()> gif_colors_text;
  // The Tcl variables whose change makes a trial out of date, and those that move the range.
  std::vector<std::string> choice_vars;
  std::vector<std::string> range_vars;
  // Sets the main window's choices to a fit's settings, as a user's choice would.
  std::function<void(const SizeRung&)> apply_fit;
};

class PreviewController {
 public:
  explicit PreviewController(PreviewHost host);
  ~PreviewController();  // ends the preview's FFmpeg and waits for its workers
  PreviewController(const PreviewController&) = delete;
  PreviewController& operator=(const PreviewController&) = delete;

  // Opens the window on `video`, or moves the open one to it.
  void show(const std::string& video);
  // Begins reading what the window would show of `video` (its facts and first picture), so
  // that opening it soon after shows them at once: for the line the pointer rests on or the
  // one just selected. Does nothing while the window is open, which follows the selection.
  void prepare(const std::string& video);
  // Nothing read before counts any more (for measuring a first opening).
  void forget_looks();
  // Whether what the window would show of `video` now is read already.
  bool has_look_of(const std::string& video) const {
    return ready_key_ && *ready_key_ == look_key(video);
  }
  bool is_open() const { return window_.has_value(); }
  const std::string& video() const { return video_; }
  // Ends the trial and the pictures being decoded, removes the trial's files, closes.
  void close();

  void start_trial();
  void cancel_trial();
  // Fits the video under the budget in the field, into a trial's folder, and shows the
  // result as a trial; apply_fit hands the settings found to the main window.
  void start_fit();
  void apply_fit();
  const std::optional<SizeRung>& found() const { return found_; }
  // How far the running trial is (the engine's run progress).
  void show_trial_progress(const RunProgress& progress);

  // The program is ending (the event loop is over): ends the preview's FFmpeg, gives its
  // workers a moment to stop, and removes the trial's files.
  void end_at_exit();

  // For tests and the program's glue.
  const std::optional<ui::PreviewWindow>& window() const { return window_; }
  bool trial_running() const { return trial_job_ != nullptr; }
  bool trial_out_of_date() const { return out_of_date_; }
  // The folder of the trial being made or shown; empty when there is none.
  std::string trial_folder() const;
  int active_workers() const { return active_->load(); }

 private:
  struct TrialJob;
  // A trial or fit just begun: its job, its private folder and its generation.
  struct TrialStart {
    std::shared_ptr<TrialJob> job;
    std::shared_ptr<TrialFolder> folder;
    unsigned long generation = 0;
  };
  void build_window();
  // The current choices as a trial request, `read_more` reading further fields under the
  // same rules; no value, with the reason on the status line, when they cannot be used or a
  // trial is running.
  std::optional<TrialRequest> trial_request(const std::function<void()>& read_more = {});
  // Makes the private folder and marks the work as running, busy_buttons disabled and the
  // cancel enabled; no value, with the reason on the status line, when no folder can be made.
  std::optional<TrialStart> begin_trial_job(std::initializer_list<tk::Widget> busy_buttons);
  // What the window shows of a source depends on the file as it is and the range's start.
  struct LookKey {
    std::string video;
    std::optional<FileStamp> stamp;
    std::optional<double> start;
    friend bool operator==(const LookKey&, const LookKey&) = default;
  };
  LookKey look_key(const std::string& video) const;
  // Starts a worker reading the look of `key` unless it is read or being read; a look being
  // read for another key is not wanted any more.
  void read_look(const LookKey& key);
  void load_source();  // shows the look of the window's video, now or once read
  void on_source_look(const SourceLook& look);
  void on_trial_done(std::shared_ptr<TrialFolder> folder, TrialResult result,
                     std::shared_ptr<DecodedFrames> frames, std::string decode_error);
  void reset_trial_view();
  void stop_trial_work();
  void play_next_frame();
  void stop_playing();
  void choices_changed();
  void set_status(const std::string& text);
  void set_trial_text(const std::string& text);
  std::optional<double> range_start() const;
  // Runs `work` on a thread of its own, counted in active_.
  void spawn(std::function<void()> work);

  PreviewHost host_;
  std::optional<ui::PreviewWindow> window_;
  std::string video_;
  std::string tick_command_;
  std::string choice_command_, range_command_;  // what the variable traces call
  std::string after_id_;  // the pending frame timer, empty when none

  // Workers' FFmpeg for pictures; a new group each time the window opens on a video.
  std::shared_ptr<ChildGroup> picture_children_;
  std::shared_ptr<ChildGroup> probe_children_ = std::make_shared<ChildGroup>();  // tone-mapping's
  std::shared_ptr<ToneMapSupport> tone_map_ = std::make_shared<ToneMapSupport>();
  std::shared_ptr<FactsMemo> facts_memo_ = std::make_shared<FactsMemo>();
  std::shared_ptr<std::atomic<int>> active_ = std::make_shared<std::atomic<int>>(0);
  unsigned long source_generation_ = 0;
  std::optional<LookKey> loading_;  // the look a worker reads now
  std::optional<LookKey> ready_key_;  // and the last one read
  std::shared_ptr<const SourceLook> ready_look_;
  unsigned long trial_generation_ = 0;

  std::shared_ptr<TrialJob> trial_job_;         // the trial being made
  std::shared_ptr<TrialFolder> shown_folder_;   // the files of the trial shown
  std::shared_ptr<const DecodedFrames> frames_;  // the trial's frames, playing
  std::size_t play_position_ = 0;
  std::string trial_facts_text_;
  bool out_of_date_ = false;
  std::optional<SizeRung> found_;  // the shown result's settings, when a fit made it
};

}  // namespace lumivex
