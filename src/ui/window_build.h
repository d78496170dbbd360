// Small helpers shared by the files that build the main window, and the groups of its
// settings column.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tk/interp.h"
#include "tk/widget.h"
#include "ui/drop_down_lists.h"
#include "ui/main_window.h"

namespace lumivex::ui {

// Runs `cmd path options...`, e.g. make(in, "ttk::frame", root, {"-padding", "10"}), and
// returns the new widget.
inline tk::Widget make(tk::Interp& in, const char* cmd, const tk::Widget& path,
                       std::initializer_list<tk::Word> options = {}) {
  std::vector<tk::Word> words = {cmd, path};
  words.insert(words.end(), options.begin(), options.end());
  in.call(words);
  return path;
}

// Places `path` with grid; options as grid takes them ("-row", "0", "-sticky", "ew", ...).
inline void grid(tk::Interp& in, const tk::Widget& path, std::initializer_list<tk::Word> options) {
  std::vector<tk::Word> words = {"grid", path};
  words.insert(words.end(), options.begin(), options.end());
  in.call(words);
}

// Gives a grid column or row of `path` its stretch weight.
inline void weight(tk::Interp& in, const tk::Widget& path, const char* axis, int index,
                   int value) {
  const std::string subcommand = std::string(axis) + "configure";
  in.call({"grid", subcommand, path, std::to_string(index), "-weight", std::to_string(value)});
}

// Registers `handler` as a fresh Tcl command named after `stem`; returns its name, for
// -command options and bindings (scripts made with tk::Interp::script / break_script).
inline std::string new_command(tk::Interp& in, std::string_view stem,
                               tk::Interp::Handler handler) {
  std::string name = in.unique_name(stem);
  in.create_command(name, std::move(handler));
  return name;
}

// The same for an action that takes no arguments and answers nothing.
inline std::string action_command(tk::Interp& in, std::string_view stem,
                                  std::function<void()> action) {
  return new_command(in, stem, [action = std::move(action)](const tk::Interp::Args&) {
    action();
    return std::string();
  });
}

// A child of `parent` whose path is not taken yet: `stem` followed by a number.
tk::Widget free_child(tk::Interp& in, const tk::Widget& parent, const std::string& stem);

// A themed push button in `parent` that runs the Tcl command `command`; not yet placed.
tk::Widget make_button(tk::Interp& in, const tk::Widget& parent, const std::string& text,
                       const std::string& command);

// The named widget styles, before any widget is made.
void setup_ttk_style(tk::Interp& in);

// The widgets of the settings column's groups that change later, group by group.
struct OutputGroup {
  tk::Widget out_entry;
};
struct FormatGroup {
  tk::Widget output_mode_menu;
  tk::Widget mode_menu;
  tk::Widget width_menu;
  tk::Widget fps_menu;
  tk::Widget color_label;
  tk::Widget gif_colors_menu;
};
struct RangeGroup {
  tk::Widget duration_menu;
  tk::Widget start_entry;
  tk::Widget custom_duration_entry;
};
struct MiscGroup {
  tk::Widget chk_open;
  tk::Widget chk_name;
};
struct TipGroup {
  tk::Widget mode_hint_label;
  tk::Widget live_hint_label;
  tk::Widget gif_hint_label;
  tk::Widget risk_hint_label;
};
struct ExecGroup {
  tk::Widget btn_start;
  tk::Widget btn_stop;
  tk::Widget btn_open_output;
  tk::Widget progress_bar;
  tk::Widget status_label;
};
struct SettingsGroups {
  OutputGroup output;
  FormatGroup format;
  RangeGroup range;
  MiscGroup misc;
  TipGroup tips;
  ExecGroup exec;
};

// The six groups of the settings column, placed inside `inner` in their order.
SettingsGroups build_settings_groups(tk::Interp& in, const tk::Widget& inner,
                                     const WindowFields& fields, const WindowCommands& commands,
                                     DropDownLists& lists);

}  // namespace lumivex::ui
