/*
 * Turns the window's texts into RunParams, or throws a ParamError whose text the user sees.
 * read_run_params reads width, frame rate and colours, then the time range through time_args, and
 * then checks each. The number parsers trim white space, turn full-width digits into ASCII and
 * take one sign. no_video_message lists skipped files for the scan's warning.
 */
#include "convert/run_params.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <limits>

#include "base/display_path.h"
#include "base/text.h"
#include "convert/naming.h"

namespace lumivex {

namespace {

// Full-width digits (as a Chinese input method types them) read as their ASCII forms.
std::string ascii_digits(std::string_view text) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t at = pos;
    // next_code_point moves pos past one code point, so any other code point is copied byte for
    // byte.
    char32_t cp = next_code_point(text, pos);
    // U+FF10 to U+FF19 are the full-width 0 to 9: "４８０" reads as "480".
    if (cp >= U'\uFF10' && cp <= U'\uFF19')
      out += static_cast<char>('0' + (cp - U'\uFF10'));
    else
      out.append(text.substr(at, pos - at));
  }
  return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string join(std::string_view a, std::string_view b, const std::string& text) {
  std::string s(a);
  s += b;
  s += text;
  return s;
}

}  // namespace

int parse_whole_number(const std::string& text, std::string_view field) {
  std::string s = ascii_digits(trim_space(text));
  std::string_view v = s;
  bool negative = false;
  if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
    negative = v[0] == '-';
    v.remove_prefix(1);
  }
  // An empty text, a lone sign or any non-digit such as "12a" is refused.
  bool ok = !v.empty();
  for (char c : v) ok = ok && is_digit(c);
  if (!ok) throw ParamError(join(field, "不是整数：", text));
  // Digits beyond what an int holds are refused rather than wrapped.
  long long value = 0;
  // The check after each digit keeps the value inside long long. "-2147483648" is refused too,
  // since 2147483648 exceeds the int maximum.
  for (char c : v) {
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<int>::max()) throw ParamError(join(field, "超出范围：", text));
  }
  return static_cast<int>(negative ? -value : value);
}

double parse_decimal(const std::string& text, std::string_view field) {
  std::string s = ascii_digits(trim_space(text));
  // fail throws; its double return type only lets it stand in a return statement.
  auto fail = [&]() -> double { throw ParamError(join(field, "不是数字：", text)); };
  std::string_view v = s;
  bool negative = false;
  if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
    negative = v[0] == '-';
    v.remove_prefix(1);
  }
  // A second sign, as in "+-5", is refused here, since from_chars would take the '-'.
  if (v.empty() || v[0] == '+' || v[0] == '-') return fail();
  // from_chars takes "inf", "infinity" and "nan" in any case but no hexadecimal form here.
  double value = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value,
                                   std::chars_format::general);
  // Trailing text such as "1.5s" is refused.
  if (end != v.data() + v.size()) return fail();
  if (ec == std::errc::result_out_of_range) {
    // Too large reads as infinity, too small as zero, the way a C library reads it.
    value = std::strtod(std::string(v).c_str(), nullptr);
  } else if (ec != std::errc()) {
    return fail();
  }
  return negative ? -value : value;
}

TimeArgs time_args(const std::string& duration_mode, const std::string& custom_start,
                   const std::string& custom_duration) {
  // The whole video has no start and no limit; each preset starts at 0.
  if (duration_mode == "全视频") return {std::nullopt, std::nullopt};
  if (duration_mode == "前2秒") return {0.0, 2.0};
  if (duration_mode == "前3秒") return {0.0, 3.0};
  if (duration_mode == "前5秒") return {0.0, 5.0};
  if (duration_mode == "前10秒") return {0.0, 10.0};
  if (duration_mode == "自定义时间段") {
    // The start is parsed first, so a bad start is reported even when the duration is bad too.
    double start = parse_decimal(custom_start, "开始时间");
    double duration = parse_decimal(custom_duration, "持续时长");
    return {start, duration};
  }
  // An unknown mode falls back to the first 5 seconds.
  return {0.0, 5.0};
}

RunParams read_run_params(const RunParamTexts& t) {
  RunParams p;
  p.output_mode = t.output_mode;
  p.width = parse_whole_number(t.width, "宽度");
  p.fps = parse_whole_number(t.fps, "帧率");
  p.gif_colors = parse_whole_number(t.colors, "颜色数");
  // Zero or negative width or frame rate gives the general message; colours count only for GIF.
  if (p.width <= 0 || p.fps <= 0) throw ParamError(std::string(kInvalidParams));
  if (p.output_mode == "GIF" && p.gif_colors <= 0) throw ParamError("颜色数必须大于0");
  TimeArgs times = time_args(t.duration_mode, t.custom_start, t.custom_duration);
  // A start of 0 is allowed; a duration must be above 0.
  if (times.start_at && *times.start_at < 0) throw ParamError("开始时间不能小于0");
  if (times.duration_limit && *times.duration_limit <= 0) throw ParamError("持续时长必须大于0");
  // Infinity and not-a-number pass the checks above yet no FFmpeg argument or name tag can
  // carry them: no run begins with them.
  if ((times.start_at && !std::isfinite(*times.start_at)) ||
      (times.duration_limit && !std::isfinite(*times.duration_limit)))
    throw ParamError(std::string(kInvalidParams));
  p.start_at = times.start_at;
  p.duration_limit = times.duration_limit;
  return p;
}

std::string no_video_message(const std::vector<std::pair<std::string, std::string>>& skipped) {
  std::string text = "未找到可处理的视频文件。";
  if (skipped.empty()) return text;
  text += "\n\n";
  // At most 8 items are listed; any more go unmentioned.
  size_t shown = std::min<size_t>(skipped.size(), 8);
  for (size_t i = 0; i < shown; ++i) {
    if (i) text += "\n";
    text += "- " + display_path(last_component(skipped[i].first)) + "：" + skipped[i].second;
  }
  return text;
}

}  // namespace lumivex
