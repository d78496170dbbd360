/*
 * Turns the line's option texts into conversion choices in the same order the window applies them.
 * Names for form, preset and range are looked up in short English tables or in the window's own
 * lists. resolve_choices then applies the start values' preset, the form, the named preset, the
 * range or custom times and finally the explicit numbers, and each later step overwrites what
 * earlier ones set. The result holds the window texts, the run numbers read from them, the job
 * count and an optional byte budget.
 */
#include "cli/cli_choices.h"

#include <array>
#include <utility>

#include "convert/size_budget.h"
#include "settings/choices.h"
#include "settings/mode_rules.h"
#include "settings/presets.h"

namespace lumivex::cli {

namespace {

using NamePair = std::pair<std::string_view, std::string_view>;

// Short name first, the window's text second: lookup returns the second, and choices_of lists the
// first in this order for error messages.
constexpr std::array<NamePair, 5> kFormats = {{{"live", "抖音实况素材"},
                                               {"gif", "GIF"},
                                               {"webp", "WebP动图"},
                                               {"mp4", "MP4短循环"},
                                               {"webm", "WebM短循环"}}};
constexpr std::array<NamePair, 5> kPresets = {{{"custom", "自定义"},
                                               {"hd", "高清"},
                                               {"standard", "标准"},
                                               {"small", "小体积"},
                                               {"tiny", "极省体积"}}};
constexpr std::array<NamePair, 5> kRanges = {{{"2s", "前2秒"},
                                              {"3s", "前3秒"},
                                              {"5s", "前5秒"},
                                              {"10s", "前10秒"},
                                              {"all", "全视频"}}};

// Only A to Z change. Every other byte, including each byte of a multi-byte UTF-8 character, is
// kept, so Chinese texts compare unchanged.
std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Short names are tried first without regard to case, so "GIF" or "Gif" both give the table's
// text. Then the window list is searched, where an exact match or an ASCII case-insensitive one
// returns the list's own spelling. Empty or unknown names give no value.
template <size_t N>
std::optional<std::string> lookup(const std::array<NamePair, N>& names,
                                  const std::vector<std::string>& window_texts,
                                  std::string_view name) {
  const std::string lower = ascii_lower(name);
  for (const auto& [short_name, text] : names)
    if (lower == short_name) return std::string(text);
  for (const std::string& text : window_texts)
    if (name == text || lower == ascii_lower(text)) return text;
  return std::nullopt;
}

// Joins the short names with 、 for the hint in a message, e.g. live、gif、webp、mp4、webm.
template <size_t N>
std::string choices_of(const std::array<NamePair, N>& names) {
  std::string out;
  for (const auto& [short_name, text] : names) {
    if (!out.empty()) out += "、";
    out += short_name;
  }
  return out;
}

ModeFields fields_of(const SettingsValues& v) {
  return {.output_mode = v.output_mode,
          .compression_mode = v.compression_mode,
          .width = v.gif_width,
          .fps = v.gif_fps,
          .colors = v.gif_colors,
          .duration_mode = v.gif_duration_mode};
}

void take_fields(SettingsValues& v, const ModeFields& f) {
  v.output_mode = f.output_mode;
  v.compression_mode = f.compression_mode;
  v.gif_width = f.width;
  v.gif_fps = f.fps;
  v.gif_colors = f.colors;
  v.gif_duration_mode = f.duration_mode;
}

// What the window does when the form changes: the width and frame rate move to the
// form's lists, and a preset other than 自定义 sets its values again.
void change_form(SettingsValues& v) {
  ModeChoices c = mode_choices(v.output_mode, v.gif_width, v.gif_fps);
  v.gif_width = c.width;
  v.gif_fps = c.fps;
  // apply_preset is handed the fields after the list adjustment, so its values are the ones that
  // stay.
  if (v.compression_mode != kCustomPreset) take_fields(v, apply_preset(fields_of(v), false).fields);
}

}  // namespace

std::optional<std::string> format_text(std::string_view name) {
  return lookup(kFormats, OUTPUT_MODES, name);
}
std::optional<std::string> preset_text(std::string_view name) {
  return lookup(kPresets, PRESET_NAMES, name);
}
std::optional<std::string> range_text(std::string_view name) {
  return lookup(kRanges, DURATION_VALUES, name);
}

CliChoices resolve_choices(const CliRequest& r, const SettingsValues& start, int default_jobs) {
  CliChoices out{.values = start};
  SettingsValues& v = out.values;

  // As the window starts: the preset's values (a custom range included), then the form's
  // lists and the preset once more.
  take_fields(v, apply_preset(fields_of(v), true).fields);
  change_form(v);

  // The form comes before the preset, so when both are given, the preset re-applied by change_form
  // is replaced by the named one below.
  if (r.format) {
    auto text = format_text(*r.format);
    if (!text) throw UsageError("无法识别的输出格式：" + *r.format + "（可选：" + choices_of(kFormats) + "）");
    v.output_mode = *text;
    change_form(v);
  }
  if (r.preset) {
    auto text = preset_text(*r.preset);
    if (!text) throw UsageError("无法识别的压缩档位：" + *r.preset + "（可选：" + choices_of(kPresets) + "）");
    v.compression_mode = *text;
    take_fields(v, apply_preset(fields_of(v), false).fields);
  }
  // Checked before either is applied, so a conflicting line fails whatever the range text is.
  if (r.range && (r.start || r.duration))
    throw UsageError("--range 不能与 --start、--duration 同时使用");
  if (r.range) {
    auto text = range_text(*r.range);
    if (!text) throw UsageError("无法识别的导出范围：" + *r.range + "（可选：" + choices_of(kRanges) + "）");
    v.gif_duration_mode = *text;
  }
  // Either time switches to the custom range. A time not given keeps its value from the start
  // values or the settings file.
  if (r.start || r.duration) {
    v.gif_duration_mode = std::string(kCustomRange);
    if (r.start) v.custom_start = *r.start;
    if (r.duration) v.custom_duration = *r.duration;
  }
  // Numbers on the line win over the preset's.
  if (r.width) v.gif_width = *r.width;
  // Assigned as given, with no check at this point.
  if (r.fps) v.gif_fps = *r.fps;
  if (r.colors) v.gif_colors = *r.colors;
  if (r.no_tags) v.include_params_in_name = false;

  out.run = read_run_params({.output_mode = v.output_mode,
                             .width = v.gif_width,
                             .fps = v.gif_fps,
                             .colors = v.gif_colors,
                             .duration_mode = v.gif_duration_mode,
                             .custom_start = v.custom_start,
                             .custom_duration = v.custom_duration});
  // hardware_concurrency may report 0, which gives one job here.
  out.jobs = default_jobs > 0 ? default_jobs : 1;
  if (r.jobs) {
    out.jobs = parse_whole_number(*r.jobs, "任务数");
    // Zero and negative counts are refused, and the message quotes the text as typed.
    if (out.jobs <= 0) throw UsageError("任务数必须大于0：" + *r.jobs);
  }
  // The plain-number unit is bytes, so by the help text "500" means 500 bytes while "500K" means
  // 512000.
  if (r.max_size) out.max_bytes = parse_size_budget(*r.max_size, PlainUnit::kBytes);
  return out;
}

}  // namespace lumivex::cli
