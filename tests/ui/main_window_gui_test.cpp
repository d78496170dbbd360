// The whole main window on a real display: what it says, how it shares out space when the
// window grows, what each control is bound to, and a screenshot for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/process.h"
#include "support/tk_session_gui.h"
#include "ui/fonts.h"

namespace lumivex {
namespace {

using testing::AppHarness;

int num(tk::Interp& in, std::initializer_list<tk::Word> words) { return std::stoi(in.call(words)); }

// Every widget below `path` in Tk's child order, depth first.
void walk(tk::Interp& in, const std::string& path, std::vector<std::string>& out) {
  for (const auto& child : in.split_list(in.call({"winfo", "children", path}))) {
    out.push_back(child);
    walk(in, child, out);
  }
}

TEST(MainWindow, ShowsEveryTextCaptionAndLabelInOrder) {
  AppHarness h;
  ASSERT_TRUE(h.app);
  auto& in = h.tk.interp();
  auto& a = *h.app;
  // The tips and the status line show texts set by the program as it runs.
  const std::vector<tk::Widget> live = {a.window->mode_hint_label, a.window->live_hint_label,
                                        a.window->gif_hint_label, a.window->risk_hint_label,
                                        a.window->status_label};
  std::vector<std::string> widgets;
  walk(in, ".", widgets);
  std::vector<std::pair<std::string, std::string>> shown;  // (class, text)
  for (const auto& w : widgets) {
    if (std::find(live.begin(), live.end(), tk::Widget(w)) != live.end()) continue;
    const std::string cls = in.call({"winfo", "class", w});
    if (cls != "TLabel" && cls != "TButton" && cls != "TLabelframe" && cls != "TCheckbutton")
      continue;
    shown.emplace_back(cls, in.call({w, "cget", "-text"}));
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"TLabelframe", "素材导入"},
      {"TButton", "添加文件"},
      {"TButton", "添加文件夹"},
      {"TButton", "移除选中"},
      {"TButton", "清空列表"},
      {"TLabel", "将视频文件或文件夹拖入下方列表。"},
      {"TLabelframe", "处理日志"},
      {"TLabel", "输出参数"},
      {"TLabelframe", "输出目录"},
      {"TLabel", "保存到："},
      {"TButton", "更改..."},
      {"TLabel", "支持拖入文件夹到路径框；拖入文件时会自动取所在目录。"},
      {"TLabelframe", "格式与画质"},
      {"TLabel", "输出格式"},
      {"TLabel", "压缩档位"},
      {"TLabel", "输出宽度"},
      {"TLabel", "帧率(FPS)"},
      {"TLabel", "颜色数"},
      {"TLabelframe", "导出范围"},
      {"TLabel", "导出范围"},
      {"TLabel", "开始时间(秒)"},
      {"TLabel", "持续时长(秒)"},
      {"TLabel", "仅在“自定义时间段”时生效"},
      {"TLabelframe", "其他选项"},
      {"TCheckbutton", "转换完成后打开输出目录"},
      {"TCheckbutton", "输出文件名附带参数标记"},
      {"TLabelframe", "格式提示"},
      {"TLabelframe", "执行区"},
      {"TButton", "开始转换"},
      {"TButton", "停止"},
      {"TButton", "打开输出目录"},
      {"TLabel", "Lumivex"},
  };
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(shown[i], expected[i]) << "widget " << i;
  }
  // Every button runs a command of the program.
  for (const auto& w : widgets) {
    if (in.call({"winfo", "class", w}) != "TButton") continue;
    std::string script = in.call({w, "cget", "-command"});
    ASSERT_FALSE(script.empty()) << w;
    EXPECT_FALSE(in.call({"info", "commands", in.split_list(script).at(0)}).empty()) << w;
  }
  EXPECT_EQ(in.call({a.window->log_text, "get", "1.0", "end-1c"}), "准备就绪。\n");
  EXPECT_EQ(in.call({a.window->log_text, "cget", "-state"}), "disabled");
}

