/*
 * Checks how run settings typed as text become numbers or refusals. parse_whole_number and
 * parse_decimal read single fields. time_args turns the range choice into a start and a duration.
 * read_run_params reads every field in a fixed order and refuses at the first bad one.
 * no_video_message builds the text shown when no input file qualifies. Each refusal is a
 * ParamError whose what() text is compared exactly, so the wording is part of what is tested.
 */
#include "convert/run_params.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lumivex {
namespace {

// The shared refusal for values that parse but are out of range: zero width, a negative frame
// rate, or an infinite or NaN time.
const std::string kInvalid = "参数填写无效，请检查宽度、帧率、颜色数和时间设置。";

TEST(RunParams, WholeNumbers) {
  // Surrounding ASCII blanks and U+3000 are trimmed, one leading '+' or '-' is allowed, and
  // leading zeros stay decimal, so "08" reads as 8. Full-width digits read as their ASCII values.
  const std::vector<std::pair<std::string, int>> ok = {
      {"480", 480}, {" 480 ", 480}, {"\t08\n", 8}, {"\u3000640\u3000", 640},
      {"+7", 7},    {"-3", -3},     {"0", 0},      {"４８０", 480}};
  for (const auto& [text, want] : ok) EXPECT_EQ(parse_whole_number(text, "宽度"), want) << text;
  // Anything other than an optional sign followed by digits is refused as not an integer,
  // including decimals, exponents, hex and inner spaces. A value beyond int range, such as
  // 99999999999 against 2147483647, gets the out-of-range text instead.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"abc", "宽度不是整数：abc"},         {"", "宽度不是整数："},
      {"480.0", "宽度不是整数：480.0"},     {"4 80", "宽度不是整数：4 80"},
      {"1e3", "宽度不是整数：1e3"},         {"+-1", "宽度不是整数：+-1"},
      {"0x10", "宽度不是整数：0x10"},       {"99999999999", "宽度超出范围：99999999999"},
  };
  for (const auto& [text, want] : bad) {
    try {
      parse_whole_number(text, "宽度");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const ParamError& e) {
      EXPECT_EQ(e.what(), want);
    }
  }
}

TEST(RunParams, Decimals) {
  // A leading or trailing dot and exponents are accepted, and underflow such as 1e-400 reads as 0.
  const std::vector<std::pair<std::string, double>> ok = {
      {"1.5", 1.5}, {" 2 ", 2.0}, {".5", 0.5}, {"5.", 5.0}, {"2e1", 20.0},
      {"-1", -1.0}, {"+0", 0.0},  {"1e-400", 0.0}, {"１.５", 1.5}};
  for (const auto& [text, want] : ok) EXPECT_EQ(parse_decimal(text, "开始时间"), want) << text;
  // Infinity, overflow to infinity and NaN all parse without error here; read_run_params is what
  // later refuses them as kInvalid.
  EXPECT_TRUE(std::isinf(parse_decimal("inf", "开始时间")));
  EXPECT_TRUE(std::isinf(parse_decimal("1e400", "开始时间")));
  EXPECT_TRUE(std::isnan(parse_decimal(" NaN ", "开始时间")));
  // Refused: empty, a comma as decimal point, a hex float, a unit suffix, a doubled sign, an inner
  // space, and an exponent with no digits before it.
  for (const std::string text : {"", "abc", "1,5", "0x1p3", "1.5s", "--1", "1 5", "e5"}) {
    try {
      parse_decimal(text, "持续时长");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const ParamError& e) {
      EXPECT_EQ(e.what(), "持续时长不是数字：" + text);
    }
  }
}

TEST(RunParams, TimeArgsPerRange) {
  struct Row {
    std::string range;
    std::optional<double> start, duration;
  };
  // The last two rows show that an unknown range and an empty range both fall back to a start of 0
  // and a duration of 5.
  const std::vector<Row> rows = {
      {"全视频", std::nullopt, std::nullopt}, {"前2秒", 0.0, 2.0},  {"前3秒", 0.0, 3.0},
      {"前5秒", 0.0, 5.0},                    {"前10秒", 0.0, 10.0}, {"自定义时间段", 1.5, 4.0},
      {"前4秒", 0.0, 5.0},                    {"", 0.0, 5.0},
  };
  for (const auto& r : rows) {
    // The custom texts are read only for the custom range.
    std::string bad = r.range == "自定义时间段" ? "" : "x";
    TimeArgs t = time_args(r.range, bad.empty() ? " 1.5 " : bad, bad.empty() ? "4" : bad);
    EXPECT_EQ(t.start_at, r.start) << r.range;
    EXPECT_EQ(t.duration_limit, r.duration) << r.range;
  }
  // The start is read first.
  try {
    // Both texts are bad, and the refusal names the start, so the start is parsed before the
    // duration.
    time_args("自定义时间段", "a", "b");
    ADD_FAILURE();
  } catch (const ParamError& e) {
    EXPECT_STREQ(e.what(), "开始时间不是数字：a");
  }
}

