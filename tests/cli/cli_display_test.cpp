// What the terminal program shows of a run, from synthetic progress: the live block redrawn
// in place, plain lines, the JSON events with every documented member, the input lists.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli_reporter.h"
#include "cli/input_list.h"
#include "cli/json_events.h"
#include "cli/progress_view.h"

namespace lumivex::cli {
namespace {

using nlohmann::json;
using platform::StdStream;

// Shared progress: 3 of 8 done, 45.5 percent, 42.4 seconds left; one running video has a fraction
// of 0.372, the other none and a line break in its name.
RunProgress two_running() {
  return {.percent = 45.5,
          .seconds_left = 42.4,
          .elapsed_seconds = 30,
          .done = 3,
          .total = 8,
          .running = {{.index = 3, .input = "/v/片段 一.mp4", .fraction = 0.372, .elapsed_seconds = 5},
                      {.index = 4, .input = "/v/b\nc.mov", .fraction = std::nullopt, .elapsed_seconds = 61}}};
}

TEST(CliDisplay, LiveBlockShowsTheBarTheCountTheTimeLeftAndEachRunningVideo) {
  // Width 0 means no cut. The 24-cell bar fills 10 cells for 45.5 percent (10.92 rounded down),
  // the percent shows as 45, the zero-based index 3 as [4], only the file name is kept, and the
  // line break is shown as backslash-n so each row stays one line.
  EXPECT_EQ(live_lines(two_running(), 0),
            (std::vector<std::string>{"[##########..............]  45%  3/8  剩余 0:42",
                                      "  [4] 片段 一.mp4   37%  0:05",
                                      "  [5] b\\nc.mov  进行中  1:01"}));
  // With only a total, the bar is empty and the unknown time left shows as --:--.
  RunProgress start{.total = 2};
  EXPECT_EQ(live_lines(start, 0),
            (std::vector<std::string>{"[........................]   0%  0/2  剩余 --:--"}));
  // Cut to the terminal's width, wide characters counting twice.
  EXPECT_EQ(live_lines(two_running(), 12)[1], "  [4] 片段 ");
  EXPECT_EQ(live_lines(two_running(), 14)[1], "  [4] 片段 一.");
}

TEST(CliDisplay, WidthsAndClocks) {
  struct Row {
    std::string text;
    int width;
  };
  // ASCII counts 1, CJK, emoji and full-width forms 2, an escape 0, so "a😀b" is 1 + 2 + 1 = 4.
  for (const Row& row : std::vector<Row>{{"abc", 3}, {"片段", 4}, {"a😀b", 4}, {"ｘ", 2}, {"\x1b", 0}, {"", 0}})
    EXPECT_EQ(display_width(row.text), row.width) << row.text;
  // A wide character is never split: at 3, 片 takes 2 and 段 would reach 4.
  EXPECT_EQ(fit_width("片段abc", 3), "片");
  EXPECT_EQ(fit_width("片段abc", 5), "片段a");
  EXPECT_EQ(fit_width("abc", 10), "abc");
  struct Clock {
    double seconds;
    std::string text;
  };
  // Seconds are rounded, so 59.6 gives 1:00; hours appear from 3600 on; negative time and infinity
  // (1e300 squared) give 0:00.
  for (const Clock& c : std::vector<Clock>{{0, "0:00"}, {59.6, "1:00"}, {61, "1:01"}, {3599, "59:59"},
                                           {3600, "1:00:00"}, {-5, "0:00"}, {1e300 * 1e300, "0:00"}})
    EXPECT_EQ(clock_text(c.seconds), c.text) << c.seconds;
}

// One MB is 1048576 bytes, shown with two decimals; a failure puts its error where the output
// would be.
TEST(CliDisplay, FinishedLinesAndSummary) {
  EXPECT_EQ(finished_line("/v/a.mp4", {.ok = true, .output = "/o/a.gif", .bytes = 1048576}),
            "[成功] /v/a.mp4 -> /o/a.gif (1.00 MB)");
  EXPECT_EQ(finished_line("/v/b.mp4", {.ok = false, .error = "ffmpeg 执行失败"}),
            "[失败] /v/b.mp4 -> ffmpeg 执行失败");
  EXPECT_EQ(fitted_line("/v/a.mp4", {.ok = true,
                                     .chosen = SizeRung{.width = 320, .fps = 8, .crf = 26},
                                     .bytes = 1048576,
                                     .result_path = "/o/a.mp4"}),
            "[成功] /v/a.mp4 -> /o/a.mp4 (1.00 MB，宽度 320，帧率 8，CRF 26)");
  EXPECT_EQ(fitted_line("/v/b.mp4", {.ok = false, .error = "无法压到目标体积"}),
            "[失败] /v/b.mp4 -> 无法压到目标体积");
  // The failure count comes from the failed list, and each failure gets its own line after the
  // totals.
  BatchSummary s{.total = 3, .processed = 3, .success_count = 2, .failed = {{"/v/b.mp4", "坏"}}};
  EXPECT_EQ(summary_lines(s, false),
            (std::vector<std::string>{"处理完成：共 3 个，成功 2，失败 1", "[失败汇总] /v/b.mp4 -> 坏"}));
  // When stopped, one line gives processed against total and the successes, without failures.
  BatchSummary stopped{.total = 5, .processed = 2, .success_count = 2};
  EXPECT_EQ(summary_lines(stopped, true), (std::vector<std::string>{"已停止：已处理 2/5，成功 2"}));
}

// Keeps every write, by stream.
struct Recorded {
  std::string out, err;
  // Writes land in this object's strings by stream; the width is fixed at columns, and the default
  // 0 means no cut.
  ConsoleOut console(int columns = 0) {
    return {.write = [this](StdStream s, std::string_view t) { (s == StdStream::out ? out : err) += t; },
            .columns = [columns] { return columns; }};
  }
};

TEST(CliDisplay, LiveBlockIsRedrawnInPlaceAndFinishedLinesStayAboveIt) {
  Recorded r;
  CliReporter reporter(Display::live, r.console(80));
  reporter.start({.total = 8, .output_dir = "/o", .skipped = {{"/v/x.txt", "不是支持的视频格式"}}});
  // The header and skipped inputs go to standard error; the live block alone goes to standard
  // output.
  EXPECT_EQ(r.err, "[开始] 共 8 个视频，输出目录：/o\n[跳过] /v/x.txt -> 不是支持的视频格式\n");
  EXPECT_EQ(r.out, "[........................]   0%  0/8  剩余 --:--\n");
  r.out.clear();
  reporter.run_progress(two_running());
  // The block on screen has one line, so the cursor goes up one line and everything below is
  // cleared before the three new lines are drawn.
  EXPECT_EQ(r.out, "\x1b[1F\x1b[J"
                   "[##########..............]  45%  3/8  剩余 0:42\n"
                   "  [4] 片段 一.mp4   37%  0:05\n"
                   "  [5] b\\nc.mov  进行中  1:01\n");
  r.out.clear();
  reporter.video_finished(3, "/v/片段 一.mp4", {.ok = true, .output = "/o/片段 一.gif", .bytes = 0});
  // Three lines are taken back; the finished line is printed first so it stays above the block,
  // which is redrawn at 4/8 and 50 percent (12 of 24 cells) without the finished video, keeping
  // the last time left.
  EXPECT_EQ(r.out, "\x1b[3F\x1b[J"
                   "[成功] /v/片段 一.mp4 -> /o/片段 一.gif (0.00 MB)\n"
                   "[############............]  50%  4/8  剩余 0:42\n"
                   "  [5] b\\nc.mov  进行中  1:01\n");
  r.out.clear();
  r.err.clear();
  reporter.notice("[停止] x");
  EXPECT_EQ(r.err, "[停止] x\n");
  reporter.summary({.total = 8, .processed = 4, .success_count = 4}, true, 130);
  // After the last clear only the stop line remains: the block is erased for good before the
  // summary.
  EXPECT_EQ(r.out.substr(r.out.rfind("\x1b[J") + 3), "已停止：已处理 4/8，成功 4\n");
}

TEST(CliDisplay, PlainLinesHaveOneLinePerFinishedVideoAndNoEscapes) {
  Recorded r;
  // Line mode draws no block, so run_progress writes nothing; log lines go to standard error,
  // finished lines and the summary to standard output.
  CliReporter reporter(Display::lines, r.console());
  reporter.start({.total = 2, .output_dir = "/o"});
  reporter.run_progress(two_running());
  reporter.log("[处理中] /v/a.mp4");
  reporter.log("[提示] 当前 ffmpeg 缺少 zscale 或 tonemap 滤镜");
  reporter.video_finished(0, "/v/a.mp4", {.ok = true, .output = "/o/a.gif", .bytes = 10});
  reporter.video_finished(1, "/v/b.mp4", {.ok = false, .error = "坏"});
  reporter.summary({.total = 2, .processed = 2, .success_count = 1, .failed = {{"/v/b.mp4", "坏"}}},
                   false, 1);
  EXPECT_EQ(r.out,
            "[成功] /v/a.mp4 -> /o/a.gif (0.00 MB)\n"
            "[失败] /v/b.mp4 -> 坏\n"
            "处理完成：共 2 个，成功 1，失败 1\n"
            "[失败汇总] /v/b.mp4 -> 坏\n");
  EXPECT_EQ(r.err, "[开始] 共 2 个视频，输出目录：/o\n[提示] 当前 ffmpeg 缺少 zscale 或 tonemap 滤镜\n");

  Recorded quiet;
  // Quiet mode writes nothing at all, not even the start header.
  CliReporter silent(Display::quiet, quiet.console());
  silent.start({.total = 1});
  silent.video_finished(0, "/v/a.mp4", {.ok = true});
  silent.summary({.total = 1, .processed = 1, .success_count = 1}, false, 0);
  EXPECT_EQ(quiet.out + quiet.err, "");
}

// The members of each event, as the README lists them.
const std::map<std::string, std::set<std::string>> kEventMembers = {
    {"start", {"event", "total", "jobs", "output_dir", "ffmpeg", "format", "preset", "width", "fps",
               "colors", "start", "duration", "tags", "max_bytes", "skipped"}},
    {"progress", {"event", "percent", "done", "total", "elapsed", "seconds_left", "running"}},
    {"done", {"event", "index", "input", "output", "bytes", "error"}},
    {"failed", {"event", "index", "input", "output", "bytes", "error"}},
    {"summary", {"event", "total", "processed", "succeeded", "failed", "interrupted", "exit_code"}},
};

// Collects member names so that objects compare by their set of names, in any order.
std::set<std::string> keys(const json& object) {
  std::set<std::string> out;
  for (auto it = object.begin(); it != object.end(); ++it) out.insert(it.key());
  return out;
}

TEST(CliDisplay, JsonEventsCarryEveryDocumentedMember) {
  Recorded r;
  // JSON mode writes one event object per line to standard output; log lines are no event and stay
  // on standard error.
  CliReporter reporter(Display::json, r.console());
  reporter.start({.total = 2, .jobs = 3, .output_dir = "/o/动图输出", .ffmpeg = "/usr/bin/ffmpeg",
                  .preset = "标准",
                  .run = {.output_mode = "GIF", .width = 480, .fps = 8, .gif_colors = 96,
                          .start_at = 0.0, .duration_limit = 3.0},
                  .skipped = {{"/v/x.txt", "不是支持的视频格式"}}});
  reporter.run_progress(two_running());
  reporter.log("[提示] 只给人看");
  reporter.video_finished(0, "/v/a \"b\".mp4", {.ok = true, .output = "/o/a.gif", .bytes = 1234});
  // A byte that is not valid UTF-8 comes out as U+FFFD, so the event still parses.
  reporter.video_finished(1, std::string("/v/\xff.mp4"), {.ok = false, .error = "坏"});
  reporter.summary({.total = 2, .processed = 2, .success_count = 1, .failed = {{"/v/b.mp4", "坏"}}},
                   false, 1);
  EXPECT_EQ(r.err, "[提示] 只给人看\n");

  std::vector<json> events;
  size_t pos = 0;
  while (pos < r.out.size()) {
    size_t end = r.out.find('\n', pos);
    events.push_back(json::parse(r.out.substr(pos, end - pos)));
    pos = end + 1;
  }
  // Five events: start, progress, two finished videos and summary; the log call adds none.
  ASSERT_EQ(events.size(), 5u);
  // Members that have no value are present as null, so every event has exactly its documented
  // names.
  for (const json& e : events) EXPECT_EQ(keys(e), kEventMembers.at(e["event"])) << e.dump();

  EXPECT_EQ(events[0]["format"], "GIF");
  EXPECT_EQ(events[0]["total"], 2);
  EXPECT_EQ(events[0]["jobs"], 3);
  EXPECT_EQ(events[0]["output_dir"], "/o/动图输出");
  EXPECT_EQ(events[0]["duration"], 3.0);
  EXPECT_EQ(events[0]["skipped"][0]["input"], "/v/x.txt");
  EXPECT_EQ(events[0]["skipped"][0]["reason"], "不是支持的视频格式");
  EXPECT_EQ(events[1]["percent"], 45.5);
  EXPECT_EQ(events[1]["seconds_left"], 42.4);
  EXPECT_EQ(events[1]["running"][0]["index"], 3);
  EXPECT_EQ(events[1]["running"][0]["input"], "/v/片段 一.mp4");
  EXPECT_EQ(events[1]["running"][0]["fraction"], 0.372);
  EXPECT_TRUE(events[1]["running"][1]["fraction"].is_null());
  EXPECT_EQ(events[1]["running"][1]["elapsed"], 61.0);
  EXPECT_EQ(events[2], json::parse(R"({"event":"done","index":0,"input":"/v/a \"b\".mp4",
                                       "output":"/o/a.gif","bytes":1234,"error":null})"));
  EXPECT_EQ(events[3], json::parse(R"({"event":"failed","index":1,"input":"/v/\ufffd.mp4",
                                       "output":null,"bytes":0,"error":"坏"})"));
  EXPECT_EQ(events[4], json::parse(R"({"event":"summary","total":2,"processed":2,"succeeded":1,
                                       "failed":1,"interrupted":false,"exit_code":1})"));
  EXPECT_TRUE(json::parse(start_event({})).at("start").is_null());
  EXPECT_TRUE(json::parse(start_event({})).at("max_bytes").is_null());
}

// With a size budget, done and failed carry "fit": the settings chosen, or the smallest
// reached; a setting the form does not have is null.
TEST(CliDisplay, FittedEventsTellTheSettingsAndTheSize) {
  // A GIF rung has colors and no CRF, so crf is null; fit repeats the bytes of the event.
  FitOutcome done{.ok = true,
                  .chosen = SizeRung{.width = 256, .fps = 8, .gif_colors = 64},
                  .bytes = 900,
                  .result_path = "/o/a.gif",
                  .whole_encodes = 2};
  EXPECT_EQ(json::parse(fitted_event(0, "/v/a.mp4", done, 1000)),
            json::parse(R"({"event":"done","index":0,"input":"/v/a.mp4","output":"/o/a.gif",
                            "bytes":900,"error":null,"fit":{"budget":1000,"width":256,"fps":8,
                            "colors":64,"crf":null,"bytes":900,"whole_encodes":2}})"));
  // A miss reports the smallest rung reached and its size, while the event has no output and 0
  // bytes.
  FitOutcome missed{.error = "无法压到目标体积",
                    .smallest = SizeRung{.width = 160, .fps = 6, .crf = 32},
                    .smallest_bytes = 5000,
                    .whole_encodes = 3};
  EXPECT_EQ(json::parse(fitted_event(1, "/v/b.mp4", missed, 1000)),
            json::parse(R"({"event":"failed","index":1,"input":"/v/b.mp4","output":null,
                            "bytes":0,"error":"无法压到目标体积","fit":{"budget":1000,"width":160,
                            "fps":6,"colors":null,"crf":32,"bytes":5000,"whole_encodes":3}})"));
  FitOutcome stopped{.error = "已停止"};
  const json none = json::parse(fitted_event(2, "/v/c.mp4", stopped, 1000))["fit"];
  EXPECT_TRUE(none["width"].is_null() && none["bytes"].is_null());
}

TEST(CliInputList, StandardInputListsSplitIntoPaths) {
  struct Row {
    std::string data;
    bool nul;
    std::vector<std::string> paths;
  };
  // Line lists drop empty lines and the carriage return before a break but keep other spaces; NUL
  // lists keep line breaks and a leading "-" in names, and two NULs give no empty path.
  const std::vector<Row> rows = {
      {"a.mp4\nb c.mov\n", false, {"a.mp4", "b c.mov"}},
      {"a.mp4\r\n\r\n  b.mov  \n", false, {"a.mp4", "  b.mov  "}},
      {"last", false, {"last"}},
      {std::string("a\nb.mp4\0-c.mov\0", 15), true, {"a\nb.mp4", "-c.mov"}},
      {std::string("x\0\0y", 4), true, {"x", "y"}},
      {"", true, {}},
  };
  for (const Row& row : rows) EXPECT_EQ(split_path_list(row.data, row.nul), row.paths) << row.data;
  int reads = 0;
  auto list = [&] {
    ++reads;
    return std::string("s1\ns2\n");
  };
  // Every "-" stands for standard input's list, read once; the second "-" adds nothing.
  EXPECT_EQ(expand_inputs({"a", "-", "b", "-"}, false, list),
            (std::vector<std::string>{"a", "s1", "s2", "b"}));
  EXPECT_EQ(reads, 1);
}

}  // namespace
}  // namespace lumivex::cli
