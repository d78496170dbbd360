// Presets, output forms and ranges chosen through the real drop-down lists: the values,
// the list states and the tips the window ends up with.
#include <gtest/gtest.h>

#include <sstream>

#include "settings/mode_rules.h"
#include "support/tk_session_gui.h"

namespace lumivex {
namespace {

using testing::AppHarness;

// Picks `value` in a drop-down list the way a user's click does.
void pick(AppHarness& h, const tk::Widget& combo, const std::string& value) {
  auto& in = h.tk.interp();
  in.call({combo, "set", value});
  in.call({"event", "generate", combo, "<<ComboboxSelected>>"});
  h.tk.pump();
}

std::string tip_mark(AppHarness& h, const tk::Widget& label, char mark) {
  auto& in = h.tk.interp();
  bool gridded = !in.call({"grid", "info", label}).empty();
  bool has_text = !in.call({label, "cget", "-text"}).empty();
  if (gridded != has_text) return "?";  // a shown tip always has text, a hidden one none
  return gridded ? std::string(1, mark) : "-";
}

// "width fps colours range | width-list fps-list colour-list caption | entries |
//  first width choice, first fps choice | tips (F format, L live, P parameters, R risk)"
std::string snapshot(AppHarness& h) {
  auto& a = *h.app;
  auto& in = h.tk.interp();
  auto state = [&](const tk::Widget& w) { return in.call({w, "cget", "-state"}); };
  std::ostringstream s;
  s << a.gif_width.get() << " " << a.gif_fps.get() << " " << a.gif_colors.get() << " "
    << a.gif_duration_mode.get() << " | " << state(a.window->width_menu) << " "
    << state(a.window->fps_menu) << " " << state(a.window->gif_colors_menu) << " "
    << state(a.window->color_label) << " | " << state(a.window->start_entry) << ","
    << state(a.window->custom_duration_entry) << " | "
    << in.call({"lindex", in.call({a.window->width_menu, "cget", "-values"}), "0"}) << ","
    << in.call({"llength", in.call({a.window->width_menu, "cget", "-values"})}) << ","
    << in.call({"llength", in.call({a.window->fps_menu, "cget", "-values"})}) << " | "
    << tip_mark(h, a.window->mode_hint_label, 'F') << tip_mark(h, a.window->live_hint_label, 'L')
    << tip_mark(h, a.window->gif_hint_label, 'P') << tip_mark(h, a.window->risk_hint_label, 'R');
  return s.str();
}

TEST(ModesWindow, StartsConsistentWithTheDefaults) {
  AppHarness h;
  ASSERT_TRUE(h.app);
  EXPECT_EQ(snapshot(h),
            "480 8 96 前3秒 | disabled disabled disabled disabled | disabled,disabled | "
            "320,5,5 | FLP-");
  auto& in = h.tk.interp();
  ModeTips want = mode_tips({"抖音实况素材", "标准", "480", "8", "96", "前3秒"});
  EXPECT_EQ(in.call({h.app->window->mode_hint_label, "cget", "-text"}), want.format);
  EXPECT_EQ(in.call({h.app->window->live_hint_label, "cget", "-text"}), want.live);
  EXPECT_EQ(in.call({h.app->window->gif_hint_label, "cget", "-text"}), want.params);
  // The three choosing lists themselves stay readonly.
  for (const auto& w :
       {h.app->window->output_mode_menu, h.app->window->mode_menu, h.app->window->duration_menu})
    EXPECT_EQ(in.call({w, "cget", "-state"}), "readonly") << w;
}

TEST(ModesWindow, UserChoicesInSequence) {
  // Each row starts from a fresh window; steps are "mode:", "preset:", "range:" (picks in
  // the lists) and "width:", "fps:" (a value chosen in a list that has no handler).
  struct Row {
    std::vector<std::string> steps;
    std::string want;
  };
  const std::vector<Row> rows = {
      {{"mode:MP4短循环", "preset:极省体积"},
       "256 6 32 前2秒 | disabled disabled disabled disabled | disabled,disabled | 320,5,5 | F---"},
      {{"mode:MP4短循环", "range:自定义时间段", "preset:极省体积"},
       "256 6 32 自定义时间段 | disabled disabled disabled disabled | normal,normal | 320,5,5 | F---"},
      {{"preset:高清", "mode:GIF"},
       "640 10 128 前5秒 | disabled disabled disabled normal | disabled,disabled | 256,4,4 | F-P-"},
      {{"preset:高清", "mode:GIF", "range:全视频"},
       "640 10 128 全视频 | disabled disabled disabled normal | disabled,disabled | 256,4,4 | F-PR"},
      {{"preset:高清", "mode:GIF", "range:全视频", "preset:高清"},
       "640 10 128 前5秒 | disabled disabled disabled normal | disabled,disabled | 256,4,4 | F-P-"},
      {{"preset:自定义", "mode:MP4短循环", "width:1080", "fps:15", "mode:GIF"},
       "256 6 96 前3秒 | readonly readonly readonly normal | disabled,disabled | 256,4,4 | F-P-"},
      {{"preset:自定义", "mode:GIF", "fps:12"},
       "480 12 96 前3秒 | readonly readonly readonly normal | disabled,disabled | 256,4,4 | F-P-"},
      {{"preset:自定义", "mode:GIF", "fps:12", "range:前3秒"},
       "480 12 96 前3秒 | readonly readonly readonly normal | disabled,disabled | 256,4,4 | F-PR"},
      {{"range:自定义时间段", "preset:标准"},
       "480 8 96 自定义时间段 | disabled disabled disabled disabled | normal,normal | 320,5,5 | FLP-"},
      {{"preset:自定义"},
       "480 8 96 前3秒 | readonly readonly disabled disabled | disabled,disabled | 320,5,5 | FLP-"},
      {{"mode:GIF", "preset:自定义"},
       "480 8 96 前3秒 | readonly readonly readonly normal | disabled,disabled | 256,4,4 | F-P-"},
      {{"mode:WebP动图"},
       "480 8 96 前3秒 | disabled disabled disabled disabled | disabled,disabled | 320,5,5 | F---"},
      {{"mode:GIF", "mode:抖音实况素材"},
       "480 8 96 前3秒 | disabled disabled disabled disabled | disabled,disabled | 320,5,5 | FLP-"},
  };
  for (const auto& r : rows) {
    AppHarness h;
    ASSERT_TRUE(h.app);
    auto& a = *h.app;
    std::string trail;
    for (const auto& step : r.steps) {
      trail += step + " ";
      auto colon = step.find(':');
      std::string what = step.substr(0, colon), value = step.substr(colon + 1);
      if (what == "mode") pick(h, a.window->output_mode_menu, value);
      if (what == "preset") pick(h, a.window->mode_menu, value);
      if (what == "range") pick(h, a.window->duration_menu, value);
      if (what == "width") a.gif_width.set(value);
      if (what == "fps") a.gif_fps.set(value);
    }
    EXPECT_EQ(snapshot(h), r.want) << trail;
  }
}

TEST(ModesWindow, HiddenTipsLeaveNoGapAndComeBackInPlace) {
  AppHarness h;
  ASSERT_TRUE(h.app);
  auto& a = *h.app;
  auto& in = h.tk.interp();
  pick(h, a.window->output_mode_menu, "GIF");
  pick(h, a.window->duration_menu, "全视频");
  in.call({"update", "idletasks"});
  // Format, parameter and risk tips stack with the live tip gone.
  auto y = [&](const tk::Widget& w) { return std::stoi(in.call({"winfo", "y", w})); };
  auto height = [&](const tk::Widget& w) { return std::stoi(in.call({"winfo", "reqheight", w})); };
  EXPECT_EQ(in.call({"winfo", "manager", a.window->live_hint_label}), "");
  EXPECT_LE(y(a.window->gif_hint_label),
            y(a.window->mode_hint_label) + height(a.window->mode_hint_label) + 4);
  pick(h, a.window->output_mode_menu, "抖音实况素材");
  // The live tip is back at its own row with its own spacing.
  EXPECT_EQ(in.call({"dict", "get", in.call({"grid", "info", a.window->live_hint_label}), "-row"}),
            "1");
  EXPECT_EQ(in.call({"dict", "get", in.call({"grid", "info", a.window->live_hint_label}), "-pady"}),
            "4 0");
  EXPECT_EQ(in.call({"grid", "info", a.window->risk_hint_label}), "");
  // A label that does not exist, and white space only, are handled quietly.
  a._set_optional_label(tk::Widget(".no_such_label"), "x");
  a._set_optional_label(a.window->risk_hint_label, " \u3000\n");
  EXPECT_EQ(in.call({"grid", "info", a.window->risk_hint_label}), "");
  a._set_optional_label(a.window->risk_hint_label, "  hi  ");
  EXPECT_EQ(in.call({a.window->risk_hint_label, "cget", "-text"}), "hi");
  EXPECT_NE(in.call({"grid", "info", a.window->risk_hint_label}), "");
}

}  // namespace
}  // namespace lumivex