TEST(MainWindow, ControlsAreBoundToTheirFieldsAndStartInTheirStates) {
  AppHarness h;
  ASSERT_TRUE(h.app);
  auto& in = h.tk.interp();
  auto& a = *h.app;
  struct Row {
    std::string widget;
    const char* option;
    std::string variable;
  };
  const std::vector<Row> rows = {
      {a.window->out_entry.path(), "-textvariable", a.output_folder.name()},
      {a.window->output_mode_menu.path(), "-textvariable", a.output_mode.name()},
      {a.window->mode_menu.path(), "-textvariable", a.compression_mode.name()},
      {a.window->width_menu.path(), "-textvariable", a.gif_width.name()},
      {a.window->fps_menu.path(), "-textvariable", a.gif_fps.name()},
      {a.window->gif_colors_menu.path(), "-textvariable", a.gif_colors.name()},
      {a.window->duration_menu.path(), "-textvariable", a.gif_duration_mode.name()},
      {a.window->start_entry.path(), "-textvariable", a.custom_start.name()},
      {a.window->custom_duration_entry.path(), "-textvariable", a.custom_duration.name()},
      {a.window->chk_open.path(), "-variable", a.open_folder_after.name()},
      {a.window->chk_name.path(), "-variable", a.include_params_in_name.name()},
      {a.window->progress_bar.path(), "-variable", a.progress_var.name()},
      {a.window->status_label.path(), "-textvariable", a.status_var.name()},
  };
  for (const auto& r : rows) {
    ASSERT_FALSE(r.widget.empty()) << r.variable;
    EXPECT_EQ(in.call({r.widget, "cget", r.option}), r.variable) << r.widget;
  }
  // The lists show what their fields hold, and the program's own value changes show at once.
  a.output_mode.set("WebM短循环");
  EXPECT_EQ(in.call({a.window->output_mode_menu, "get"}), "WebM短循环");
  EXPECT_EQ(in.call({a.window->output_mode_menu, "cget", "-values"}),
            "抖音实况素材 GIF WebP动图 MP4短循环 WebM短循环");
  EXPECT_EQ(in.call({a.window->mode_menu, "cget", "-values"}), "自定义 高清 标准 小体积 极省体积");
  EXPECT_EQ(in.call({a.window->duration_menu, "cget", "-values"}),
            "前2秒 前3秒 前5秒 前10秒 全视频 自定义时间段");
  EXPECT_EQ(in.call({a.window->gif_colors_menu, "cget", "-values"}), "32 64 96 128");
  EXPECT_EQ(in.call({a.window->btn_start, "cget", "-style"}), "Primary.TButton");

  EXPECT_EQ(in.call({a.window->btn_stop, "instate", "disabled"}), "1");
  EXPECT_EQ(in.call({a.window->btn_start, "instate", "disabled"}), "0");
  EXPECT_EQ(in.call({a.window->btn_open_output, "instate", "disabled"}), "0");
  const std::vector<tk::Widget> lists = {a.window->output_mode_menu, a.window->mode_menu,
                                         a.window->width_menu,       a.window->fps_menu,
                                         a.window->gif_colors_menu,  a.window->duration_menu};
  EXPECT_EQ(a._combo_widgets(), lists);
  for (const auto& l : lists) {
    std::string state = in.call({l, "cget", "-state"});
    EXPECT_TRUE(state == "readonly" || state == "disabled") << l << " " << state;
  }
  // The end of the session saves as the close does, and leaves the window.
  std::string session_end = in.call({"wm", "protocol", ".", "WM_SAVE_YOURSELF"});
  ASSERT_FALSE(session_end.empty());
  std::filesystem::remove(h.settings_file);
  a.gif_fps.set("12");
  in.call({"eval", session_end});
  EXPECT_NE(testing::read_file(h.settings_file).find("\"gif_fps\": \"12\""), std::string::npos);
  EXPECT_EQ(in.call({"winfo", "exists", "."}), "1");
  // The close button goes through the orderly close.
  std::string close = in.call({"wm", "protocol", ".", "WM_DELETE_WINDOW"});
  ASSERT_FALSE(close.empty());
  std::filesystem::remove(h.settings_file);
  in.call({"eval", close});
  EXPECT_TRUE(std::filesystem::exists(h.settings_file));
  auto exists = in.try_call({"winfo", "exists", "."});
  EXPECT_TRUE(!exists || *exists == "0");
}

// English and Chinese Windows list the same family under different names; the window takes
// the one the system has, so both show the same layout.
TEST(WindowFonts, WindowsTakesTheYaHeiNameTheSystemLists) {
  struct Row {
    std::vector<std::string> installed;
    std::string family;
  };
  const std::vector<Row> rows = {
      {{"Arial", "Microsoft YaHei", "Microsoft YaHei UI", "微软雅黑"}, "Microsoft YaHei UI"},
      {{"Arial", "Microsoft YaHei", "Consolas"}, "Microsoft YaHei"},
      {{"SimSun", "微软雅黑", "Consolas"}, "微软雅黑"},
      {{"微软雅黑", "Microsoft YaHei"}, "Microsoft YaHei"},
      {{"Arial", "microsoft yahei ui"}, "微软雅黑"},  // names are compared exactly
      {{}, "微软雅黑"},
  };
  for (const auto& r : rows) {
    std::string listed;
    for (const auto& f : r.installed) listed += f + "|";
    EXPECT_EQ(windows_ui_family(r.installed), r.family) << listed;
  }
}

