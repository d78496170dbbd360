/*
 * Checks the settings rules that need no window: the preset table and its lookup, what
 * apply_preset writes for a mode, preset and export range, the lists and widget states
 * mode_choices gives each mode, when the custom-time fields open, how tip_number reads a number,
 * and which tips mode_tips picks. Most tests walk a table of rows, join the outputs into one
 * spaced string and compare it with the row's expectation, streaming the row's inputs on failure
 * so that a broken row names itself.
 */
#include "settings/mode_rules.h"

#include <gtest/gtest.h>

#include "settings/choices.h"
#include "settings/presets.h"

namespace lumivex {
namespace {

TEST(Presets, TableAndLookup) {
  // PRESET_NAMES holds one entry more than PRESET_MAP, and map entry i carries the name at i + 1,
  // so the two tables must stay in the same order.
  ASSERT_EQ(PRESET_MAP.size() + 1, PRESET_NAMES.size());
  for (size_t i = 0; i < PRESET_MAP.size(); ++i) EXPECT_EQ(PRESET_MAP[i].first, PRESET_NAMES[i + 1]);
  const PresetRecord* hd = find_preset("高清");
  ASSERT_NE(hd, nullptr);
  // Joining the four texts checks them at once: "640" + "10" + "前5秒" + "128".
  EXPECT_EQ(hd->width + hd->fps + hd->duration_mode + hd->gif_colors, "64010前5秒128");
  EXPECT_EQ(find_preset("自定义"), nullptr);
  EXPECT_EQ(find_preset(" 标准"), nullptr);  // exact text only
}

TEST(ModeRules, ApplyPreset) {
  struct Row {
    std::string mode, preset, range;
    bool initial;
    // Six words in order: width, fps, colours, export range, state of the size lists, state of the
    // colours field.
    std::string want;  // width fps colors range size-lists colours
  };
  const std::vector<Row> rows = {
      {"MP4短循环", "极省体积", "前5秒", false, "256 6 32 前2秒 disabled disabled"},
      {"MP4短循环", "极省体积", "自定义时间段", false, "256 6 32 自定义时间段 disabled disabled"},
      {"GIF", "高清", "全视频", false, "640 10 128 前5秒 disabled disabled"},
      {"GIF", "标准", "自定义时间段", true, "480 8 96 前3秒 disabled disabled"},
      {"GIF", "自定义", "全视频", false, "1080 15 7 全视频 readonly readonly"},
      {"WebP动图", "自定义", "全视频", false, "1080 15 7 全视频 readonly disabled"},
      {"GIF", "豪华", "前2秒", true, "1080 15 7 前2秒 disabled disabled"},
      {"抖音实况素材", "小体积", "前10秒", true, "320 8 64 前3秒 disabled disabled"},
  };
  for (const auto& r : rows) {
    // Every row starts from width 1080, fps 15 and 7 colours, so a named preset shows by replacing
    // them, while "自定义" and the unknown "豪华" keep them. The range follows the preset, except that
    // a custom range survives when initial is false; with initial true, GIF/标准 replaces it with
    // 前3秒.
    PresetOutcome o = apply_preset({r.mode, r.preset, "1080", "15", "7", r.range}, r.initial);
    const auto& f = o.fields;
    EXPECT_EQ(f.width + " " + f.fps + " " + f.colors + " " + f.duration_mode + " " +
                  o.size_lists_state + " " + o.colors_state,
              r.want)
        << r.mode << "/" << r.preset << "/" << r.range;
    EXPECT_EQ(f.output_mode, r.mode);
    EXPECT_EQ(f.compression_mode, r.preset);
  }
}

TEST(ModeRules, ModeChoices) {
  struct Row {
    std::string mode, width, fps;
    // Five words: width, fps, colours label state, colours field state, first entry of the width
    // list.
    std::string want;  // width fps label colours first-width
  };
  const std::vector<Row> rows = {
      {"GIF", "1080", "15", "256 6 normal readonly 256"},
      {"GIF", "480", "12", "480 12 normal readonly 256"},
      {"MP4短循环", "256", "8", "320 8 disabled disabled 320"},
      {"抖音实况素材", "1080", "15", "1080 15 disabled disabled 320"},
      {"gif", "480.0", " 8", "320 6 disabled disabled 320"},  // exact texts only
  };
  // A width or fps not found exactly in the mode's list is replaced: GIF 1080 becomes 256 and 15
  // becomes 6.
  for (const auto& r : rows) {
    ModeChoices c = mode_choices(r.mode, r.width, r.fps);
    EXPECT_EQ(c.width + " " + c.fps + " " + c.color_label_state + " " + c.colors_state + " " +
                  c.width_values->front(),
              r.want)
        << r.mode << "/" << r.width << "/" << r.fps;
    // Only the exact text "GIF" picks the GIF lists; "gif" gets the video ones.
    bool gif = r.mode == "GIF";
    EXPECT_EQ(*c.width_values, gif ? GIF_WIDTH_VALUES : VIDEO_WIDTH_VALUES);
    EXPECT_EQ(*c.fps_values, gif ? GIF_FPS_VALUES : VIDEO_FPS_VALUES);
  }
}

TEST(ModeRules, CustomTimeState) {
  EXPECT_EQ(custom_time_state("自定义时间段"), "normal");
  for (const auto& r : DURATION_VALUES)
    if (r != "自定义时间段") EXPECT_EQ(custom_time_state(r), "disabled") << r;
  EXPECT_EQ(custom_time_state("自定义时间段 "), "disabled");
}

TEST(ModeRules, TipNumber) {
  // Only plain ASCII digits count, leading zeros allowed; a space, dot, sign or full-width digit
  // gives 0, and a value past 64 bits stays at the largest.
  const std::vector<std::pair<std::string, unsigned long long>> rows = {
      {"480", 480}, {"0720", 720}, {"", 0}, {" 720", 0}, {"720.0", 0}, {"+720", 0},
      {"-1", 0},    {"7２0", 0},   {"99999999999999999999999", ~0ull}};
  for (const auto& [text, want] : rows) EXPECT_EQ(tip_number(text), want) << text;
}

TEST(ModeRules, Tips) {
  const std::string gif_tip = "GIF 兼容最好，但体积通常最大；更高清且更省体积可优先选 WebP 或 MP4。";
  const std::string gif_params = "推荐参数：320/480 宽度，6/8/10 FPS，2~5 秒；颜色数越少，体积通常越小。";
  const std::string risk = "当前参数可能导致 GIF 体积很大，建议降低宽度/FPS、减少颜色数或缩短时长。";
  const std::string live_tip = "抖音实况素材模式更适合手机端后续发布链路，不追求 GIF 兼容格式。";
  const std::string live = "抖音实况素材会导出：封面.jpg + 动态视频.mov + 发布建议.txt。";
  const std::string live_params = "建议优先选择 720 或 1080 宽度，时长 3~5 秒，更适合做实况感素材。";
  struct Row {
    std::string mode, width, fps, range;
    ModeTips want;
  };
  // Risk shows at GIF width 720, written "720" or "00720", and at width 640 with 12 fps or the
  // ranges here, but not at 640 and 11 fps over a custom range. " 1080" and "12.0" read as 0, so
  // no risk; "GIF " and the older mode name get no tips.
  const std::vector<Row> rows = {
      {"GIF", "480", "8", "前3秒", {gif_tip, "", gif_params, ""}},
      {"GIF", "720", "8", "前3秒", {gif_tip, "", gif_params, risk}},
      {"GIF", "00720", "8", "前3秒", {gif_tip, "", gif_params, risk}},
      {"GIF", "640", "12", "前2秒", {gif_tip, "", gif_params, risk}},
      {"GIF", "640", "11", "前10秒", {gif_tip, "", gif_params, risk}},
      {"GIF", "640", "11", "全视频", {gif_tip, "", gif_params, risk}},
      {"GIF", "640", "11", "自定义时间段", {gif_tip, "", gif_params, ""}},
      {"GIF", " 1080", "12.0", "前5秒", {gif_tip, "", gif_params, ""}},
      {"抖音实况素材", "1080", "15", "全视频", {live_tip, live, live_params, ""}},
      {"WebP动图", "1080", "15", "全视频",
       {"WebP 动图通常比 GIF 更清晰、更省体积，适合大多数动图场景。", "", "", ""}},
      {"MP4短循环", "480", "8", "前3秒",
       {"MP4 短循环最适合兼顾清晰度与体积，适合作为预览或发布素材。", "", "", ""}},
      {"WebM短循环", "480", "8", "前3秒", {"WebM 体积通常也较小，但兼容性不如 MP4。", "", "", ""}},
      {"实况素材包", "1080", "15", "全视频", {"", "", "", ""}},
      {"GIF ", "1080", "15", "全视频", {"", "", "", ""}},
  };
  for (const auto& r : rows) {
    // Preset "自定义" and 32 colours stay fixed so only mode, width, fps and range vary.
    ModeTips t = mode_tips({r.mode, "自定义", r.width, r.fps, "32", r.range});
    std::string row = r.mode + "/" + r.width + "/" + r.fps + "/" + r.range;
    EXPECT_EQ(t.format, r.want.format) << row;
    EXPECT_EQ(t.live, r.want.live) << row;
    EXPECT_EQ(t.params, r.want.params) << row;
    EXPECT_EQ(t.risk, r.want.risk) << row;
  }
}

}  // namespace
}  // namespace lumivex
