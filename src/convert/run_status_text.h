// The status line while a video converts, with how far it is and how long the run has
// left: "转换中：clip.mp4（45%，剩余约 1 分 20 秒）".
#pragma once

#include <optional>
#include <string>

#include "convert/run_progress.h"

namespace lumivex {

// A length of time in words: "45 秒", "1 分 20 秒", "2 分钟", "1 小时 5 分", "3 小时";
// hours leave the seconds out. `seconds` is taken whole, rounded down.
std::string duration_words(double seconds);

// A time left, rounded the way an estimate is told: up to the next second below a minute,
// to ten seconds below ten minutes, to the minute beyond.
std::string time_left_words(double seconds);

// "转换中：{name}" followed by the video's percent (rounded down, so 100% never shows
// before its end) and, when known, the time left: "（45%，剩余约 1 分 20 秒）". A video of
// unknown length shows the time spent on it instead: "（已用 1 分 5 秒）".
std::string video_status_text(const std::string& shown_name, std::optional<double> fraction,
                              double elapsed_seconds, std::optional<double> seconds_left);

// The status line for a run's progress: the first running video's, with the file name as
// the status line shows it; no value when no video is running.
std::optional<std::string> run_status_text(const RunProgress& progress);

}  // namespace lumivex
