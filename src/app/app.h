// The one application object: every piece of state for the life of the process, and the
// operations that the window's event handlers run. Member names follow the program's
// established vocabulary (leading underscore: steps only the object itself calls).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/preview_controller.h"
#include "base/reporter.h"
#include "convert/batch_run.h"
#include "convert/run_params.h"
#include "tk/dispatcher.h"
#include "tk/interp.h"
#include "tk/tk_var.h"
#include "tk/widget.h"
#include "ui/desktop.h"
#include "ui/drop_down_lists.h"
#include "ui/main_window.h"

namespace lumivex {

// What the constructor needs from outside; main fills it from the real system, tests
// from temporary folders and scripted dialogs.
struct AppEnvironment {
  Desktop* desktop = nullptr;
  std::string settings_file;                // SETTINGS_FILE
  bool dnd_available = false;               // DND_AVAILABLE
  // The FFmpeg search, run once by the constructor (find_ffmpeg_executable in the program).
  std::function<std::optional<std::string>()> find_ffmpeg;
};

class GifConverterApp {
 public:
  GifConverterApp(tk::Interp& interp, AppEnvironment env);
  ~GifConverterApp();
  GifConverterApp(const GifConverterApp&) = delete;
  GifConverterApp& operator=(const GifConverterApp&) = delete;

  // --- Application shell ---------------------------------------------------------------
  void _append_log(const std::string& text);
  // Appends each text as _append_log would, all with one insert into the panel: a long batch
  // (a thousand files added at once) then costs the panel one change instead of one per line.
  void _append_log_lines(const std::vector<std::string>& texts);
  void _on_close();
  // The session ends (shutdown, sign-out, update restart): the settings are saved as the
  // close saves them, since the close may never come. The window stays.
  void _on_session_end();
  // A Reporter whose calls reach the log, status line and progress bar on the UI thread,
  // in the order made; usable from any thread.
  Reporter& ui_reporter();

  // --- Settings file -------------------------------------------------------------------
  void _load_settings();
  void _save_settings();

  // --- Presets, mode-dependent choices and tips ----------------------------------------
  void _apply_compression_mode(bool initial = false);
  void _on_output_mode_change();
  void _update_custom_time_state();
  void _refresh_mode_specific_choices();
  void _update_mode_tips();
  void _set_optional_label(const tk::Widget& label, const std::string& text);

  // --- Task list and input scanning ----------------------------------------------------
  void _init_dnd(const tk::Widget& listbox);
  void _clear_placeholder_if_needed();
  void _on_drop(const std::string& data);
  void add_file();
  void add_dir();
  void remove_selected();
  void clear_list();
  void _add_paths(const std::vector<std::string>& paths);
  // The program's arguments (`lumivex FILE… DIR…`, "Open with" in a file manager): each is a
  // path, added as a drop onto the list would add it. A relative path is taken from the
  // folder the program was started in. No arguments: nothing happens.
  void open_with(const std::vector<std::string>& args);
  // (videos, skipped (item, reason) pairs)
  std::pair<std::vector<std::string>, std::vector<std::pair<std::string, std::string>>>
  _expand_videos_from_items();

  // --- Output folder -------------------------------------------------------------------
  void _refresh_default_output();
  void pick_output_dir();
  void open_output_dir();
  void _init_dnd_output_entry(const tk::Widget& entry);
  void _on_drop_output_entry(const std::string& data);

  // --- Output naming (callable from the worker: reads the two options on the UI thread) -
  std::string _build_output_name(const std::string& src_file, int width, int fps,
                                 std::optional<double> start_at,
                                 std::optional<double> duration_limit,
                                 const std::string& output_mode);
  std::string _build_live_folder_name(const std::string& src_file, int width, int fps,
                                      std::optional<double> start_at,
                                      std::optional<double> duration_limit);
  static std::string _num_to_tag(double value);

