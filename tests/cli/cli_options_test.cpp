// Reading the terminal program's line: options into the request, errors in the user's words,
// and the request into the window's choices.
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include "cli/cli_choices.h"

namespace lumivex::cli {
namespace {

// Passed to parse_command_line so that -V can be checked to print exactly this text.
const std::string kVersion = "lumivex-cli 0.0\n";

// The usage error as written to standard error: program name, the message, then a line pointing to
// --help.
std::string hint_after(const std::string& message) {
  return "lumivex-cli: " + message + "\n用 lumivex-cli --help 查看用法。\n";
}

// Values stay text here, even numbers and sizes such as "1.5mb"; parsing takes them as given, and
// resolve_choices checks them.
TEST(CliOptions, ArgumentLinesBecomeRequests) {
  struct Row {
    std::vector<std::string> args;
    CliRequest expected;
  };
  // "-j2" joins value to option, "=" joins a long one, a repeated option keeps its last value,
  // "--" makes every later argument an input even if it looks like an option, and no arguments at
  // all still give a request.
  const std::vector<Row> rows = {
      {{"a.mp4"}, {.inputs = {"a.mp4"}}},
      {{"-f", "gif", "-p", "small", "-w", "300", "--fps", "12", "--colors", "64", "x"},
       {.format = "gif", .preset = "small", .width = "300", .fps = "12", .colors = "64",
        .inputs = {"x"}}},
      {{"--format=抖音实况素材", "--range", "all", "d/"},
       {.format = "抖音实况素材", .range = "all", .inputs = {"d/"}}},
      {{"--start", "1.5", "--duration", "2", "--no-tags", "v"},
       {.start = "1.5", .duration = "2", .no_tags = true, .inputs = {"v"}}},
      {{"-o", "out dir", "--ffmpeg", "/opt/ff", "--settings", "s.json", "-j", "3", "v"},
       {.output = "out dir", .ffmpeg = "/opt/ff", .settings_file = "s.json", .jobs = "3",
        .inputs = {"v"}}},
      {{"--json", "-q", "-0", "-"}, {.json = true, .quiet = true, .nul_separated = true, .inputs = {"-"}}},
      {{"-j2", "--width", "200", "--width", "320", "v"},  // the last one counts
       {.width = "320", .jobs = "2", .inputs = {"v"}}},
      {{"--", "-leading.mp4", "--json"}, {.inputs = {"-leading.mp4", "--json"}}},
      {{"--max-size", "5M", "v"}, {.max_size = "5M", .inputs = {"v"}}},
      {{"--max-size=1.5mb", "-j", "2", "v"}, {.jobs = "2", .max_size = "1.5mb", .inputs = {"v"}}},
      {{"a b [1] {c} $d; \"e\".mp4", "片段 😀.mov"},
       {.inputs = {"a b [1] {c} $d; \"e\".mp4", "片段 😀.mov"}}},
      {{}, {}},
  };
  for (const Row& row : rows) {
    std::string line;
    // Brackets around each argument show where one ends in a failure message, since arguments may
    // hold spaces.
    for (const auto& a : row.args) line += "[" + a + "]";
    ParsedLine parsed = parse_command_line(row.args, kVersion);
    ASSERT_TRUE(parsed.request) << line << ": " << parsed.err_text;
    EXPECT_EQ(*parsed.request, row.expected) << line;
    EXPECT_EQ(parsed.err_text, "") << line;
  }
}

TEST(CliOptions, BadLinesEndWithTheMessageAndTheHint) {
  struct Row {
    std::vector<std::string> args;
    std::string message;
  };
  // A leading "-" without "--" before it reads as an option; an option last on the line lacks its
  // value and is named by its long form, so -o is reported as --output; nothing goes to standard
  // output.
  const std::vector<Row> rows = {
      {{"--bogus", "a.mp4"}, "无法识别的选项：--bogus"},
      {{"-leading.mp4"}, "无法识别的选项：-leading.mp4"},
      {{"a.mp4", "--width"}, "选项 --width 缺少取值"},
      {{"a.mp4", "-o"}, "选项 --output 缺少取值"},  // named by its long name
      {{"a.mp4", "--max-size"}, "选项 --max-size 缺少取值"},
  };
  for (const Row& row : rows) {
    ParsedLine parsed = parse_command_line(row.args, kVersion);
    EXPECT_FALSE(parsed.request) << row.message;
    EXPECT_EQ(parsed.exit_code, kExitUsage) << row.message;
    EXPECT_EQ(parsed.err_text, hint_after(row.message));
    EXPECT_EQ(parsed.out_text, "");
  }
}

TEST(CliOptions, HelpAndVersionGoToStandardOutput) {
  // Help is answered even with an unknown option after it, with the success code and the text on
  // standard output.
  for (const char* flag : {"-h", "--help"}) {
    ParsedLine parsed = parse_command_line({flag, "--bogus"}, kVersion);
    EXPECT_FALSE(parsed.request);
    EXPECT_EQ(parsed.exit_code, kExitOk);
    EXPECT_EQ(parsed.out_text, help_text());
  }
  // -V needs no input and ends with the success code.
  ParsedLine version = parse_command_line({"-V"}, kVersion);
  EXPECT_EQ(version.out_text, kVersion);
  EXPECT_EQ(version.exit_code, kExitOk);
  // The help names every option the line takes.
  for (const char* option : {"--format", "--preset", "--width", "--fps", "--colors", "--range",
                             "--start", "--duration", "--no-tags", "--output", "--ffmpeg",
                             "--settings", "--jobs", "--null", "--json", "--quiet", "--help",
                             "--version", "--max-size"})
    EXPECT_NE(help_text().find(option), std::string::npos) << option;
  // The size units are stated.
  EXPECT_NE(help_text().find("K = 1024 字节，M = 1048576 字节"), std::string::npos);
}

// The choices a line makes, the way the window makes them.
TEST(CliChoices, LinesGiveTheWindowsChoices) {
  struct Row {
    CliRequest request;
    std::string mode, preset;
    int width, fps, colors;
    std::optional<double> start, duration;
    bool tags;
    int jobs;
  };
  // Names match regardless of case and through aliases, so "GIF", "Live" and "TINY" are taken;
  // "all" leaves both start and duration unset; a start alone gives a 5-second duration; jobs are
  // trimmed of spaces, and 4, from resolve_choices' last argument, applies when the line gives
  // none.
  const std::vector<Row> rows = {
      // A first start of the window.
      {{}, "抖音实况素材", "标准", 480, 8, 96, 0.0, 3.0, true, 4},
      {{.format = "gif"}, "GIF", "标准", 480, 8, 96, 0.0, 3.0, true, 4},
      {{.format = "GIF", .preset = "hd"}, "GIF", "高清", 640, 10, 128, 0.0, 5.0, true, 4},
      {{.format = "WebP动图", .preset = "极省体积"}, "WebP动图", "极省体积", 256, 6, 32, 0.0, 2.0, true, 4},
      {{.format = "Live", .preset = "TINY"}, "抖音实况素材", "极省体积", 256, 6, 32, 0.0, 2.0, true, 4},
      // Numbers on the line win over the preset's.
      {{.format = "mp4", .preset = "small", .width = "1080", .fps = "15", .colors = "32"},
       "MP4短循环", "小体积", 1080, 15, 32, 0.0, 3.0, true, 4},
      {{.format = "webm", .range = "all"}, "WebM短循环", "标准", 480, 8, 96, std::nullopt, std::nullopt, true, 4},
      {{.range = "10s"}, "抖音实况素材", "标准", 480, 8, 96, 0.0, 10.0, true, 4},
      {{.range = "前2秒"}, "抖音实况素材", "标准", 480, 8, 96, 0.0, 2.0, true, 4},
      {{.start = "1.5", .duration = "2"}, "抖音实况素材", "标准", 480, 8, 96, 1.5, 2.0, true, 4},
      {{.start = "2"}, "抖音实况素材", "标准", 480, 8, 96, 2.0, 5.0, true, 4},
      {{.no_tags = true, .jobs = " 3 "}, "抖音实况素材", "标准", 480, 8, 96, 0.0, 3.0, false, 3},
  };
  for (const Row& row : rows) {
    // The empty SettingsValues stands for a first start of the window, so the presets' defaults
    // apply.
    CliChoices c = resolve_choices(row.request, SettingsValues{}, 4);
    SCOPED_TRACE(row.mode + " " + row.preset + " " + std::to_string(row.width));
    EXPECT_EQ(c.run.output_mode, row.mode);
    EXPECT_EQ(c.values.compression_mode, row.preset);
    EXPECT_EQ(c.run.width, row.width);
    EXPECT_EQ(c.run.fps, row.fps);
    EXPECT_EQ(c.run.gif_colors, row.colors);
    EXPECT_EQ(c.run.start_at, row.start);
    EXPECT_EQ(c.run.duration_limit, row.duration);
    EXPECT_EQ(c.values.include_params_in_name, row.tags);
    EXPECT_EQ(c.jobs, row.jobs);
  }
}

// A budget on the line: K and M count in 1024s, a plain number in bytes.
TEST(CliChoices, MaxSizeGivesTheBudgetInBytes) {
  struct Row {
    std::optional<std::string> text;
    std::optional<std::uintmax_t> bytes;
  };
  // K counts 1024 bytes and M 1048576, in either case and with an optional B; spaces around are
  // dropped, and 1.5m is 1.5 × 1048576 = 1572864. No text means no budget.
  const std::vector<Row> rows = {
      {std::nullopt, std::nullopt},
      {"5M", 5 * 1048576},
      {"500K", 500 * 1024},
      {"1.5m", 1572864},
      {" 2MB ", 2 * 1048576},
      {"1048576", 1048576},
      {"100", 100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text.value_or("(none)"));
    EXPECT_EQ(resolve_choices({.max_size = row.text}, SettingsValues{}, 2).max_bytes, row.bytes);
  }
}

TEST(CliChoices, ASettingsFileGivesTheChoicesAndTheLineWins) {
  SettingsValues saved;
  saved.output_mode = "GIF";
  saved.compression_mode = "自定义";
  saved.gif_width = "320";
  saved.gif_fps = "12";
  saved.gif_colors = "64";
  saved.gif_duration_mode = "自定义时间段";
  saved.custom_start = "1";
  saved.custom_duration = "4";
  saved.include_params_in_name = false;
  // The file's custom values are used as they are when the line sets nothing.
  CliChoices c = resolve_choices({}, saved, 2);
  EXPECT_EQ(c.run.output_mode, "GIF");
  EXPECT_EQ(c.run.width, 320);
  EXPECT_EQ(c.run.fps, 12);
  EXPECT_EQ(c.run.gif_colors, 64);
  EXPECT_EQ(c.run.start_at, 1.0);
  EXPECT_EQ(c.run.duration_limit, 4.0);
  EXPECT_FALSE(c.values.include_params_in_name);

  // Line values replace the file's one by one: width 256 and a 2-second range, over 320 and 4.
  CliChoices line = resolve_choices({.width = "256", .range = "2s"}, saved, 2);
  EXPECT_EQ(line.run.width, 256);
  EXPECT_EQ(line.run.duration_limit, 2.0);
  // A preset from the file applies as at the window's start, over a custom range too.
  saved.compression_mode = "高清";
  // A saved preset's values replace the file's custom width and time: 高清 gives 640 and 5 seconds,
  // as "hd" does on the line.
  CliChoices preset = resolve_choices({}, saved, 2);
  EXPECT_EQ(preset.run.width, 640);
  EXPECT_EQ(preset.run.duration_limit, 5.0);
}

TEST(CliChoices, BadValuesGiveTheWindowsMessages) {
  struct Row {
    CliRequest request;
    std::string message;
  };
  // A value that parses but is out of range, such as width 0 or start "inf", gives the window's
  // general message rather than one naming the value; a size without a unit must be whole bytes,
  // and an empty size is an error where a missing one is no budget.
  const std::vector<Row> rows = {
      {{.format = "png"}, "无法识别的输出格式：png（可选：live、gif、webp、mp4、webm）"},
      {{.preset = "huge"}, "无法识别的压缩档位：huge（可选：custom、hd、standard、small、tiny）"},
      {{.range = "7s"}, "无法识别的导出范围：7s（可选：2s、3s、5s、10s、all）"},
      {{.range = "2s", .start = "1"}, "--range 不能与 --start、--duration 同时使用"},
      {{.width = "abc"}, "宽度不是整数：abc"},
      {{.fps = "1.5"}, "帧率不是整数：1.5"},
      {{.width = "0"}, "参数填写无效，请检查宽度、帧率、颜色数和时间设置。"},
      {{.format = "gif", .colors = "0"}, "颜色数必须大于0"},
      {{.start = "-1"}, "开始时间不能小于0"},
      {{.duration = "0"}, "持续时长必须大于0"},
      {{.duration = "x"}, "持续时长不是数字：x"},
      {{.start = "inf"}, "参数填写无效，请检查宽度、帧率、颜色数和时间设置。"},
      {{.jobs = "0"}, "任务数必须大于0：0"},
      {{.jobs = "two"}, "任务数不是整数：two"},
      {{.max_size = "5G"}, "目标体积不是有效的大小：5G（例如 5M、500K 或 1048576）"},
      {{.max_size = "0"}, "目标体积必须大于 0：0"},
      {{.max_size = "1.5"}, "目标体积的字节数必须是整数：1.5"},
      {{.max_size = ""}, "目标体积不能为空"},
  };
  for (const Row& row : rows) {
    // resolve_choices throws on a bad value, with the message as what(); returning means it
    // accepted.
    try {
      resolve_choices(row.request, SettingsValues{}, 2);
      ADD_FAILURE() << "accepted, expected: " << row.message;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), row.message);
    }
  }
}

}  // namespace
}  // namespace lumivex::cli
