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

#include "base/reporter.h"
#include "ui/desktop.h"
#include "tk/dispatcher.h"
#include "tk/interp.h"
#include "tk/tk_var.h"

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
  void _set_optional_label(const std::string& label, const std::string& text);

  // --- Task list and input scanning ----------------------------------------------------
  void _init_dnd(const std::string& listbox);
  void _clear_placeholder_if_needed();
  void _on_drop(const std::string& data);
  void add_file();
  void add_dir();
  void remove_selected();
  void clear_list();
  void _add_paths(const std::vector<std::string>& paths);
  // (videos, skipped (item, reason) pairs)
  std::pair<std::vector<std::string>, std::vector<std::pair<std::string, std::string>>>
  _expand_videos_from_items();

  // --- Output folder -------------------------------------------------------------------
  void _refresh_default_output();
  void pick_output_dir();
  void open_output_dir();
  void _init_dnd_output_entry(const std::string& entry);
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
  void _run_convert(std::vector<std::string> videos, std::string out_dir, std::string output_mode,
                    int width, int fps, std::optional<double> start_at,
                    std::optional<double> duration_limit, int gif_colors);
  void _on_finish(int total, int processed, int success_count,
                  std::vector<std::pair<std::string, std::string>> failed);
  // The program is ending with a run in progress: the current video is abandoned and its
  // FFmpeg ended rather than left working unseen. Call after the dispatcher is closed.
  void _end_run_at_exit();

  // --- Main window ---------------------------------------------------------------------
  void _build_ui();
  void _setup_ttk_style();
  std::string _make_btn(const std::string& parent, const std::string& text,
                        const std::string& cmd);

  // --- Drop-down lists and wheel scrolling ---------------------------------------------
  std::string _make_combo(const std::string& parent, const tk::TextVar& variable,
                          const std::vector<std::string>& values, int width,
                          const std::string& command);
  void _bind_combo_click_open(const std::string& combo);
  void _bind_mousewheel_block(const std::string& widget);
  bool _is_combo_posted(const std::string& combo);
  bool _is_any_combo_posted();
  void _post_combo_after_idle(const std::string& combo);
  void _bind_combo_popdown(const std::string& combo);
  void _bind_scrollable_children(const std::string& parent);
  void _on_settings_canvas_configure();
  void _on_settings_inner_configure();
  void _bind_canvas_wheel();  // the canvas's own wheel handler, after the walk

  // Registers `handler` as a fresh Tcl command and returns its name, for -command options
  // and bindings (build scripts from it with tk::Interp::script / break_script).
  std::string make_command(const std::string& stem, tk::Interp::Handler handler);

  // --- State (names as the rest of the program knows them) ------------------------------
  tk::Interp& interp;
  AppEnvironment env;
  tk::UiDispatcher dispatcher;
  std::string master = ".";
  std::optional<std::string> ffmpeg_path;
  std::atomic<bool> stop_event{false};
  // Detached workers still alive. A counter, not a flag: a finished run's worker may still
  // be on its way out when the next Start launches another. Only the destructor (tests)
  // waits for it to reach 0.
  std::atomic<int> _run_active{0};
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

  // Widget handles: Tk path names, empty until _build_ui fills them.
  std::string log_text, settings_canvas, settings_scrollbar, settings_viewport, settings_inner;
  std::string mode_hint_label, live_hint_label, gif_hint_label, risk_hint_label, color_label;
  std::string gif_colors_menu, width_menu, fps_menu, mode_menu, output_mode_menu, duration_menu;
  std::string start_entry, custom_duration_entry, btn_start, btn_stop, btn_open_output;
  std::string file_list, out_entry, chk_open, chk_name, progress_bar, status_label;
  std::string _list_drop_command, _entry_drop_command;  // Tcl commands of the two drop targets
  std::vector<std::string> _combo_widgets;
  std::vector<std::string> _fullbox_post_bound;  // lists whose click-to-open is bound

 private:
  class UiReporter;
  std::unique_ptr<UiReporter> reporter_;
};

}  // namespace lumivex
