/*
 * Words for spans of time and the status line of a converting video. duration_words writes hours,
 * minutes and seconds in Chinese. time_left_words rounds longer estimates more coarsely before
 * passing them to it. video_status_text shows the percent and time left, or the time used when the
 * length is unknown, and run_status_text applies it to the first running video.
 */
#include "convert/run_status_text.h"

#include <algorithm>
#include <cmath>

#include "base/display_path.h"
#include "convert/naming.h"

namespace lumivex {

namespace {

std::string number(long long n) { return std::to_string(n); }

}  // namespace

std::string duration_words(double seconds) {
  // Zero, negative and NaN give 0, and fractions are dropped: 59.9 gives "59 秒".
  const long long whole = seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
  const long long hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
  // With hours, the seconds are dropped: 3725 gives "1 小时 2 分", and 3600 gives "1 小时".
  if (hours > 0) return number(hours) + " 小时" + (minutes > 0 ? " " + number(minutes) + " 分" : "");
  // Whole minutes read "2 分钟" (120 s), and others read "2 分 5 秒" (125 s).
  if (minutes > 0) return number(minutes) + (rest > 0 ? " 分 " + number(rest) + " 秒" : " 分钟");
  return number(rest) + " 秒";
}

std::string time_left_words(double seconds) {
  double rounded = 0;
  // Under a minute rounds up to at least 1 s (0.2 gives "1 秒"). Under ten minutes rounds to 10 s
  // (125 gives "2 分 10 秒"), and beyond that to the minute (3725 gives "1 小时 2 分").
  if (seconds < 60)
    rounded = std::max(1.0, std::ceil(seconds));
  else if (seconds < 600)
    rounded = std::round(seconds / 10) * 10;
  else
    rounded = std::round(seconds / 60) * 60;
  return duration_words(rounded);
}

std::string video_status_text(const std::string& shown_name, std::optional<double> fraction,
                              double elapsed_seconds, std::optional<double> seconds_left) {
  std::string text = "转换中：" + shown_name + "（";
  if (!fraction) return text + "已用 " + duration_words(elapsed_seconds) + "）";
  // Clamped, then floored, so 0.999 shows 99% and 100% appears only for a whole fraction.
  const int percent = static_cast<int>(std::floor(std::clamp(*fraction, 0.0, 1.0) * 100));
  text += std::to_string(percent) + "%";
  if (seconds_left) text += "，剩余约 " + time_left_words(*seconds_left);
  return text + "）";
}

std::optional<std::string> run_status_text(const RunProgress& progress) {
  // No running video gives no line; otherwise the first in index order is shown.
  if (progress.running.empty()) return std::nullopt;
  const JobProgress& job = progress.running.front();
  return video_status_text(display_path(last_component(job.input)), job.fraction,
                           job.elapsed_seconds, progress.seconds_left);
}

}  // namespace lumivex