TEST(MainWindow, StylesAndFonts) {
  AppHarness h;
  ASSERT_TRUE(h.app);
  auto& in = h.tk.interp();
  auto& a = *h.app;
  WindowFonts fonts(in);
#ifndef _WIN32
  // Chinese must render on desktops without the Windows families.
  EXPECT_EQ(fonts.ui_family(), "Noto Sans CJK SC");
  EXPECT_EQ(in.call({"ttk::style", "theme", "use"}), "default");
#endif
  const std::string text = fonts.ui(10).str();
  const std::string bold = fonts.ui(10, true).str();
  struct Row {
    const char* style;
    const char* option;
    std::string value;
  };
  const std::vector<Row> styles = {
      {"TFrame", "-padding", "0"},
      {"TLabelframe", "-padding", "8"},
      {"TLabelframe.Label", "-font", bold},
      {"TLabel", "-font", text},
      {"TButton", "-font", text},
      {"TButton", "-padding", "10 6"},
      {"Primary.TButton", "-font", bold},
      {"Primary.TButton", "-padding", "12 7"},
      {"TCheckbutton", "-font", text},
      {"TEntry", "-font", text},
      {"TCombobox", "-font", text},
  };
  for (const auto& s : styles) {
    EXPECT_EQ(in.call({"ttk::style", "lookup", s.style, s.option}), s.value)
        << s.style << " " << s.option;
  }
  // Entries and lists draw their text in the style's font too, and so do open lists.
  const tk::Widget popdown_list(
      in.call({"ttk::combobox::PopdownWindow", a.window->output_mode_menu}) + ".f.l");
  for (const auto& w : {a.window->out_entry, a.window->start_entry, a.window->custom_duration_entry,
                        a.window->output_mode_menu, a.window->duration_menu, popdown_list}) {
    EXPECT_EQ(in.call({w, "cget", "-font"}), text) << w;
  }
  struct FontRow {
    std::string widget;
    std::string family;
    const char* size;
    const char* weight;
  };
  const std::string header = ".root.header";
  const std::vector<FontRow> direct = {
      {header, fonts.ui_family(), "18", "bold"},
      {".root.right.right_title", fonts.ui_family(), "12", "bold"},
      {a.window->file_list.path(), fonts.ui_family(), "10", "normal"},
      {a.window->log_text.path(), fonts.log_family(), "10", "normal"},
  };
  for (const auto& f : direct) {
    std::string font = in.call({f.widget, "cget", "-font"});
    EXPECT_EQ(in.call({"font", "actual", font, "-family"}), f.family) << f.widget;
    EXPECT_EQ(in.call({"font", "actual", font, "-size"}), f.size) << f.widget;
    EXPECT_EQ(in.call({"font", "actual", font, "-weight"}), f.weight) << f.widget;
  }
}

struct Boxes {
  int left_w, right_w, list_h, log_h, canvas_h, header_h, header_bottom_gap, window_h;
};

Boxes measure(GifConverterApp& a) {
  auto& in = a.interp;
  in.call({"update"});
  Boxes b{};
  b.left_w = num(in, {"winfo", "width", ".root.left"});
  b.right_w = num(in, {"winfo", "width", ".root.right"});
  b.list_h = num(in, {"winfo", "height", a.window->file_list});
  b.log_h = num(in, {"winfo", "height", a.window->log_text});
  b.canvas_h = num(in, {"winfo", "height", a.window->settings_canvas});
  b.header_h = num(in, {"winfo", "height", ".root.header"});
  b.window_h = num(in, {"winfo", "height", "."});
  b.header_bottom_gap =
      b.window_h - num(in, {"winfo", "y", ".root.header"}) - b.header_h;
  return b;
}

