/*
 * Checks three ways of turning a double into text: the shortest text that reads back as the same
 * value, a plain form that never uses an exponent, and exact whole digits. Fixed tables pin the
 * form chosen for edge values, and a random sweep checks that both decimal forms read back bit for
 * bit.
 */
#include "base/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace lumivex {
namespace {

TEST(NumberText, ShortestTextWithThePointAndExponentRules) {
  const std::vector<std::pair<double, std::string>> rows = {
      {0.0, "0.0"},       {2.0, "2.0"},          {2.5, "2.5"},
      {0.1, "0.1"},       {10.0, "10.0"},        {480.0, "480.0"},
      {0.0001, "0.0001"}, {0.00001, "1e-05"},    {0.000015, "1.5e-05"},
      {1e16, "1e+16"},    {1e15, "1000000000000000.0"},
      {1.5e300, "1.5e+300"}, {5e-324, "5e-324"}, {-2.5, "-2.5"},
      {-0.0, "-0.0"},     {123456.789, "123456.789"},
      {1.9999999999, "1.9999999999"}, {5.500854900850078, "5.500854900850078"},
      {1.0 / 3, "0.3333333333333333"}, {9999999999999998.0, "9999999999999998.0"},
  };
  for (const auto& [value, text] : rows) EXPECT_EQ(shortest_double_text(value), text) << text;
  EXPECT_EQ(shortest_double_text(INFINITY), "inf");
  EXPECT_EQ(shortest_double_text(NAN), "nan");
}

TEST(NumberText, PlainTextNeverUsesAnExponent) {
  const std::vector<std::pair<double, std::string>> rows = {
      {0.0, "0.0"},          {2.0, "2.0"},           {2.5, "2.5"},
      {0.1, "0.1"},          {10.0, "10.0"},         {0.0001, "0.0001"},
      {0.00001, "0.00001"},  {0.000015, "0.000015"}, {1.2345e-7, "0.00000012345"},
      {1e16, "10000000000000000.0"}, {1.5e17, "150000000000000000.0"},
      {1e15, "1000000000000000.0"},  {-1e-05, "-0.00001"}, {-0.0, "-0.0"},
      {5e-324, "0." + std::string(323, '0') + "5"},
      {1e300, "1" + std::string(300, '0') + ".0"},
      {1.0 / 3, "0.3333333333333333"},
  };
  for (const auto& [value, text] : rows) EXPECT_EQ(plain_double_text(value), text) << text;
  EXPECT_EQ(plain_double_text(-INFINITY), "-inf");
  EXPECT_EQ(plain_double_text(NAN), "nan");
}

TEST(NumberText, AlwaysReadsBackAsTheSameDouble) {
  // Random 64-bit patterns read as doubles reach subnormals and extremes; infinities and NaNs are
  // skipped since they have no value to compare.
  std::mt19937_64 rng(7);
  for (int i = 0; i < 100000; ++i) {
    uint64_t bits = rng();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    std::string text = shortest_double_text(v);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    std::string plain = plain_double_text(v);
    EXPECT_EQ(std::strtod(plain.c_str(), nullptr), v) << plain;
    EXPECT_EQ(plain.find_first_of("eE"), std::string::npos) << plain;
    // Stopping at the first failure keeps one bad case from flooding the output.
    if (HasFailure()) return;
  }
}

TEST(NumberText, WholeValuesAsExactDigits) {
  EXPECT_EQ(whole_double_text(2.0), "2");
  EXPECT_EQ(whole_double_text(-0.0), "0");
  EXPECT_EQ(whole_double_text(1e20), "100000000000000000000");
  // 1e23 has no exact double, so the digits are those of the nearest double; -0.0 loses its sign.
  EXPECT_EQ(whole_double_text(1e23), "99999999999999991611392");
}

}  // namespace
}  // namespace lumivex
