// How the output form and the preset decide the offered choices, the list states and the
// tips. Values in, values out; the window applies the results to its widgets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumivex {

inline constexpr std::string_view kReadonly = "readonly";
inline constexpr std::string_view kDisabled = "disabled";
inline constexpr std::string_view kNormal = "normal";
inline constexpr std::string_view kCustomRange = "自定义时间段";

// The conversion choices as the window holds them: texts, compared exactly.
struct ModeFields {
  std::string output_mode;
  std::string compression_mode;
  std::string width;
  std::string fps;
  std::string colors;
  std::string duration_mode;
};

// Applying the preset named by compression_mode.
struct PresetOutcome {
  ModeFields fields;
  std::string size_lists_state;  // width and frame-rate lists
  std::string colors_state;      // colour list
};
// `initial` is the start-up form: the preset's range replaces even a custom range.
PresetOutcome apply_preset(const ModeFields& fields, bool initial);

// The width and frame-rate lists for an output form, and what becomes of values they lack.
struct ModeChoices {
  const std::vector<std::string>* width_values;
  const std::vector<std::string>* fps_values;
  std::string width;  // unchanged when offered, else the first choice
  std::string fps;
  std::string color_label_state;
  std::string colors_state;
};
ModeChoices mode_choices(const std::string& output_mode, const std::string& width,
                         const std::string& fps);

// "normal" for the custom range, "disabled" otherwise.
std::string custom_time_state(const std::string& duration_mode);

struct ModeTips {
  std::string format;  // mode_hint_label
  std::string live;    // live_hint_label
  std::string params;  // gif_hint_label
  std::string risk;    // risk_hint_label
};
ModeTips mode_tips(const ModeFields& fields);

// A text made only of ASCII digits counts as its value, anything else as 0; saturates
// instead of overflowing.
unsigned long long tip_number(std::string_view text);

}  // namespace lumivex
