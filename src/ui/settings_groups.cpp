// The six groups of the settings column: output folder, format and quality, export range,
// other options, format tips, and the run controls.
#include <algorithm>

#include "settings/choices.h"
#include "ui/window_build.h"

namespace lumivex::ui {

namespace {

// Makes a labelled frame as the child `name` of `inner` and grids it at `row` in column 0. Sticky
// "ew" stretches it to the inner frame's width, and "-pady 0 10" leaves 10 pixels under each
// group. The caller fills the returned frame.
tk::Widget group(tk::Interp& in, const tk::Widget& inner, const char* name, const char* caption,
                 int row) {
  const tk::Widget path = make(in, "ttk::labelframe", inner.child(name), {"-text", caption});
  grid(in, path,
       {"-row", std::to_string(row), "-column", "0", "-sticky", "ew", "-pady", "0 10"});
  return path;
}

// `path` is the label's own path, not its parent's. The label is made but not placed, so the
// caller grids it or keeps it to measure.
tk::Widget label(tk::Interp& in, const tk::Widget& path, const char* text) {
  return make(in, "ttk::label", path, {"-text", text});
}

// Where the column is short of width, grid takes it from every stretching column alike,
// labels included; a column of labels keeps at least its widest label, so the lists and
// fields beside them give way instead.
void keep_labels_whole(tk::Interp& in, const tk::Widget& group, int column,
                       std::initializer_list<tk::Widget> labels) {
  // An empty list leaves `widest` at 0, so the column's minsize becomes 0.
  int widest = 0;
  // Requested widths are in pixels. For example, labels asking for 60, 72 and 48 give the column a
  // minsize of 72.
  for (const auto& l : labels) widest = std::max(widest, std::stoi(in.call({"winfo", "reqwidth", l})));
  in.call({"grid", "columnconfigure", group, std::to_string(column), "-minsize",
           std::to_string(widest)});
}

// The group is laid out as label, entry and button on row 0, with the drop hint under them
// spanning all three columns. Only the entry's column is given weight, so the label and the button
// keep their natural widths.
OutputGroup build_output_group(tk::Interp& in, const tk::Widget& g, const WindowFields& fields,
                               const WindowCommands& commands) {
  weight(in, g, "column", 1, 1);
  grid(in, label(in, g.child("save_to"), "保存到："),
       {"-row", "0", "-column", "0", "-sticky", "w", "-padx", "0 6", "-pady", "0 6"});
  const tk::Widget out_entry = make(in, "ttk::entry", g.child("out_entry"),
                                    {"-textvariable", fields.output_folder.name()});
  grid(in, out_entry, {"-row", "0", "-column", "1", "-sticky", "ew", "-pady", "0 6"});
  // The entry must exist before it is handed to the drop setup, so this call comes after `make`.
  commands.init_entry_drops(out_entry);
  // The registered command's name becomes the button's -command, so clicking the button runs
  // `pick_output_dir`.
  const std::string pick = action_command(in, "pick_output_dir", commands.pick_output_dir);
  grid(in, make_button(in, g, "更改...", pick),
       {"-row", "0", "-column", "2", "-sticky", "e", "-padx", "6 0", "-pady", "0 6"});
  const tk::Widget hint =
      make(in, "ttk::label", g.child("drop_hint"),
           {"-text", "支持拖入文件夹到路径框；拖入文件时会自动取所在目录。", "-wraplength", "220",
            "-justify", "left"});
  grid(in, hint, {"-row", "1", "-column", "0", "-columnspan", "3", "-sticky", "w"});
  return {.out_entry = out_entry};
}

FormatGroup build_format_group(tk::Interp& in, const tk::Widget& g, const WindowFields& fields,
                               const WindowCommands& commands, DropDownLists& lists) {
  // Four equal weights split spare width evenly between label columns and list columns. This is
  // why `keep_labels_whole` runs at the end.
  for (int column = 0; column < 4; ++column) weight(in, g, "column", column, 1);

  const tk::Widget output_mode_label = label(in, g.child("output_mode_label"), "输出格式");
  grid(in, output_mode_label, {"-row", "0", "-column", "0", "-sticky", "w", "-pady", "0 6"});
  // A list takes its parent, its bound field, its values, a width and a command. The width, fps
  // and colour lists below pass an empty command, so picking in them runs no handler.
  const tk::Widget output_mode_menu =
      lists.make(g, fields.output_mode, OUTPUT_MODES, 12,
                 action_command(in, "output_mode_change", commands.output_mode_picked));
  // "-padx 6 12" puts 6 pixels after the label and 12 before the next label/list pair in columns 2
  // and 3.
  grid(in, output_mode_menu,
       {"-row", "0", "-column", "1", "-sticky", "ew", "-padx", "6 12", "-pady", "0 6"});

  const tk::Widget mode_label = label(in, g.child("mode_label"), "压缩档位");
  grid(in, mode_label, {"-row", "0", "-column", "2", "-sticky", "w", "-pady", "0 6"});
  const tk::Widget mode_menu =
      lists.make(g, fields.compression_mode, PRESET_NAMES, 10,
                 action_command(in, "compression_mode_pick", commands.compression_mode_picked));
  grid(in, mode_menu, {"-row", "0", "-column", "3", "-sticky", "ew", "-pady", "0 6"});

  const tk::Widget width_label = label(in, g.child("width_label"), "输出宽度");
  grid(in, width_label, {"-row", "1", "-column", "0", "-sticky", "w"});
  const tk::Widget width_menu = lists.make(g, fields.gif_width, VIDEO_WIDTH_VALUES, 8, {});
  grid(in, width_menu,
       {"-row", "1", "-column", "1", "-sticky", "ew", "-padx", "6 12", "-pady", "0 6"});

  const tk::Widget fps_label = label(in, g.child("fps_label"), "帧率(FPS)");
  grid(in, fps_label, {"-row", "1", "-column", "2", "-sticky", "w"});
  const tk::Widget fps_menu = lists.make(g, fields.gif_fps, VIDEO_FPS_VALUES, 8, {});
  grid(in, fps_menu, {"-row", "1", "-column", "3", "-sticky", "ew", "-pady", "0 6"});

  // Row 2 uses only columns 0 and 1. This label is returned with the group so that its state can
  // change later.
  const tk::Widget color_label = label(in, g.child("color_label"), "颜色数");
  grid(in, color_label, {"-row", "2", "-column", "0", "-sticky", "w"});
  const tk::Widget gif_colors_menu = lists.make(g, fields.gif_colors, GIF_COLOR_VALUES, 8, {});
  grid(in, gif_colors_menu, {"-row", "2", "-column", "1", "-sticky", "ew", "-padx", "6 12"});
  // This runs after every label exists, so it can measure them all. Columns 0 and 2 hold the
  // labels; columns 1 and 3 hold the lists and give up width first.
  keep_labels_whole(in, g, 0, {output_mode_label, width_label, color_label});
  keep_labels_whole(in, g, 2, {mode_label, fps_label});
  return {.output_mode_menu = output_mode_menu,
          .mode_menu = mode_menu,
          .width_menu = width_menu,
          .fps_menu = fps_menu,
          .color_label = color_label,
          .gif_colors_menu = gif_colors_menu};
}

// The range group has two equal-weight columns: a label column and a column for the list and
// entries.
RangeGroup build_range_group(tk::Interp& in, const tk::Widget& g, const WindowFields& fields,
                             const WindowCommands& commands, DropDownLists& lists) {
  weight(in, g, "column", 0, 1);
  weight(in, g, "column", 1, 1);
  const tk::Widget duration_label = label(in, g.child("duration_label"), "导出范围");
  grid(in, duration_label, {"-row", "0", "-column", "0", "-sticky", "w", "-pady", "0 6"});
  // Only this list in the group has a handler. The two entries are plain fields bound to
  // `custom_start` and `custom_duration`.
  const tk::Widget duration_menu =
      lists.make(g, fields.gif_duration_mode, DURATION_VALUES, 14,
                 action_command(in, "duration_pick", commands.duration_mode_picked));
  grid(in, duration_menu, {"-row", "0", "-column", "1", "-sticky", "ew", "-pady", "0 6"});

  const tk::Widget start_label = label(in, g.child("start_label"), "开始时间(秒)");
  grid(in, start_label, {"-row", "1", "-column", "0", "-sticky", "w", "-pady", "0 6"});
  // "-width 12" is only the requested width in characters; sticky "ew" can stretch the entry
  // beyond it.
  const tk::Widget start_entry =
      make(in, "ttk::entry", g.child("start_entry"),
           {"-width", "12", "-textvariable", fields.custom_start.name()});
  grid(in, start_entry, {"-row", "1", "-column", "1", "-sticky", "ew", "-pady", "0 6"});

  const tk::Widget length_label = label(in, g.child("length_label"), "持续时长(秒)");
  grid(in, length_label, {"-row", "2", "-column", "0", "-sticky", "w"});
  const tk::Widget custom_duration_entry =
      make(in, "ttk::entry", g.child("custom_duration_entry"),
           {"-width", "12", "-textvariable", fields.custom_duration.name()});
  grid(in, custom_duration_entry, {"-row", "2", "-column", "1", "-sticky", "ew"});

  // The note spans both columns on row 3, so it does not widen the label column.
  grid(in, label(in, g.child("custom_note"), "仅在“自定义时间段”时生效"),
       {"-row", "3", "-column", "0", "-columnspan", "2", "-sticky", "w", "-pady", "6 0"});
  keep_labels_whole(in, g, 0, {duration_label, start_label, length_label});
  return {.duration_menu = duration_menu,
          .start_entry = start_entry,
          .custom_duration_entry = custom_duration_entry};
}

// Each checkbutton is bound to its own variable. No column weight is set, so both sit at their
// natural width at the left.
MiscGroup build_misc_group(tk::Interp& in, const tk::Widget& g, const WindowFields& fields) {
  const tk::Widget chk_open =
      make(in, "ttk::checkbutton", g.child("chk_open"),
           {"-text", "转换完成后打开输出目录", "-variable", fields.open_folder_after.name()});
  grid(in, chk_open, {"-row", "0", "-column", "0", "-sticky", "w", "-pady", "0 6"});
  const tk::Widget chk_name =
      make(in, "ttk::checkbutton", g.child("chk_name"),
           {"-text", "输出文件名附带参数标记", "-variable", fields.include_params_in_name.name()});
  grid(in, chk_name, {"-row", "1", "-column", "0", "-sticky", "w"});
  return {.chk_open = chk_open, .chk_name = chk_name};
}

// Four tips, empty at first; the program fills them and takes empty ones out of the grid.
TipGroup build_tip_group(tk::Interp& in, const tk::Widget& g) {
  // The lambda captures `in` and `g` by reference, which is fine because it is only called inside
  // this function. Each tip is gridded at its own row with empty text and wraps at 350 pixels.
  auto tip = [&in, &g](const char* name, int row, const char* pady) {
    const tk::Widget tip_label = make(in, "ttk::label", g.child(name),
                                      {"-text", "", "-justify", "left", "-wraplength", "350"});
    grid(in, tip_label,
         {"-row", std::to_string(row), "-column", "0", "-sticky", "w", "-pady", pady});
    return tip_label;
  };
  // The first tip has no padding. Each later one has 4 pixels above, so a tip that is taken out of
  // the grid removes its own gap with it.
  TipGroup tips = {.mode_hint_label = tip("mode_hint_label", 0, "0"),
                   .live_hint_label = tip("live_hint_label", 1, "4 0"),
                   .gif_hint_label = tip("gif_hint_label", 2, "4 0"),
                   .risk_hint_label = tip("risk_hint_label", 3, "4 0")};
  // Only the risk tip gets its own foreground colour. It is set once here and stays while the text
  // changes.
  in.call({tips.risk_hint_label, "configure", "-foreground", "#a1260d"});
  return tips;
}

// The three buttons share a frame in grid row 0, and the progress bar and status label sit under
// it in rows 1 and 2. Column 0 is the only stretching column, so the frame and the bar span the
// group's width.
ExecGroup build_exec_group(tk::Interp& in, const tk::Widget& g, const WindowFields& fields,
                           const WindowCommands& commands) {
  weight(in, g, "column", 0, 1);
  // The buttons are packed inside their own frame because Tk refuses pack and grid for children of
  // the same master, and `g` uses grid.
  const tk::Widget btn_row = make(in, "ttk::frame", g.child("btn_row"));
  grid(in, btn_row, {"-row", "0", "-column", "0", "-sticky", "ew"});

  // "Primary.TButton" is one of the styles set up by `setup_ttk_style`. Each button's -command is
  // a script that runs a freshly registered command.
  const tk::Widget btn_start =
      make(in, "ttk::button", btn_row.child("btn_start"),
           {"-text", "开始转换", "-style", "Primary.TButton", "-command",
            tk::Interp::script({action_command(in, "start", commands.start)})});
  // Pack order is left-to-right order: start, stop, then open output.
  in.call({"pack", btn_start, "-side", "left"});

  // Stop starts disabled, so it cannot be clicked until its state is changed.
  const tk::Widget btn_stop =
      make(in, "ttk::button", btn_row.child("btn_stop"),
           {"-text", "停止", "-style", "TButton", "-state", "disabled", "-command",
            tk::Interp::script({action_command(in, "stop", commands.stop)})});
  // Padding only around the middle button puts 8 pixels on both sides of it.
  in.call({"pack", btn_stop, "-side", "left", "-padx", "8"});

  const tk::Widget btn_open_output =
      make(in, "ttk::button", btn_row.child("btn_open_output"),
           {"-text", "打开输出目录", "-style", "TButton", "-command",
            tk::Interp::script({action_command(in, "open_output_dir", commands.open_output_dir)})});
  in.call({"pack", btn_open_output, "-side", "left"});

  // The determinate bar with a maximum of 100 reads its fill from `progress_var`, so the bar is
  // full at a value of 100.
  const tk::Widget progress_bar =
      make(in, "ttk::progressbar", g.child("progress_bar"),
           {"-orient", "horizontal", "-mode", "determinate", "-maximum", "100", "-variable",
            fields.progress_var.name()});
  grid(in, progress_bar, {"-row", "1", "-column", "0", "-sticky", "ew", "-pady", "10 8"});

  const tk::Widget status_label =
      make(in, "ttk::label", g.child("status_label"),
           {"-textvariable", fields.status_var.name(), "-justify", "left"});
  grid(in, status_label, {"-row", "2", "-column", "0", "-sticky", "w"});
  return {.btn_start = btn_start,
          .btn_stop = btn_stop,
          .btn_open_output = btn_open_output,
          .progress_bar = progress_bar,
          .status_label = status_label};
}

}  // namespace

// Each group frame is made by `group` at rows 0 to 5 and then filled by its builder. The widgets
// returned by each builder are gathered into one `SettingsGroups`.
SettingsGroups build_settings_groups(tk::Interp& in, const tk::Widget& inner,
                                     const WindowFields& fields, const WindowCommands& commands,
                                     DropDownLists& lists) {
  // Each group in turn, in row order: the order in which their widgets and commands are made.
  OutputGroup output =
      build_output_group(in, group(in, inner, "out_group", "输出目录", 0), fields, commands);
  FormatGroup format = build_format_group(in, group(in, inner, "fmt_group", "格式与画质", 1),
                                          fields, commands, lists);
  RangeGroup range = build_range_group(in, group(in, inner, "range_group", "导出范围", 2), fields,
                                       commands, lists);
  MiscGroup misc = build_misc_group(in, group(in, inner, "misc_group", "其他选项", 3), fields);
  TipGroup tips = build_tip_group(in, group(in, inner, "tip_group", "格式提示", 4));
  ExecGroup exec =
      build_exec_group(in, group(in, inner, "exec_group", "执行区", 5), fields, commands);
  return {.output = output,
          .format = format,
          .range = range,
          .misc = misc,
          .tips = tips,
          .exec = exec};
}

}  // namespace lumivex::ui
