// The main window: two columns (inputs and log on the left, the scrolling settings column on
// the right) over a large title label. It is built once, into Tk's root window, by
// build_main_window, which binds the controls to the state fields and commands it is given
// and returns the handles of the widgets that change later.
#pragma once

#include <functional>
#include <string>

#include "tk/interp.h"
#include "tk/tk_var.h"
#include "tk/widget.h"

namespace lumivex::ui {

class DropDownLists;

// The state fields the controls show and edit (Tk variables, bound by name).
struct WindowFields {
  const tk::TextVar& output_folder;
  const tk::TextVar& output_mode;
  const tk::TextVar& compression_mode;
  const tk::TextVar& gif_width;
  const tk::TextVar& gif_fps;
  const tk::TextVar& gif_colors;
  const tk::TextVar& gif_duration_mode;
  const tk::TextVar& custom_start;
  const tk::TextVar& custom_duration;
  const tk::BoolVar& open_folder_after;
  const tk::BoolVar& include_params_in_name;
  const tk::TextVar& status_var;
  const tk::DoubleVar& progress_var;
};

// What the controls run. Each one becomes a Tcl command as its control is made; the two
// drop-target steps run on the list and on the output field right after each is placed.
struct WindowCommands {
  std::function<void()> add_file;
  std::function<void()> add_dir;
  std::function<void()> remove_selected;
  std::function<void()> clear_list;
  std::function<void(const tk::Widget&)> init_list_drops;   // the input list takes drops
  std::function<void(const tk::Widget&)> init_entry_drops;  // the output field takes drops
  std::function<void()> pick_output_dir;
  std::function<void()> output_mode_picked;
  std::function<void()> compression_mode_picked;
  std::function<void()> duration_mode_picked;
  std::function<void()> start;
  std::function<void()> stop;
  std::function<void()> open_output_dir;
  std::function<void()> close;  // the window manager's close button
  // The session is ending (shutdown, sign-out, a restart for an update): the window may be
  // gone before any close request reaches it.
  std::function<void()> session_ending;
};

// The widgets that the program changes or reads after the build. Every other frame and
// label of the window is reached, where a test needs it, by its path.
struct MainWindow {
  tk::Widget file_list;  // group "素材导入"
  tk::Widget log_text;   // group "处理日志"

  tk::Widget settings_canvas;     // shows and scrolls the settings column
  tk::Widget settings_scrollbar;
  tk::Widget settings_inner;      // the frame inside the canvas that holds the six groups
  std::string settings_viewport;  // the canvas's window item (an item id, not a widget)

  tk::Widget out_entry;  // group "输出目录"

  tk::Widget output_mode_menu;  // group "格式与画质"
  tk::Widget mode_menu;
  tk::Widget width_menu;
  tk::Widget fps_menu;
  tk::Widget color_label;
  tk::Widget gif_colors_menu;

  tk::Widget duration_menu;  // group "导出范围"
  tk::Widget start_entry;
  tk::Widget custom_duration_entry;

  tk::Widget chk_open;  // group "其他选项"
  tk::Widget chk_name;

  tk::Widget mode_hint_label;  // group "格式提示"
  tk::Widget live_hint_label;
  tk::Widget gif_hint_label;
  tk::Widget risk_hint_label;

  tk::Widget btn_start;  // group "执行区"
  tk::Widget btn_stop;
  tk::Widget btn_open_output;
  tk::Widget progress_bar;
  tk::Widget status_label;
};

// Sets up the named styles, then fills the root window. `lists` receives the window's six
// drop-down lists and must outlive the window: their handlers use it.
MainWindow build_main_window(tk::Interp& interp, const WindowFields& fields,
                             const WindowCommands& commands, DropDownLists& lists);

}  // namespace lumivex::ui
