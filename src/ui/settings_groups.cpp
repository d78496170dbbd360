// The six groups of the settings column: output folder, format and quality, export range,
// other options, format tips, and the run controls.
#include <algorithm>

#include "settings/choices.h"
#include "ui/window_build.h"

namespace lumivex::window {

namespace {

std::string group(tk::Interp& in, const std::string& inner, const char* name, const char* caption,
                  int row) {
  std::string path = inner + "." + name;
  make(in, "ttk::labelframe", path, {"-text", caption});
  grid(in, path,
       {"-row", std::to_string(row), "-column", "0", "-sticky", "ew", "-pady", "0 10"});
  return path;
}

std::string label(tk::Interp& in, const std::string& path, const char* text) {
  make(in, "ttk::label", path, {"-text", text});
  return path;
}

// Where the column is short of width, grid takes it from every stretching column alike,
// labels included; a column of labels keeps at least its widest label, so the lists and
// fields beside them give way instead.
void keep_labels_whole(tk::Interp& in, const std::string& group, int column,
                       std::initializer_list<std::string> labels) {
  int widest = 0;
  for (const auto& l : labels) widest = std::max(widest, std::stoi(in.call({"winfo", "reqwidth", l})));
  in.call({"grid", "columnconfigure", group, std::to_string(column), "-minsize",
           std::to_string(widest)});
}

void build_output_group(GifConverterApp& app, const std::string& g) {
  auto& in = app.interp;
  weight(in, g, "column", 1, 1);
  grid(in, label(in, g + ".save_to", "保存到："),
       {"-row", "0", "-column", "0", "-sticky", "w", "-padx", "0 6", "-pady", "0 6"});
  app.out_entry = g + ".out_entry";
  make(in, "ttk::entry", app.out_entry,
       {"-textvariable", app.output_folder.name()});
  grid(in, app.out_entry, {"-row", "0", "-column", "1", "-sticky", "ew", "-pady", "0 6"});
  app._init_dnd_output_entry(app.out_entry);
  std::string pick = op_command(app, "pick_output_dir", [&app] { app.pick_output_dir(); });
  grid(in, app._make_btn(g, "更改...", pick),
       {"-row", "0", "-column", "2", "-sticky", "e", "-padx", "6 0", "-pady", "0 6"});
  const std::string hint = g + ".drop_hint";
  make(in, "ttk::label", hint,
       {"-text", "支持拖入文件夹到路径框；拖入文件时会自动取所在目录。", "-wraplength", "220",
        "-justify", "left"});
  grid(in, hint, {"-row", "1", "-column", "0", "-columnspan", "3", "-sticky", "w"});
}

void build_format_group(GifConverterApp& app, const std::string& g) {
  auto& in = app.interp;
  for (int column = 0; column < 4; ++column) weight(in, g, "column", column, 1);

  grid(in, label(in, g + ".output_mode_label", "输出格式"),
       {"-row", "0", "-column", "0", "-sticky", "w", "-pady", "0 6"});
  app.output_mode_menu =
      app._make_combo(g, app.output_mode, OUTPUT_MODES, 12,
                      op_command(app, "output_mode_change", [&app] { app._on_output_mode_change(); }));
  grid(in, app.output_mode_menu,
       {"-row", "0", "-column", "1", "-sticky", "ew", "-padx", "6 12", "-pady", "0 6"});

  grid(in, label(in, g + ".mode_label", "压缩档位"),
       {"-row", "0", "-column", "2", "-sticky", "w", "-pady", "0 6"});
  // A pick is a user choice, not the start-up form of the preset.
  app.mode_menu = app._make_combo(
      g, app.compression_mode, PRESET_NAMES, 10,
      op_command(app, "compression_mode_pick", [&app] { app._apply_compression_mode(false); }));
  grid(in, app.mode_menu, {"-row", "0", "-column", "3", "-sticky", "ew", "-pady", "0 6"});

  grid(in, label(in, g + ".width_label", "输出宽度"),
       {"-row", "1", "-column", "0", "-sticky", "w"});
  app.width_menu = app._make_combo(g, app.gif_width, VIDEO_WIDTH_VALUES, 8, "");
  grid(in, app.width_menu,
       {"-row", "1", "-column", "1", "-sticky", "ew", "-padx", "6 12", "-pady", "0 6"});

  grid(in, label(in, g + ".fps_label", "帧率(FPS)"),
       {"-row", "1", "-column", "2", "-sticky", "w"});
  app.fps_menu = app._make_combo(g, app.gif_fps, VIDEO_FPS_VALUES, 8, "");
  grid(in, app.fps_menu, {"-row", "1", "-column", "3", "-sticky", "ew", "-pady", "0 6"});

  app.color_label = label(in, g + ".color_label", "颜色数");
  grid(in, app.color_label, {"-row", "2", "-column", "0", "-sticky", "w"});
  app.gif_colors_menu = app._make_combo(g, app.gif_colors, GIF_COLOR_VALUES, 8, "");
  grid(in, app.gif_colors_menu,
       {"-row", "2", "-column", "1", "-sticky", "ew", "-padx", "6 12"});
  keep_labels_whole(in, g, 0, {g + ".output_mode_label", g + ".width_label", app.color_label});
  keep_labels_whole(in, g, 2, {g + ".mode_label", g + ".fps_label"});
}

void build_range_group(GifConverterApp& app, const std::string& g) {
  auto& in = app.interp;
  weight(in, g, "column", 0, 1);
  weight(in, g, "column", 1, 1);
  grid(in, label(in, g + ".duration_label", "导出范围"),
       {"-row", "0", "-column", "0", "-sticky", "w", "-pady", "0 6"});
  app.duration_menu = app._make_combo(
      g, app.gif_duration_mode, DURATION_VALUES, 14,
      op_command(app, "duration_pick", [&app] { app._update_custom_time_state(); }));
  grid(in, app.duration_menu, {"-row", "0", "-column", "1", "-sticky", "ew", "-pady", "0 6"});

  grid(in, label(in, g + ".start_label", "开始时间(秒)"),
       {"-row", "1", "-column", "0", "-sticky", "w", "-pady", "0 6"});
  app.start_entry = g + ".start_entry";
  make(in, "ttk::entry", app.start_entry,
       {"-width", "12", "-textvariable", app.custom_start.name()});
  grid(in, app.start_entry, {"-row", "1", "-column", "1", "-sticky", "ew", "-pady", "0 6"});

  grid(in, label(in, g + ".length_label", "持续时长(秒)"),
       {"-row", "2", "-column", "0", "-sticky", "w"});
  app.custom_duration_entry = g + ".custom_duration_entry";
  make(in, "ttk::entry", app.custom_duration_entry,
       {"-width", "12", "-textvariable", app.custom_duration.name()});
  grid(in, app.custom_duration_entry, {"-row", "2", "-column", "1", "-sticky", "ew"});

  grid(in, label(in, g + ".custom_note", "仅在“自定义时间段”时生效"),
       {"-row", "3", "-column", "0", "-columnspan", "2", "-sticky", "w", "-pady", "6 0"});
  keep_labels_whole(in, g, 0, {g + ".duration_label", g + ".start_label", g + ".length_label"});
}

void build_misc_group(GifConverterApp& app, const std::string& g) {
  auto& in = app.interp;
  app.chk_open = g + ".chk_open";
  make(in, "ttk::checkbutton", app.chk_open,
       {"-text", "转换完成后打开输出目录", "-variable", app.open_folder_after.name()});
  grid(in, app.chk_open, {"-row", "0", "-column", "0", "-sticky", "w", "-pady", "0 6"});
  app.chk_name = g + ".chk_name";
  make(in, "ttk::checkbutton", app.chk_name,
       {"-text", "输出文件名附带参数标记", "-variable", app.include_params_in_name.name()});
  grid(in, app.chk_name, {"-row", "1", "-column", "0", "-sticky", "w"});
}

void build_tip_group(GifConverterApp& app, const std::string& g) {
  auto& in = app.interp;
  struct Tip {
    std::string* field;
    const char* name;
    const char* pady;
  };
  const Tip tips[] = {
      {&app.mode_hint_label, "mode_hint_label", "0"},
      {&app.live_hint_label, "live_hint_label", "4 0"},
      {&app.gif_hint_label, "gif_hint_label", "4 0"},
      {&app.risk_hint_label, "risk_hint_label", "4 0"},
  };
  for (int row = 0; row < 4; ++row) {
    const Tip& t = tips[row];
    *t.field = g + "." + t.name;
    make(in, "ttk::label", *t.field, {"-text", "", "-justify", "left", "-wraplength", "350"});
    grid(in, *t.field,
         {"-row", std::to_string(row), "-column", "0", "-sticky", "w", "-pady", t.pady});
  }
  in.call({app.risk_hint_label, "configure", "-foreground", "#a1260d"});
}

void build_exec_group(GifConverterApp& app, const std::string& g) {
  auto& in = app.interp;
  weight(in, g, "column", 0, 1);
  const std::string btn_row = g + ".btn_row";
  make(in, "ttk::frame", btn_row);
  grid(in, btn_row, {"-row", "0", "-column", "0", "-sticky", "ew"});

  app.btn_start = btn_row + ".btn_start";
  make(in, "ttk::button", app.btn_start,
       {"-text", "开始转换", "-style", "Primary.TButton", "-command",
        tk::Interp::script({op_command(app, "start", [&app] { app.start(); })})});
  in.call({"pack", app.btn_start, "-side", "left"});

  app.btn_stop = btn_row + ".btn_stop";
  make(in, "ttk::button", app.btn_stop,
       {"-text", "停止", "-style", "TButton", "-state", "disabled", "-command",
        tk::Interp::script({op_command(app, "stop", [&app] { app.stop(); })})});
  in.call({"pack", app.btn_stop, "-side", "left", "-padx", "8"});

  app.btn_open_output = btn_row + ".btn_open_output";
  make(in, "ttk::button", app.btn_open_output,
       {"-text", "打开输出目录", "-style", "TButton", "-command",
        tk::Interp::script(
            {op_command(app, "open_output_dir", [&app] { app.open_output_dir(); })})});
  in.call({"pack", app.btn_open_output, "-side", "left"});

  app.progress_bar = g + ".progress_bar";
  make(in, "ttk::progressbar", app.progress_bar,
       {"-orient", "horizontal", "-mode", "determinate", "-maximum", "100", "-variable",
        app.progress_var.name()});
  grid(in, app.progress_bar, {"-row", "1", "-column", "0", "-sticky", "ew", "-pady", "10 8"});

  app.status_label = g + ".status_label";
  make(in, "ttk::label", app.status_label,
       {"-textvariable", app.status_var.name(), "-justify", "left"});
  grid(in, app.status_label, {"-row", "2", "-column", "0", "-sticky", "w"});
}

}  // namespace

void build_settings_groups(GifConverterApp& app, const std::string& inner) {
  auto& in = app.interp;
  build_output_group(app, group(in, inner, "out_group", "输出目录", 0));
  build_format_group(app, group(in, inner, "fmt_group", "格式与画质", 1));
  build_range_group(app, group(in, inner, "range_group", "导出范围", 2));
  build_misc_group(app, group(in, inner, "misc_group", "其他选项", 3));
  build_tip_group(app, group(in, inner, "tip_group", "格式提示", 4));
  build_exec_group(app, group(in, inner, "exec_group", "执行区", 5));
}

}  // namespace lumivex::window
