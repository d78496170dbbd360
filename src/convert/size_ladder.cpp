/*
 * Builds the ladder by taking the settings a form allows in turn. Each turn moves one setting to
 * the next smaller value in the window's choice lists, or to the next CRF step, and records a new
 * rung. An idle counter ends the loop once a whole cycle of turns has changed nothing.
 */
#include "convert/size_ladder.h"

#include <charconv>
#include <optional>

#include "convert/ffmpeg_args.h"
#include "settings/choices.h"

namespace lumivex {

namespace {

enum class Setting { kColours, kFps, kWidth, kCrf };

// The CRF values above the form's own that the ladder may use, in order.
std::vector<int> crf_steps(const std::string& mode) {
  // Any mode other than these two gets the live clip's steps; the steps are used only when
  // form_crf gives a value.
  if (mode == "MP4短循环") return {26, 29, 32};
  if (mode == "WebM短循环") return {36, 40, 44};
  return {21, 24, 27};  // the live clip
}

// Text that does not begin with a number reads as 0, because from_chars leaves value untouched.
int number(const std::string& text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The largest value of `list` below `current`, if any.
std::optional<int> next_lower(const std::vector<std::string>& list, int current) {
  std::optional<int> best;
  for (const std::string& text : list) {
    int value = number(text);
    if (value < current && (!best || value > *best)) best = value;
  }
  return best;
}

// Steps are taken in order, and the first above current wins. Example: 23 with {26, 29, 32} gives
// 26; 32 gives nothing.
std::optional<int> next_higher(const std::vector<int>& steps, int current) {
  for (int value : steps)
    if (value > current) return value;
  return std::nullopt;
}

}  // namespace

std::vector<SizeRung> size_ladder(const RunParams& run) {
  const bool gif = run.output_mode == "GIF";
  const std::optional<int> own_crf = form_crf(run.output_mode);
  const auto& widths = gif ? GIF_WIDTH_VALUES : VIDEO_WIDTH_VALUES;
  const auto& fps_values = gif ? GIF_FPS_VALUES : VIDEO_FPS_VALUES;
  std::vector<Setting> turns;
  // The order of turns is colours, CRF, frame rate, width, each present only where the form has
  // it.
  if (gif) turns.push_back(Setting::kColours);
  if (own_crf) turns.push_back(Setting::kCrf);
  turns.push_back(Setting::kFps);
  turns.push_back(Setting::kWidth);

  SizeRung rung{.width = run.width,
                .fps = run.fps,
                .gif_colors = gif ? run.gif_colors : 0,
                .crf = own_crf.value_or(0)};
  std::vector<SizeRung> ladder{rung};
  const std::vector<int> crfs = own_crf ? crf_steps(run.output_mode) : std::vector<int>{};
  // idle counts turns in a row that found nothing and resets on any change. Every value only moves
  // one way through a finite list, so the loop ends. Example for MP4 at CRF 23: CRF 26, then a
  // lower frame rate, then a lower width, then CRF 29, and so on.
  for (size_t turn = 0, idle = 0; idle < turns.size(); turn = (turn + 1) % turns.size()) {
    std::optional<int> lower;
    switch (turns[turn]) {
      case Setting::kColours: lower = next_lower(GIF_COLOR_VALUES, rung.gif_colors); break;
      case Setting::kFps: lower = next_lower(fps_values, rung.fps); break;
      case Setting::kWidth: lower = next_lower(widths, rung.width); break;
      // For CRF, "lower" size means a higher number.
      case Setting::kCrf: lower = next_higher(crfs, rung.crf); break;
    }
    if (!lower) {
      ++idle;
      continue;
    }
    idle = 0;
    switch (turns[turn]) {
      case Setting::kColours: rung.gif_colors = *lower; break;
      case Setting::kFps: rung.fps = *lower; break;
      case Setting::kWidth: rung.width = *lower; break;
      case Setting::kCrf: rung.crf = *lower; break;
    }
    ladder.push_back(rung);
  }
  return ladder;
}

// Fields at 0 are left out of the text.
std::string rung_text(const SizeRung& rung) {
  std::string text = "宽度 " + std::to_string(rung.width) + "，帧率 " + std::to_string(rung.fps);
  if (rung.gif_colors > 0) text += "，颜色 " + std::to_string(rung.gif_colors);
  if (rung.crf > 0) text += "，CRF " + std::to_string(rung.crf);
  return text;
}

}  // namespace lumivex
