// Reading the conversion parameters when a run starts: the window's texts become numbers,
// or Start is refused with the text the user sees.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumivex {

inline constexpr std::string_view kInvalidParams =
    "参数填写无效，请检查宽度、帧率、颜色数和时间设置。";

// A refusal of Start; what() is the message box text.
class ParamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A whole number with white space around it allowed, e.g. " 480 ", "-3", "+8".
// Throws ParamError "{field}不是整数：{text}".
int parse_whole_number(const std::string& text, std::string_view field);

// A decimal number with white space around it allowed ("1.5", ".5", "2e1", "inf", "nan").
// Throws ParamError "{field}不是数字：{text}"; a value beyond the double range reads as
// infinity.
double parse_decimal(const std::string& text, std::string_view field);

struct TimeArgs {
  std::optional<double> start_at;
  std::optional<double> duration_limit;
};

// What an export range choice means in seconds; the custom texts are read only for the
// custom range, the start first.
TimeArgs time_args(const std::string& duration_mode, const std::string& custom_start,
                   const std::string& custom_duration);

// The texts a run is started from.
struct RunParamTexts {
  std::string output_mode;
  std::string width;
  std::string fps;
  std::string colors;
  std::string duration_mode;
  std::string custom_start;
  std::string custom_duration;
};

struct RunParams {
  std::string output_mode;
  int width = 0;
  int fps = 0;
  int gif_colors = 0;
  std::optional<double> start_at;
  std::optional<double> duration_limit;
};

// Every check of the parameters in order; throws ParamError with the text to show.
RunParams read_run_params(const RunParamTexts& texts);

// The warning shown when the scan found no video: the first 8 skipped items by file name.
std::string no_video_message(const std::vector<std::pair<std::string, std::string>>& skipped);

}  // namespace lumivex