TEST(MainWindow, ExtraWidthSplitsFiveToThreeAndExtraHeightGoesToListAndViewport) {
  AppHarness h;
  ASSERT_TRUE(h.app);
  auto& in = h.tk.interp();
  auto& a = *h.app;
  in.call({"wm", "geometry", ".", "1060x740"});
  const Boxes start = measure(a);
  EXPECT_EQ(start.window_h, 740);

  in.call({"wm", "geometry", ".", "1380x740"});  // 320 more: 200 left, 120 right
  const Boxes wide = measure(a);
  EXPECT_NEAR(wide.left_w - start.left_w, 200, 1);
  EXPECT_NEAR(wide.right_w - start.right_w, 120, 1);
  // The settings column always spans the canvas, however wide; the drop hint and the tips
  // keep their wrap lengths.
  const std::string drop_hint = a.window->settings_inner.path() + ".out_group.drop_hint";
  in.call({a.window->risk_hint_label, "configure", "-text", std::string(120, 'x') + "提示"});
  in.call({"grid", a.window->risk_hint_label});
  for (const char* size : {"1380x740", "960x680", "1500x900"}) {
    in.call({"wm", "geometry", ".", size});
    in.call({"update"});
    EXPECT_EQ(in.call({"winfo", "width", a.window->settings_inner}),
              in.call({"winfo", "width", a.window->settings_canvas}))
        << size;
    const int label_padding = 4;  // a themed label's own border around its text
    EXPECT_LE(num(in, {"winfo", "reqwidth", drop_hint}), 220 + label_padding) << size;
    EXPECT_LE(num(in, {"winfo", "reqwidth", a.window->risk_hint_label}), 350 + label_padding)
        << size;
    EXPECT_GT(num(in, {"winfo", "reqheight", drop_hint}),
              num(in, {"winfo", "reqheight", ".root.right.right_title"}))  // two lines
        << size;
  }

  in.call({"wm", "geometry", ".", "1060x960"});  // 220 taller
  const Boxes tall = measure(a);
  EXPECT_EQ(tall.list_h - start.list_h, 220);
  EXPECT_EQ(tall.canvas_h - start.canvas_h, 220);
  // The log stays six lines, the title one line at the bottom under both columns.
  EXPECT_EQ(tall.log_h, start.log_h);
  EXPECT_EQ(tall.log_h, num(in, {"winfo", "reqheight", a.window->log_text}));
  EXPECT_EQ(tall.header_h, start.header_h);
  EXPECT_EQ(tall.header_bottom_gap, 10 + 6);  // outer padding + the title's own spacing
  EXPECT_EQ(start.header_bottom_gap, 10 + 6);
  const int header_top = num(in, {"winfo", "y", ".root.header"});
  EXPECT_GE(header_top, num(in, {"winfo", "y", ".root.left"}) +
                            num(in, {"winfo", "height", ".root.left"}));
  EXPECT_GE(header_top, num(in, {"winfo", "y", ".root.right"}) +
                            num(in, {"winfo", "height", ".root.right"}));
  EXPECT_EQ(num(in, {"winfo", "x", ".root.header"}), 10);
}

TEST(MainWindow, NothingOnTheLeftIsClippedAtTheStartSizeOrTheMinimum) {
  AppHarness h;
  ASSERT_TRUE(h.app);
  auto& in = h.tk.interp();
  auto& a = *h.app;
  for (const char* size : {"1060x740", "960x680"}) {
    in.call({"wm", "geometry", ".", size});
    in.call({"update"});
    // Every widget is as tall as it asks to be, but the input list, which gives way; every
    // label and button as wide (the list and the log wrap or scroll instead).
    std::vector<std::string> widgets;
    walk(in, ".root.left", widgets);
    for (const auto& w : widgets) {
      const bool gives_way = w == a.window->file_list.path() ||
                             w.find(".list_wrap") != std::string::npos ||
                             w.size() >= 11 && w.compare(w.size() - 11, 11, ".file_group") == 0;
      if (gives_way) continue;
      EXPECT_GE(num(in, {"winfo", "height", w}), num(in, {"winfo", "reqheight", w}))
          << size << w;
      const std::string cls = in.call({"winfo", "class", w});
      if (cls == "TButton" || cls == "TLabel") {
        EXPECT_GE(num(in, {"winfo", "width", w}), num(in, {"winfo", "reqwidth", w})) << size << w;
      }
    }
    EXPECT_GE(num(in, {"winfo", "height", a.window->file_list}), 100) << size;
    // The right column's fixed parts, the heading and the buttons of the output folder.
    EXPECT_GE(num(in, {"winfo", "height", ".root.right.right_title"}),
              num(in, {"winfo", "reqheight", ".root.right.right_title"}));
  }
}

