// One video's fraction from its commands' reports: the shares of each form, the palette
// pass estimated by time and corrected by the drawing pass, unknown lengths.
#include "convert/video_progress.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

using Clock = VideoProgress::Clock;
using std::chrono::milliseconds;

ProgressSnapshot at(double seconds) {
  return {.blocks = 1, .out_time_us = static_cast<std::int64_t>(seconds * 1e6)};
}

TEST(ProgressSteps, SharesOfEachForm) {
  struct Case {
    const char* mode;
    size_t steps;
    double first_share;
    bool first_timed;
  } cases[] = {{"GIF", 2, 0.3, true},
               {"抖音实况素材", 2, 0.05, true},
               {"MP4短循环", 1, 1.0, false},
               {"WebM短循环", 1, 1.0, false},
               {"WebP动图", 1, 1.0, false}};
  for (const Case& c : cases) {
    auto steps = progress_steps(c.mode, 20);
    ASSERT_EQ(steps.size(), c.steps) << c.mode;
    double sum = 0;
    for (const auto& s : steps) sum += s.share;
    EXPECT_DOUBLE_EQ(sum, 1.0) << c.mode;
    EXPECT_DOUBLE_EQ(steps[0].share, c.first_share) << c.mode;
    EXPECT_EQ(steps[0].expected_seconds > 0, c.first_timed) << c.mode;
  }
  EXPECT_DOUBLE_EQ(progress_steps("GIF", 160)[0].expected_seconds, 10);  // 16 times faster
}

TEST(StepFraction, ByOutputTimeOrByTimeAgainstTheModel) {
  const ProgressStep timed{.share = 0.3, .expected_seconds = 2};
  const ProgressStep reporting{.share = 0.7};
  struct Case {
    const ProgressStep* step;
    std::optional<double> out;
    double seconds_in;
    double expected;
  } cases[] = {
      {&reporting, std::nullopt, 5, 0},  {&reporting, 0.0, 5, 0},  {&reporting, 5.0, 0, 0.25},
      {&reporting, 25.0, 0, 1},          {&reporting, -1.0, 0, 0}, {&timed, std::nullopt, 0, 0},
      {&timed, std::nullopt, 1, 0.45},   {&timed, std::nullopt, 2, 0.9},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(step_fraction(*c.step, c.out, 20, c.seconds_in), c.expected, 1e-9)
        << c.seconds_in;
  // Past the expected time it creeps on without reaching the whole.
  double late = step_fraction(timed, std::nullopt, 20, 6);
  EXPECT_GT(late, 0.95);
  EXPECT_LT(late, 1.0);
  EXPECT_GT(step_fraction(timed, std::nullopt, 20, 60), late);
}

TEST(VideoProgress, GifPalettePassByTimeThenTheDrawingPassCorrectsIt) {
  const Clock::time_point t0{};
  VideoProgress p;
  EXPECT_FALSE(p.begun());
  EXPECT_EQ(p.fraction(t0), std::nullopt);
  p.begin(16.0, "GIF", t0);  // palette pass expected in 1 s
  p.step_started(0, t0);
  EXPECT_TRUE(p.begun());
  EXPECT_NEAR(*p.fraction(t0 + milliseconds(500)), 0.3 * 0.45, 1e-9);
  // Its reports say nothing useful (one picture at the very end).
  p.step_report({.blocks = 1, .frame = 1, .out_time_us = 0}, t0 + milliseconds(600));
  double before = *p.fraction(t0 + milliseconds(700));
  // The drawing pass starts: the palette's share is whole, and its reports move the rest.
  p.step_started(1, t0 + milliseconds(800));
  EXPECT_NEAR(*p.fraction(t0 + milliseconds(800)), 0.3, 1e-9);
  EXPECT_GT(0.3, before);
  p.step_report(at(8), t0 + milliseconds(1800));
  EXPECT_NEAR(*p.fraction(t0 + milliseconds(1800)), 0.3 + 0.7 * 0.5, 1e-9);
  // Between reports the output time goes on at the last pace (8 s per second here), for
  // at most half a second.
  p.step_report(at(12), t0 + milliseconds(2300));
  EXPECT_NEAR(*p.fraction(t0 + milliseconds(2400)), 0.3 + 0.7 * 12.8 / 16, 1e-9);
  EXPECT_NEAR(*p.fraction(t0 + milliseconds(5000)), 0.3 + 0.7 * 16 / 16, 1e-9);
  // A later report behind that guess does not take the fraction back.
  p.step_report(at(13), t0 + milliseconds(5100));
  EXPECT_NEAR(*p.fraction(t0 + milliseconds(5100)), 1.0, 1e-9);
}

TEST(VideoProgress, UnknownLengthGivesNoFraction) {
  for (std::optional<double> length : {std::optional<double>(), std::optional<double>(0.0)}) {
    VideoProgress p;
    p.begin(length, "MP4短循环", Clock::time_point{});
    p.step_started(0, Clock::time_point{});
    p.step_report(at(3), Clock::time_point{} + milliseconds(100));
    EXPECT_TRUE(p.begun());
    EXPECT_EQ(p.fraction(Clock::time_point{} + milliseconds(200)), std::nullopt);
  }
}

}  // namespace
}  // namespace lumivex
