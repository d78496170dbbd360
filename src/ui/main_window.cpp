/*
 * Builds the main window into Tk's root window, one step after another: the ttk styles and the
 * default fonts first, then the outer frame with its two columns and title. The left column gets
 * the file group and the log, and the right column gets the scrolling settings canvas with its
 * groups; the wheel bindings and the window-manager protocols come last. Each builder returns the
 * widget paths its caller needs, and build_main_window gathers them into one MainWindow. The wheel
 * bindings must come after the settings groups, because they reach only the widgets that exist
 * when they are made.
 */
#include "ui/main_window.h"

#include "ui/fonts.h"
#include "ui/settings_column.h"
#include "ui/window_build.h"

namespace lumivex::ui {

// Tries stem1, stem2, … under the parent and returns the first path that `winfo exists` reports as
// absent. For example, with .bar.btn1 and .bar.btn2 present, stem "btn" gives .bar.btn3. The path
// is only found free, not reserved, so the caller must make the widget before asking again.
tk::Widget free_child(tk::Interp& in, const tk::Widget& parent, const std::string& stem) {
  for (int i = 1;; ++i) {
    tk::Widget path = parent.child(stem + std::to_string(i));
    if (in.call({"winfo", "exists", path}) == "0") return path;
  }
}

// `command` is a Tcl command name, such as the one action_command returns. Wrapped as a one-word
// script, the button runs it with no arguments.
tk::Widget make_button(tk::Interp& in, const tk::Widget& parent, const std::string& text,
                       const std::string& command) {
  return make(in, "ttk::button", free_child(in, parent, "btn"),
              {"-text", text, "-command", tk::Interp::script({command})});
}

namespace {

// Tk 8.6 draws the text of entries and drop-down lists in the widgets' own -font and ignores
// the style's; the option database hands them the style's font as they are made (so Tk's
// text font is never loaded just to be replaced).
void set_default_fonts(tk::Interp& in, const WindowFonts& fonts) {
  // For each class, the style's font is stored at widgetDefault priority, so an explicit -font or
  // a stronger option still wins. The option database is read only when a widget is made, so this
  // must run before any entry, list or text exists.
  for (const char* cls : {"TEntry", "TCombobox"}) {
    in.call({"option", "add", std::string("*") + cls + ".font",
             in.call_obj({"ttk::style", "lookup", cls, "-font"}), "widgetDefault"});
  }
  // The entries of an open list look like the list's own text.
  in.call({"option", "add", "*TCombobox*Listbox.font",
           in.call_obj({"ttk::style", "lookup", "TCombobox", "-font"}), "widgetDefault"});
  // The input list and the log are given their fonts when made; naming them here as well
  // keeps Tk from opening its default fonts first, only to drop them.
  in.call({"option", "add", "*Listbox.font", fonts.ui(10), "widgetDefault"});
  // The same Text and Listbox fonts are passed again when the log and input list are made; both
  // sources agree.
  in.call({"option", "add", "*Text.font", fonts.log(), "widgetDefault"});
}

// The two column frames that the group builders fill: left for inputs and log, right for the
// settings.
struct Columns {
  tk::Widget left;
  tk::Widget right;
};

// The outer frame (left 5 parts, right 3 parts of the extra width; row 0 takes all extra
// height), its two columns, and the title label under both.
Columns make_columns(tk::Interp& in, const WindowFonts& fonts) {
  // The outer frame at .root is packed to fill the whole root window; all the other main-window
  // widgets live under it.
  const tk::Widget root = make(in, "ttk::frame", tk::Widget::root().child("root"),
                               {"-padding", "10"});
  in.call({"pack", root, "-fill", "both", "-expand", "1"});
  // With 80 spare pixels of width, column 0 gets 50 and column 1 gets 30. Row 1 (the title) has
  // weight 0, so it keeps its natural height.
  weight(in, root, "column", 0, 5);
  weight(in, root, "column", 1, 3);
  weight(in, root, "row", 0, 1);
  weight(in, root, "row", 1, 0);

  const tk::Widget left = make(in, "ttk::frame", root.child("left"));
  // The "0 10" padding puts the 10-pixel gap only on the left column's right side, between the two
  // columns.
  grid(in, left, {"-row", "0", "-column", "0", "-sticky", "nsew", "-padx", "0 10"});
  weight(in, left, "column", 0, 1);
  weight(in, left, "row", 0, 1);
  // Row 0 (the file group) takes all extra height, and row 1 (the log) keeps its own.
  weight(in, left, "row", 1, 0);

  const tk::Widget right = make(in, "ttk::frame", root.child("right"));
  grid(in, right, {"-row", "0", "-column", "1", "-sticky", "nsew"});
  weight(in, right, "column", 0, 1);
  // Only row 1, which holds the viewport, grows; row 0, the heading, keeps its height.
  weight(in, right, "row", 1, 1);

  const tk::Widget header = make(in, "ttk::label", root.child("header"),
                                 {"-text", "Lumivex", "-font", fonts.ui(18, true)});
  grid(in, header,
       {"-row", "1", "-column", "0", "-columnspan", "2", "-sticky", "w", "-pady", "8 6"});
  // The title is not returned: nothing changes it after the build.
  return {.left = left, .right = right};
}

// The four buttons above the input list, each stretching alike.
void make_button_bar(tk::Interp& in, const tk::Widget& bar, const WindowCommands& commands) {
  // `action` refers into `commands` rather than holding a copy; the table is read only within this
  // call.
  struct BarButton {
    const char* text;
    const char* stem;
    const std::function<void()>& action;
    const char* padx;
  };
  // The padding gives 0 at the outer edges and 6 on each inner side, so every two neighbouring
  // buttons are 12 pixels apart.
  const BarButton buttons[] = {
      {.text = "添加文件", .stem = "add_file", .action = commands.add_file, .padx = "0 6"},
      {.text = "添加文件夹", .stem = "add_dir", .action = commands.add_dir, .padx = "6"},
      {.text = "移除选中", .stem = "remove_selected", .action = commands.remove_selected,
       .padx = "6"},
      {.text = "清空列表", .stem = "clear_list", .action = commands.clear_list, .padx = "6 0"},
  };
  // The same index picks the table entry and the grid column, so table order is left-to-right
  // order.
  for (int column = 0; column < 4; ++column) {
    const BarButton& b = buttons[column];
    // The stem goes to action_command, which returns the command name the button's script runs.
    const tk::Widget button = make_button(in, bar, b.text, action_command(in, b.stem, b.action));
    grid(in, button,
         {"-row", "0", "-column", std::to_string(column), "-sticky", "ew", "-padx", b.padx});
    // Equal weights split any extra width evenly among the four buttons.
    weight(in, bar, "column", column, 1);
  }
}

// Group "素材导入": four buttons, a tip, the input list; the list then takes drops.
tk::Widget build_file_group(tk::Interp& in, const tk::Widget& left, const WindowFonts& fonts,
                            const WindowCommands& commands) {
  // Row 2 (the list) is the group's only growing row, so the bar and the tip keep their heights.
  const tk::Widget file_group =
      make(in, "ttk::labelframe", left.child("file_group"), {"-text", "素材导入"});
  grid(in, file_group, {"-row", "0", "-column", "0", "-sticky", "nsew", "-pady", "0 10"});
  weight(in, file_group, "column", 0, 1);
  weight(in, file_group, "row", 2, 1);

  const tk::Widget top_bar = make(in, "ttk::frame", file_group.child("top_bar"));
  grid(in, top_bar, {"-row", "0", "-column", "0", "-sticky", "ew"});
  make_button_bar(in, top_bar, commands);

  const tk::Widget tip = make(in, "ttk::label", file_group.child("tip"),
                              {"-text", "将视频文件或文件夹拖入下方列表。"});
  grid(in, tip, {"-row", "1", "-column", "0", "-sticky", "w", "-pady", "6 6"});

  const tk::Widget list_wrap = make(in, "ttk::frame", file_group.child("list_wrap"));
  grid(in, list_wrap, {"-row", "2", "-column", "0", "-sticky", "nsew"});
  weight(in, list_wrap, "column", 0, 1);
  weight(in, list_wrap, "row", 0, 1);

  // Both paths are fixed first because the list and the scrollbar each name the other in their
  // scroll scripts. Tk runs those scripts only later, so neither widget needs to exist yet.
  const tk::Widget file_list = list_wrap.child("file_list");
  const tk::Widget list_scroll = list_wrap.child("list_scroll");
  // "extended" selection lets the user pick several entries with Shift and Ctrl.
  make(in, "listbox", file_list,
       {"-height", "13", "-selectmode", "extended", "-font", fonts.ui(10), "-relief", "solid",
        "-borderwidth", "1", "-activestyle", "none", "-yscrollcommand",
        tk::Interp::script({list_scroll.path(), "set"})});
  grid(in, file_list, {"-row", "0", "-column", "0", "-sticky", "nsew"});
  make(in, "ttk::scrollbar", list_scroll,
       {"-orient", "vertical", "-command", tk::Interp::script({file_list.path(), "yview"})});
  grid(in, list_scroll, {"-row", "0", "-column", "1", "-sticky", "ns"});
  // Runs only after the list exists and is placed, as WindowCommands requires.
  commands.init_list_drops(file_list);
  return file_list;
}

// Group "处理日志": six lines, read-only for the user.
tk::Widget build_log_group(tk::Interp& in, const tk::Widget& left, const WindowFonts& fonts) {
  const tk::Widget log_frame =
      make(in, "ttk::labelframe", left.child("log_frame"), {"-text", "处理日志"});
  // With sticky "ew" and row weight 0 in the left column, the log stays six lines high and only
  // widens.
  grid(in, log_frame, {"-row", "1", "-column", "0", "-sticky", "ew", "-pady", "0 0"});
  weight(in, log_frame, "column", 0, 1);

  const tk::Widget log_text = log_frame.child("log_text");
  const tk::Widget log_scroll = log_frame.child("log_scroll");
  make(in, "text", log_text,
       {"-height", "6", "-font", fonts.log(), "-wrap", "word", "-relief", "solid",
        "-borderwidth", "1", "-yscrollcommand", tk::Interp::script({log_scroll.path(), "set"})});
  grid(in, log_text,
       {"-row", "0", "-column", "0", "-sticky", "ew", "-padx", "2 0", "-pady", "2"});
  make(in, "ttk::scrollbar", log_scroll,
       {"-orient", "vertical", "-command", tk::Interp::script({log_text.path(), "yview"})});
  grid(in, log_scroll,
       {"-row", "0", "-column", "1", "-sticky", "ns", "-padx", "0 2", "-pady", "2"});
  // A disabled text widget ignores insert, so the first line must go in before the state is set.
  // Later writes must enable the widget again first.
  in.call({log_text, "insert", "end", "准备就绪。\n"});
  in.call({log_text, "configure", "-state", "disabled"});
  return log_text;
}

// The right column's heading, then the canvas that shows and scrolls the settings column.
SettingsColumn build_right_column(tk::Interp& in, const tk::Widget& right,
                                  const WindowFonts& fonts) {
  // The heading sits in row 0, which has no weight.
  const tk::Widget right_title = make(in, "ttk::label", right.child("right_title"),
                                      {"-text", "输出参数", "-font", fonts.ui(12, true)});
  grid(in, right_title, {"-row", "0", "-column", "0", "-sticky", "w", "-pady", "0 6"});

  const tk::Widget viewport_wrap = make(in, "ttk::frame", right.child("viewport_wrap"));
  grid(in, viewport_wrap, {"-row", "1", "-column", "0", "-sticky", "nsew"});
  weight(in, viewport_wrap, "column", 0, 1);
  weight(in, viewport_wrap, "row", 0, 1);

  // The inner frame's column weight lets the groups stretch to the frame's width, which the column
  // keeps equal to the canvas width.
  SettingsColumn column = make_settings_column(in, viewport_wrap);
  weight(in, column.inner, "column", 0, 1);
  return column;
}

}  // namespace

// `lists` is filled by build_settings_groups and read by the wheel handlers, so it must outlive
// the window.
MainWindow build_main_window(tk::Interp& in, const WindowFields& fields,
                             const WindowCommands& commands, DropDownLists& lists) {
  // The style comes first because set_default_fonts looks up the fonts that the styles define.
  setup_ttk_style(in);
  const WindowFonts fonts(in);
  set_default_fonts(in, fonts);

  const Columns columns = make_columns(in, fonts);
  const tk::Widget file_list = build_file_group(in, columns.left, fonts, commands);
  const tk::Widget log_text = build_log_group(in, columns.left, fonts);
  const SettingsColumn column = build_right_column(in, columns.right, fonts);
  // The wheel bindings after this line reach only the widgets this call creates, so the order
  // matters.
  const SettingsGroups groups = build_settings_groups(in, column.inner, fields, commands, lists);
  // The wheel over the column scrolls it; this covers the widgets that exist now.
  bind_settings_column_wheel(in, column, lists);

  // With a handler set, Tk no longer destroys the root window itself: closing runs commands.close,
  // which then decides what happens.
  in.call({"wm", "protocol", tk::Widget::root(), "WM_DELETE_WINDOW",
           tk::Interp::script({action_command(in, "on_close", commands.close)})});
  // Tk on Windows turns the system's query before a shutdown or sign-out into this protocol.
  in.call({"wm", "protocol", tk::Widget::root(), "WM_SAVE_YOURSELF",
           tk::Interp::script({action_command(in, "on_session_end", commands.session_ending)})});

  // Only the widgets the program changes or reads later are returned; every other frame and label
  // is reached by its path.
  return {
      .file_list = file_list,
      .log_text = log_text,
      .settings_canvas = column.canvas,
      .settings_scrollbar = column.scrollbar,
      .settings_inner = column.inner,
      .settings_viewport = column.viewport,
      .out_entry = groups.output.out_entry,
      .output_mode_menu = groups.format.output_mode_menu,
      .mode_menu = groups.format.mode_menu,
      .width_menu = groups.format.width_menu,
      .fps_menu = groups.format.fps_menu,
      .color_label = groups.format.color_label,
      .gif_colors_menu = groups.format.gif_colors_menu,
      .duration_menu = groups.range.duration_menu,
      .start_entry = groups.range.start_entry,
      .custom_duration_entry = groups.range.custom_duration_entry,
      .chk_open = groups.misc.chk_open,
      .chk_name = groups.misc.chk_name,
      .mode_hint_label = groups.tips.mode_hint_label,
      .live_hint_label = groups.tips.live_hint_label,
      .gif_hint_label = groups.tips.gif_hint_label,
      .risk_hint_label = groups.tips.risk_hint_label,
      .btn_start = groups.exec.btn_start,
      .btn_stop = groups.exec.btn_stop,
      .btn_open_output = groups.exec.btn_open_output,
      .progress_bar = groups.exec.progress_bar,
      .status_label = groups.exec.status_label,
  };
}

}  // namespace lumivex::ui