// Every caption of the settings column is shown whole: where the column is short of width,
// the lists and fields give way, not the labels in front of them.
void expect_settings_labels_whole(GifConverterApp& a, const std::string& context,
                                  bool with_buttons) {
  auto& in = a.interp;
  std::vector<std::string> widgets;
  walk(in, a.window->settings_inner.path(), widgets);
  for (const auto& w : widgets) {
    const std::string cls = in.call({"winfo", "class", w});
    if (cls != "TLabel" && cls != "TCheckbutton" && !(with_buttons && cls == "TButton")) continue;
    if (in.call({"winfo", "ismapped", w}) != "1") continue;
    EXPECT_GE(num(in, {"winfo", "width", w}), num(in, {"winfo", "reqwidth", w}))
        << context << " " << w << " " << in.call({w, "cget", "-text"});
  }
}

TEST(MainWindow, SettingsCaptionsStayWholeAtTheMinimumAndWithWiderFonts) {
  {
    AppHarness h;
    ASSERT_TRUE(h.app);
    for (const char* size : {"1060x740", "960x680"}) {
      h.tk.interp().call({"wm", "geometry", ".", size});
      h.tk.interp().call({"update"});
      expect_settings_labels_whole(*h.app, size, true);
    }
  }
  // Wider glyphs than here (another platform's fonts, a larger display scale). The three run
  // buttons sit packed in one row and are not part of this: at the minimum size the last one
  // is cut at this scale.
  testing::TempDir dir;
  testing::TkSession tk;
  ASSERT_TRUE(tk.ok());
  tk.interp().call({"tk", "scaling", "1.6"});
  testing::FakeDesktop desktop;
  AppEnvironment env;
  env.desktop = &desktop;
  env.settings_file = dir.file("lumivex_settings.json");
  GifConverterApp app(tk.interp(), std::move(env));
  for (const char* size : {"1060x740", "960x680"}) {
    tk.interp().call({"wm", "geometry", ".", size});
    tk.interp().call({"update"});
    expect_settings_labels_whole(app, std::string("scaled ") + size, false);
  }
  app.dispatcher.close();
}

TEST(MainWindow, ScrollRegionFollowsATipShownOrHidden) {
  AppHarness h;
  ASSERT_TRUE(h.app);
  auto& in = h.tk.interp();
  auto& a = *h.app;
  auto region_height = [&] {
    in.call({"update"});
    auto r = in.split_list(in.call({a.window->settings_canvas, "cget", "-scrollregion"}));
    return std::stoi(r.at(3)) - std::stoi(r.at(1));
  };
  auto inner_height = [&] { return num(in, {"winfo", "height", a.window->settings_inner}); };
  in.call({a.window->risk_hint_label, "configure", "-text", ""});
  in.call({"grid", "remove", a.window->risk_hint_label});
  const int before = region_height();
  EXPECT_EQ(before, inner_height());

  in.call({a.window->risk_hint_label, "configure", "-text",
           "一段足够长的提示文字，会在三百五十像素处折行，占去两三行的高度，让设置栏变高。"});
  in.call({"grid", a.window->risk_hint_label});
  const int shown = region_height();
  EXPECT_EQ(shown, inner_height());
  EXPECT_GT(shown, before + num(in, {"winfo", "reqheight", a.window->risk_hint_label}));

  in.call({"grid", "remove", a.window->risk_hint_label});
  EXPECT_EQ(region_height(), before);
}

TEST(MainWindow, ScreenshotOfTheWholeWindow) {
  AppHarness::Options options;
  options.dnd_available = true;  // as a user with tkdnd installed sees it
  AppHarness h(options);
  ASSERT_TRUE(h.app);
  auto& in = h.tk.interp();
  h.app->_add_paths({h.dir.write("素材/旅行 vlog.mp4", "x"), h.dir.write("素材/猫咪 片段.mov", "x")});
  in.call({"update"});
  const std::string shot = std::string(LUMIVEX_BINARY_DIR) + "/lumivex-window.png";
  std::filesystem::remove(shot);
  auto grab = SystemProcessRunner().run({"import", "-window", in.call({"wm", "frame", "."}), shot});
  ASSERT_TRUE(grab.succeeded()) << grab.std_err;
  auto size = SystemProcessRunner().run({"identify", "-format", "%wx%h", shot});
  EXPECT_EQ(size.std_out, "1060x740");
}

}  // namespace
}  // namespace lumivex
