/*
 * Decides, from the window's text fields, what a preset fills in, which lists are enabled, which
 * width and frame-rate values stay valid for an output form, and which tips show. Each function
 * takes values and returns new ones, for the window to apply.
 */
#include "settings/mode_rules.h"

#include <algorithm>
#include <limits>

#include "settings/choices.h"
#include "settings/presets.h"

namespace lumivex {

namespace {
bool is_gif(const std::string& mode) { return mode == "GIF"; }

bool offers(const std::vector<std::string>& values, const std::string& value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}
}  // namespace

PresetOutcome apply_preset(const ModeFields& fields, bool initial) {
  PresetOutcome out{fields, "", ""};
  // An unknown name or "自定义" finds no record, so the fields stay as given and only the list states
  // change.
  if (const PresetRecord* preset = find_preset(fields.compression_mode)) {
    out.fields.width = preset->width;
    out.fields.fps = preset->fps;
    out.fields.colors = preset->gif_colors;
    // A custom range the user chose survives later preset choices, not a restart.
    if (initial || fields.duration_mode != kCustomRange)
      out.fields.duration_mode = preset->duration_mode;
  }
  // Only the custom preset lets the user pick widths and rates; a named preset disables the lists,
  // whose values it fixes.
  bool custom = fields.compression_mode == kCustomPreset;
  out.size_lists_state = custom ? kReadonly : kDisabled;
  // The colour list follows the size lists for GIF and is disabled for every other form.
  out.colors_state = is_gif(fields.output_mode) ? out.size_lists_state : std::string(kDisabled);
  return out;
}

ModeChoices mode_choices(const std::string& output_mode, const std::string& width,
                         const std::string& fps) {
  bool gif = is_gif(output_mode);
  ModeChoices out;
  out.width_values = gif ? &GIF_WIDTH_VALUES : &VIDEO_WIDTH_VALUES;
  out.fps_values = gif ? &GIF_FPS_VALUES : &VIDEO_FPS_VALUES;
  // A value missing from the new list falls back to its first entry: width 720, on switching to
  // GIF, becomes 256.
  out.width = offers(*out.width_values, width) ? width : out.width_values->front();
  out.fps = offers(*out.fps_values, fps) ? fps : out.fps_values->front();
  out.color_label_state = gif ? kNormal : kDisabled;
  out.colors_state = gif ? kReadonly : kDisabled;
  return out;
}

std::string custom_time_state(const std::string& duration_mode) {
  return std::string(duration_mode == kCustomRange ? kNormal : kDisabled);
}

unsigned long long tip_number(std::string_view text) {
  if (text.empty()) return 0;
  constexpr auto kMax = std::numeric_limits<unsigned long long>::max();
  unsigned long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    unsigned digit = static_cast<unsigned>(c - '0');
    // Checks before multiplying whether value*10+digit would pass the maximum; if so the value
    // pins at kMax and stays there.
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return value;
}

ModeTips mode_tips(const ModeFields& f) {
  ModeTips tips;
  const std::string& m = f.output_mode;
  if (m == "GIF")
    tips.format = "GIF 兼容最好，但体积通常最大；更高清且更省体积可优先选 WebP 或 MP4。";
  else if (m == "WebP动图")
    tips.format = "WebP 动图通常比 GIF 更清晰、更省体积，适合大多数动图场景。";
  else if (m == "MP4短循环")
    tips.format = "MP4 短循环最适合兼顾清晰度与体积，适合作为预览或发布素材。";
  else if (m == "WebM短循环")
    tips.format = "WebM 体积通常也较小，但兼容性不如 MP4。";
  else if (m == "抖音实况素材")
    tips.format = "抖音实况素材模式更适合手机端后续发布链路，不追求 GIF 兼容格式。";

  // Only the live-material and GIF forms get a parameter tip; the others leave live and params
  // empty.
  if (m == "抖音实况素材") {
    tips.live = "抖音实况素材会导出：封面.jpg + 动态视频.mov + 发布建议.txt。";
    tips.params = "建议优先选择 720 或 1080 宽度，时长 3~5 秒，更适合做实况感素材。";
  } else if (m == "GIF") {
    tips.params = "推荐参数：320/480 宽度，6/8/10 FPS，2~5 秒；颜色数越少，体积通常越小。";
  }

  // Large, fast or long GIFs grow quickly; the palette size plays no part here.
  bool risky = tip_number(f.width) >= 720 || tip_number(f.fps) >= 12 ||
               f.duration_mode == "前10秒" || f.duration_mode == "全视频";
  // Only GIF gets the risk tip; text that is not plain digits reads as 0 and so never raises the
  // risk.
  if (m == "GIF" && risky)
    tips.risk = "当前参数可能导致 GIF 体积很大，建议降低宽度/FPS、减少颜色数或缩短时长。";
  return tips;
}

}  // namespace lumivex
