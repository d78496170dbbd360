// The status line while a video converts: the time words, their rounding, and the text.
#include "convert/run_status_text.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

TEST(DurationWords, SecondsMinutesAndHours) {
  struct Case {
    double seconds;
    const char* words;
  } cases[] = {
      {0, "0 秒"},         {0.9, "0 秒"},        {1, "1 秒"},
      {59.99, "59 秒"},    {60, "1 分钟"},       {65, "1 分 5 秒"},
      {80, "1 分 20 秒"},  {3599, "59 分 59 秒"}, {3600, "1 小时"},
      {3659, "1 小时"},    {3900, "1 小时 5 分"}, {36000 + 59 * 60 + 59, "10 小时 59 分"},
      {-3, "0 秒"},
  };
  // Whole seconds are truncated, so 0.9 gives 0 and 59.99 gives 59, and a negative value gives 0.
  // Zero parts are left out (60 gives minutes only), and from one hour up the seconds are dropped,
  // so 3659 shows hours only.
  for (const Case& c : cases) EXPECT_EQ(duration_words(c.seconds), c.words) << c.seconds;
}

// An estimate is rounded more coarsely than a duration. For example, 44.1 s shows 45 s, 64 s shows
// one minute, but 65 s shows 1 min 10 s. From ten minutes up it rounds to the nearest minute, so
// 629 s stays at 10 minutes and 631 s becomes 11.
TEST(TimeLeftWords, RoundedAsAnEstimateIsTold) {
  struct Case {
    double seconds;
    const char* words;
  } cases[] = {
      {0, "1 秒"},          // never "0 秒" while something is left
      {0.2, "1 秒"},        {44.1, "45 秒"},       {59.5, "1 分钟"},
      {64, "1 分钟"},       {65, "1 分 10 秒"},    {84, "1 分 20 秒"},
      {595, "10 分钟"},     {599, "10 分钟"},      {629, "10 分钟"},
      {631, "11 分钟"},     {3569, "59 分钟"},     {3571, "1 小时"},
      {3929, "1 小时 5 分"}, {7200, "2 小时"},
  };
  for (const Case& c : cases) EXPECT_EQ(time_left_words(c.seconds), c.words) << c.seconds;
}

TEST(VideoStatusText, PercentTimeLeftOrTimeSpent) {
  // The fraction becomes a whole percent and is joined by the time left, when one is given.
  EXPECT_EQ(video_status_text("clip.mp4", 0.45, 10, 80.0), "转换中：clip.mp4（45%，剩余约 1 分 20 秒）");
  // 0.4599 shows as 45%, not 46%, and with no time left the part after the percent is dropped.
  EXPECT_EQ(video_status_text("clip.mp4", 0.4599, 10, std::nullopt), "转换中：clip.mp4（45%）");
  // Rounded down: 100% only once the video has ended, and then the status says so itself.
  EXPECT_EQ(video_status_text("a.mov", 0.9999, 10, 0.5), "转换中：a.mov（99%，剩余约 1 秒）");
  EXPECT_EQ(video_status_text("a.mov", 0.0, 0, std::nullopt), "转换中：a.mov（0%）");
  // With no fraction, the elapsed time is shown in place of a percent, and the time left is
  // ignored; 65.4 s is written as 1 min 5 s.
  EXPECT_EQ(video_status_text("无时长 [1].ts", std::nullopt, 65.4, 30.0),
            "转换中：无时长 [1].ts（已用 1 分 5 秒）");
}

TEST(RunStatusText, TheFirstRunningVideoAsTheStatusLineNamesIt) {
  RunProgress p{.percent = 12, .seconds_left = 125.0, .done = 0, .total = 2};
  // No running video means no status line, whatever the run's percent and time left are.
  EXPECT_EQ(run_status_text(p), std::nullopt);
  p.running = {{.index = 0, .input = "/v/a\nb.mp4", .fraction = 0.25, .elapsed_seconds = 3},
               {.index = 1, .input = "/v/c.mp4", .fraction = 0.5, .elapsed_seconds = 1}};
  // Only the first running entry is used, shown by file name with its newline escaped. The percent
  // comes from its fraction, 0.25 giving 25%. The time left is the run's, not the video's: 125 s
  // rounds to 2 min 10 s.
  EXPECT_EQ(run_status_text(p), "转换中：a\\nb.mp4（25%，剩余约 2 分 10 秒）");
}

}  // namespace
}  // namespace lumivex
