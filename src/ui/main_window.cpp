// The main window: two columns (inputs and log on the left, the scrolling settings column on
// the right) over a large title label.
#include "app/app.h"
#include "ui/fonts.h"
#include "ui/window_build.h"

namespace lumivex {

using window::grid;
using window::make;
using window::op_command;
using window::weight;

namespace window {

std::string free_child(tk::Interp& in, const std::string& parent, const std::string& stem) {
  const std::string base = (parent == "." ? "" : parent) + "." + stem;
  for (int i = 1;; ++i) {
    std::string path = base + std::to_string(i);
    if (in.call({"winfo", "exists", path}) == "0") return path;
  }
}

}  // namespace window

std::string GifConverterApp::_make_btn(const std::string& parent, const std::string& text,
                                       const std::string& cmd) {
  std::string path = window::free_child(interp, parent, "btn");
  make(interp, "ttk::button", path, {"-text", text, "-command", tk::Interp::script({cmd})});
  return path;
}

void GifConverterApp::_build_ui() {
  auto& in = interp;
  _setup_ttk_style();
  const WindowFonts fonts(in);
  // Tk 8.6 draws the text of entries and drop-down lists in the widgets' own -font and
  // ignores the style's; the option database hands them the style's font as they are made
  // (so Tk's text font is never loaded just to be replaced).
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
  in.call({"option", "add", "*Text.font", fonts.log(), "widgetDefault"});

  // Outer frame: left 5 parts, right 3 parts of the extra width; row 0 takes all extra height.
  const std::string root = ".root";
  make(in, "ttk::frame", root, {"-padding", "10"});
  in.call({"pack", root, "-fill", "both", "-expand", "1"});
  weight(in, root, "column", 0, 5);
  weight(in, root, "column", 1, 3);
  weight(in, root, "row", 0, 1);
  weight(in, root, "row", 1, 0);

  const std::string left = root + ".left";
  make(in, "ttk::frame", left);
  grid(in, left, {"-row", "0", "-column", "0", "-sticky", "nsew", "-padx", "0 10"});
  weight(in, left, "column", 0, 1);
  weight(in, left, "row", 0, 1);
  weight(in, left, "row", 1, 0);

  const std::string right = root + ".right";
  make(in, "ttk::frame", right);
  grid(in, right, {"-row", "0", "-column", "1", "-sticky", "nsew"});
  weight(in, right, "column", 0, 1);
  weight(in, right, "row", 1, 1);

  const std::string header = root + ".header";
  make(in, "ttk::label", header, {"-text", "Lumivex", "-font", fonts.ui(18, true)});
  grid(in, header,
       {"-row", "1", "-column", "0", "-columnspan", "2", "-sticky", "w", "-pady", "8 6"});

  // Group "素材导入": four buttons, a tip, the input list.
  const std::string file_group = left + ".file_group";
  make(in, "ttk::labelframe", file_group, {"-text", "素材导入"});
  grid(in, file_group, {"-row", "0", "-column", "0", "-sticky", "nsew", "-pady", "0 10"});
  weight(in, file_group, "column", 0, 1);
  weight(in, file_group, "row", 2, 1);

  const std::string top_bar = file_group + ".top_bar";
  make(in, "ttk::frame", top_bar);
  grid(in, top_bar, {"-row", "0", "-column", "0", "-sticky", "ew"});
  struct BarButton {
    const char* text;
    const char* stem;
    void (GifConverterApp::*op)();
    const char* padx;
  };
  const BarButton bar[] = {
      {"添加文件", "add_file", &GifConverterApp::add_file, "0 6"},
      {"添加文件夹", "add_dir", &GifConverterApp::add_dir, "6"},
      {"移除选中", "remove_selected", &GifConverterApp::remove_selected, "6"},
      {"清空列表", "clear_list", &GifConverterApp::clear_list, "6 0"},
  };
  for (int column = 0; column < 4; ++column) {
    const BarButton& b = bar[column];
    std::string cmd = op_command(*this, b.stem, [this, op = b.op] { (this->*op)(); });
    std::string button = _make_btn(top_bar, b.text, cmd);
    grid(in, button,
         {"-row", "0", "-column", std::to_string(column), "-sticky", "ew", "-padx", b.padx});
    weight(in, top_bar, "column", column, 1);
  }

  const std::string tip = file_group + ".tip";
  make(in, "ttk::label", tip, {"-text", "将视频文件或文件夹拖入下方列表。"});
  grid(in, tip, {"-row", "1", "-column", "0", "-sticky", "w", "-pady", "6 6"});

  const std::string list_wrap = file_group + ".list_wrap";
  make(in, "ttk::frame", list_wrap);
  grid(in, list_wrap, {"-row", "2", "-column", "0", "-sticky", "nsew"});
  weight(in, list_wrap, "column", 0, 1);
  weight(in, list_wrap, "row", 0, 1);

  file_list = list_wrap + ".file_list";
  const std::string list_scroll = list_wrap + ".list_scroll";
  make(in, "listbox", file_list,
       {"-height", "13", "-selectmode", "extended", "-font", fonts.ui(10), "-relief", "solid",
        "-borderwidth", "1", "-activestyle", "none", "-yscrollcommand",
        tk::Interp::script({list_scroll, "set"})});
  grid(in, file_list, {"-row", "0", "-column", "0", "-sticky", "nsew"});
  make(in, "ttk::scrollbar", list_scroll,
       {"-orient", "vertical", "-command", tk::Interp::script({file_list, "yview"})});
  grid(in, list_scroll, {"-row", "0", "-column", "1", "-sticky", "ns"});
  _init_dnd(file_list);

  // Group "处理日志": six lines, read-only for the user.
  const std::string log_frame = left + ".log_frame";
  make(in, "ttk::labelframe", log_frame, {"-text", "处理日志"});
  grid(in, log_frame, {"-row", "1", "-column", "0", "-sticky", "ew", "-pady", "0 0"});
  weight(in, log_frame, "column", 0, 1);

  const std::string log_path = log_frame + ".log_text";
  const std::string log_scroll = log_frame + ".log_scroll";
  make(in, "text", log_path,
       {"-height", "6", "-font", fonts.log(), "-wrap", "word", "-relief", "solid",
        "-borderwidth", "1", "-yscrollcommand", tk::Interp::script({log_scroll, "set"})});
  grid(in, log_path,
       {"-row", "0", "-column", "0", "-sticky", "ew", "-padx", "2 0", "-pady", "2"});
  make(in, "ttk::scrollbar", log_scroll,
       {"-orient", "vertical", "-command", tk::Interp::script({log_path, "yview"})});
  grid(in, log_scroll,
       {"-row", "0", "-column", "1", "-sticky", "ns", "-padx", "0 2", "-pady", "2"});
  in.call({log_path, "insert", "end", "准备就绪。\n"});
  in.call({log_path, "configure", "-state", "disabled"});
  log_text = log_path;

  // Right column: heading, then the canvas that shows and scrolls the settings column.
  const std::string right_title = right + ".right_title";
  make(in, "ttk::label", right_title, {"-text", "输出参数", "-font", fonts.ui(12, true)});
  grid(in, right_title, {"-row", "0", "-column", "0", "-sticky", "w", "-pady", "0 6"});

  const std::string viewport_wrap = right + ".viewport_wrap";
  make(in, "ttk::frame", viewport_wrap);
  grid(in, viewport_wrap, {"-row", "1", "-column", "0", "-sticky", "nsew"});
  weight(in, viewport_wrap, "column", 0, 1);
  weight(in, viewport_wrap, "row", 0, 1);

  settings_canvas = viewport_wrap + ".settings_canvas";
  settings_scrollbar = viewport_wrap + ".settings_scrollbar";
  make(in, "canvas", settings_canvas,
       {"-highlightthickness", "0", "-relief", "solid", "-borderwidth", "1", "-yscrollcommand",
        tk::Interp::script({settings_scrollbar, "set"})});
  grid(in, settings_canvas, {"-row", "0", "-column", "0", "-sticky", "nsew"});
  make(in, "ttk::scrollbar", settings_scrollbar,
       {"-orient", "vertical", "-command", tk::Interp::script({settings_canvas, "yview"})});
  grid(in, settings_scrollbar, {"-row", "0", "-column", "1", "-sticky", "ns"});

  settings_inner = settings_canvas + ".settings_inner";
  make(in, "ttk::frame", settings_inner, {"-padding", "1"});
  settings_viewport = in.call(
      {settings_canvas, "create", "window", "0", "0", "-anchor", "nw", "-window", settings_inner});
  in.call({"bind", settings_canvas, "<Configure>",
           "+" + tk::Interp::script({op_command(*this, "settings_canvas_configure",
                                                [this] { _on_settings_canvas_configure(); })})});
  in.call({"bind", settings_inner, "<Configure>",
           "+" + tk::Interp::script({op_command(*this, "settings_inner_configure",
                                                [this] { _on_settings_inner_configure(); })})});
  weight(in, settings_inner, "column", 0, 1);

  window::build_settings_groups(*this, settings_inner);

  // The wheel over the column scrolls it: first every widget inside, then the canvas itself.
  _bind_scrollable_children(settings_inner);
  _bind_canvas_wheel();

  in.call({"wm", "protocol", master, "WM_DELETE_WINDOW",
           tk::Interp::script({op_command(*this, "on_close", [this] { _on_close(); })})});
}

}  // namespace lumivex