  // --- Conversion run ------------------------------------------------------------------
  void start();
  void stop();
  std::pair<std::optional<double>, std::optional<double>> _get_time_args();
  // The worker's body: the batch engine with one worker, reporting to the window.
  void _run_convert(BatchParams params, std::shared_ptr<BatchCancel> cancel);
  void _on_finish(int total, int processed, int success_count,
                  std::vector<std::pair<std::string, std::string>> failed);
  // The program is ending with a run in progress: the current video is abandoned and its
  // FFmpeg ended rather than left working unseen. Call after the dispatcher is closed.
  void _end_run_at_exit();
  // The steps of start.
  bool _ready_to_start();
  std::optional<RunParams> _read_run_params();
  std::optional<std::string> _prepare_output_dir();
  void _begin_run(const RunParams& params, size_t video_count, const std::string& out_dir,
                  const std::vector<std::pair<std::string, std::string>>& skipped);
  void _launch_run(BatchParams params);
  void _show_box(BoxKind kind, const std::string& title, const std::string& text);

  // --- Main window ---------------------------------------------------------------------
  // Builds the window (ui/main_window.h) bound to the fields and operations of this object
  // and keeps its widget handles in `window`.
  void _build_ui();

  // --- Drop-down lists (ui/drop_down_lists.h) --------------------------------------------
  void _bind_combo_click_open(const tk::Widget& combo);
  void _bind_combo_popdown(const tk::Widget& combo);
  // The lists with the click-to-open behaviour, in the order they got it.
  const std::vector<tk::Widget>& _combo_widgets() const;

  // --- Preview window (app/preview_controller.h) ------------------------------------------
  // Opens the preview on `path` when it names an existing video file.
  void open_preview(const std::string& path);
  // Begins reading what the preview would show of `path` (a line rested on or selected).
  void prepare_preview(const std::string& path);
  // Double-click, the right-click menu's 预览, following the selection on the list, and
  // reading ahead the line the pointer rests on.
  void _bind_preview_open(const tk::Widget& listbox);
  PreviewController& _preview_controller();  // made the first time it is needed
  // The program is ending: the preview's FFmpeg ended, its temporary files removed.
  void _end_preview_at_exit();
  // 应用到主窗口: preset 自定义 and the fit's width, frame rate and colours, saved.
  void _apply_fit_choice(const SizeRung& rung);

  // Registers `handler` as a fresh Tcl command and returns its name, for -command options
  // and bindings (build scripts from it with tk::Interp::script / break_script).
  std::string make_command(const std::string& stem, tk::Interp::Handler handler);

  // --- State (names as the rest of the program knows them) ------------------------------
  tk::Interp& interp;
  AppEnvironment env;
  tk::UiDispatcher dispatcher;
  tk::Widget master = tk::Widget::root();
  std::optional<std::string> ffmpeg_path;
  std::atomic<bool> stop_event{false};
  // Detached workers still alive. A counter, not a flag: a finished run's worker may still
  // be on its way out when the next Start launches another. Only the destructor (tests)
  // waits for it to reach 0.
  std::atomic<int> _run_active{0};
  // The latest run's cancel (its FFmpeg children), kept for the window's close.
  std::shared_ptr<BatchCancel> _run_cancel;
  bool user_set_output = false;
  std::vector<std::string> task_items;
  bool _placeholder_shown = false;

  // Bound state fields (Tk variables), in the order they are created.
  tk::TextVar output_folder;
  tk::TextVar output_mode;
  tk::TextVar compression_mode;
  tk::TextVar gif_width;
  tk::TextVar gif_fps;
  tk::TextVar gif_colors;
  tk::TextVar gif_duration_mode;
  tk::TextVar custom_start;
  tk::TextVar custom_duration;
  tk::BoolVar open_folder_after;
  tk::BoolVar include_params_in_name;
  tk::TextVar status_var;
  tk::DoubleVar progress_var;

  // The window's widgets; built by _build_ui in the constructor, so there from then on.
  std::optional<ui::MainWindow> window;
  std::string _list_drop_command, _entry_drop_command;  // Tcl commands of the two drop targets
  // Made when the preview first opens; declared after the dispatcher, so it goes first.
  std::unique_ptr<PreviewController> _preview;

 private:
  class UiReporter;
  class WindowBatchReporter;
  std::unique_ptr<UiReporter> reporter_;
  ui::DropDownLists drop_downs_;  // the window's lists and their handlers' state
};

}  // namespace lumivex