TEST(RunParams, RefusalsInOrder) {
  struct Row {
    std::string mode, width, fps, colors, range, start, duration;
    std::string refusal;  // empty: accepted
  };
  // The rows fix the order of checks. Width is checked before frame rate, and frame rate before
  // colours, so "abc" is reported while "x" and "y" are not. Parse errors come before range
  // checks. Zero width with zero colours gives kInvalid, so the joint range check comes before the
  // colour check. Zero colours is refused only for GIF. A start of -inf gets the "below 0" text,
  // while +inf gets kInvalid. Preset ranges accept "nan" because those texts are never read.
  const std::vector<Row> rows = {
      {"GIF", "480", "8", "96", "前3秒", "0", "5", ""},
      {"GIF", "abc", "x", "y", "前3秒", "0", "5", "宽度不是整数：abc"},
      {"GIF", "480", "8.5", "y", "前3秒", "0", "5", "帧率不是整数：8.5"},
      {"MP4短循环", "480", "8", "many", "前3秒", "0", "5", "颜色数不是整数：many"},
      {"GIF", "0", "8", "96", "前3秒", "0", "5", kInvalid},
      {"GIF", "480", "-8", "96", "前3秒", "0", "5", kInvalid},
      {"GIF", "0", "8", "0", "前3秒", "0", "5", kInvalid},
      {"GIF", "480", "8", "0", "前3秒", "0", "5", "颜色数必须大于0"},
      {"MP4短循环", "480", "8", "0", "前3秒", "0", "5", ""},
      {"GIF", "480", "8", "96", "自定义时间段", "x", "5", "开始时间不是数字：x"},
      {"GIF", "480", "8", "96", "自定义时间段", "0", "5s", "持续时长不是数字：5s"},
      {"GIF", "480", "8", "96", "自定义时间段", "-1", "0", "开始时间不能小于0"},
      {"GIF", "480", "8", "96", "自定义时间段", "0", "0", "持续时长必须大于0"},
      {"GIF", "480", "8", "96", "自定义时间段", "0", "-2", "持续时长必须大于0"},
      {"GIF", "480", "8", "96", "自定义时间段", "-inf", "5", "开始时间不能小于0"},
      {"GIF", "480", "8", "96", "自定义时间段", "inf", "5", kInvalid},
      {"GIF", "480", "8", "96", "自定义时间段", "nan", "5", kInvalid},
      {"GIF", "480", "8", "96", "自定义时间段", "0", "infinity", kInvalid},
      {"GIF", "480", "8", "96", "自定义时间段", "0", "nan", kInvalid},
      {"GIF", "480", "8", "96", "自定义时间段", "0", "1e999", kInvalid},
      {"GIF", "480", "8", "96", "前3秒", "nan", "nan", ""},
  };
  for (const auto& r : rows) {
    RunParamTexts t{r.mode, r.width, r.fps, r.colors, r.range, r.start, r.duration};
    // Joins every field with '|' so a failing row can be told apart in the output.
    std::string row = r.mode + "|" + r.width + "|" + r.fps + "|" + r.colors + "|" + r.range +
                      "|" + r.start + "|" + r.duration;
    try {
      RunParams p = read_run_params(t);
      // Reaching here means the row was accepted, so its expected refusal must be empty.
      EXPECT_EQ(r.refusal, "") << row;
      EXPECT_EQ(p.output_mode, r.mode);
    } catch (const ParamError& e) {
      EXPECT_EQ(e.what(), r.refusal) << row;
    }
  }
  // Blanks around fields are trimmed, and a custom range carries its start and duration into the
  // result.
  RunParams p = read_run_params({"GIF", " 640 ", "10", "128", "自定义时间段", " 0 ", " 2.5 "});
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.fps, 10);
  EXPECT_EQ(p.gif_colors, 128);
  EXPECT_EQ(p.start_at, 0.0);
  EXPECT_EQ(p.duration_limit, 2.5);
}

TEST(RunParams, NoVideoMessageListsEightByFileName) {
  // With nothing skipped, the message is the heading alone.
  EXPECT_EQ(no_video_message({}), "未找到可处理的视频文件。");
  std::vector<std::pair<std::string, std::string>> skipped;
  // Twelve skipped files in twelve folders; the expected text lists only the first eight. Each is
  // shown by file name alone as "- name：reason", after a blank line, with lines joined by
  // newlines.
  for (int i = 1; i <= 12; ++i)
    skipped.push_back({"/in/dir " + std::to_string(i) + "/f" + std::to_string(i) + ".txt", "不支持的格式"});
  std::string want = "未找到可处理的视频文件。\n\n";
  for (int i = 1; i <= 8; ++i)
    want += (i > 1 ? "\n" : "") + std::string("- f") + std::to_string(i) + ".txt：不支持的格式";
  EXPECT_EQ(no_video_message(skipped), want);

  // One line per item, whatever the file name holds.
  EXPECT_EQ(no_video_message({{"/in/a\nb\r.txt", "不支持的格式"}, {"/in/c\td", "x"}}),
            "未找到可处理的视频文件。\n\n- a\\nb\\r.txt：不支持的格式\n- c\\td：x");
}

}  // namespace
}  // namespace lumivex
