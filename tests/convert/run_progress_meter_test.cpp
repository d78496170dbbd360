// A run's percent from its counts and running fractions: rising only, below the steps,
// and the time left once it can be told.
#include "convert/run_progress_meter.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

JobProgress job(int index, std::optional<double> fraction) {
  return {.index = index, .input = "v" + std::to_string(index), .fraction = fraction};
}

TEST(RunProgressMeter, RisesOnlyAndStaysBelowTheStepsOfTheVideosRunning) {
  RunProgressMeter meter(5);
  EXPECT_DOUBLE_EQ(meter.measure(0, {job(0, 0.5)}, 1).percent, 10);
  // A fraction that falls back (a new estimate) does not move the bar back.
  EXPECT_DOUBLE_EQ(meter.measure(0, {job(0, 0.25)}, 1).percent, 10);
  // A video about to end counts as nearly done, never as its whole step.
  EXPECT_LT(meter.measure(0, {job(0, 1.0)}, 1).percent, 20);
  EXPECT_DOUBLE_EQ(meter.measure(1, {job(1, 0.5)}, 2).percent, 30);
  // Two at a time, one of unknown length: the other still moves the bar.
  RunProgress p = meter.measure(2, {job(2, 0.5), job(3, std::nullopt)}, 3);
  EXPECT_DOUBLE_EQ(p.percent, 50);
  EXPECT_EQ(p.done, 2);
  EXPECT_EQ(p.total, 5);
  ASSERT_EQ(p.running.size(), 2u);
  EXPECT_EQ(p.running[1].fraction, std::nullopt);
}

TEST(RunProgressMeter, TimeLeftFromThePaceOnceTheRunIsSomeWayIn) {
  RunProgressMeter meter(2);
  // Too early: under two seconds, or under one percent.
  EXPECT_EQ(meter.measure(0, {job(0, 0.5)}, 1.5).seconds_left, std::nullopt);
  RunProgressMeter slow(100);
  EXPECT_EQ(slow.measure(0, {job(0, 0.5)}, 30).seconds_left, std::nullopt);
  // A quarter done in 10 s: 30 s more.
  RunProgress p = meter.measure(0, {job(0, 0.5)}, 10);
  ASSERT_TRUE(p.seconds_left);
  EXPECT_DOUBLE_EQ(*p.seconds_left, 30);
  // A running video of unknown length: no estimate.
  EXPECT_EQ(meter.measure(1, {job(1, std::nullopt)}, 12).seconds_left, std::nullopt);
}

}  // namespace
}  // namespace lumivex
