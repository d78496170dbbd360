// The terminal program end to end with the real FFmpeg on tiny generated videos: every form
// with one and with three jobs giving the same files, JSON Lines, exit codes, hostile names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

#include "cli/cli_process.h"
#include "convert/media.h"
#include "convert/naming.h"
#include "platform/fs_path.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::run_cli;
using testing::TempDir;
using testing::files_below;

// Makes a tiny video at `path`, its folder first.
void video_at(const std::string& path) {
  // Creates the parent folder first so that make_video writes into an existing folder. Going
  // through fs_path keeps UTF-8 parts such as "长 name [1]" intact.
  std::filesystem::create_directories(platform::fs_path(path).parent_path());
  // Each source is a one-second 160x120 clip. The expected names below come from the options
  // passed to the program, not from the source.
  testing::make_video(path, "160x120", 1.0, false);
}

// Splits standard output on newlines and parses each line as its own JSON value. A blank or
// non-JSON line makes json::parse throw, which fails the calling test.
std::vector<json> json_lines(const std::string& text) {
  std::vector<json> events;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) events.push_back(json::parse(line));
  return events;
}

// Lists one "name (size)" line per file, in the map's key order. For example, a 10-byte "a.gif"
// gives "a.gif (10)\n". Used where bytes may differ but names and sizes must not, and to make
// failure messages readable.
std::string outputs(const std::map<std::string, std::string>& files) {
  std::string names;
  for (const auto& [name, bytes] : files) names += name + " (" + std::to_string(bytes.size()) + ")\n";
  return names;
}

TEST(CliRun, EachFormWithOneAndThreeJobsGivesTheSameFiles) {
  TempDir tmp;
  // Two sources share a stem: which gets the numbered name must not depend on the jobs.
  for (const char* rel : {"a/clip.mp4", "b/clip.mp4", "c/长 name [1].mov"})
    video_at(tmp.path() + "/in/" + rel);
  // expected holds paths relative to the output folder. The live form writes a folder of three
  // files for each source, so its entries include a subfolder part.
  struct Form {
    std::string name;
    std::vector<std::string> expected;
  };
  const std::vector<Form> forms = {
      {"gif", {"clip_w160_fps6_c32_d2_gif.gif", "clip_w160_fps6_c32_d2_gif_001.gif",
               "长 name [1]_w160_fps6_c32_d2_gif.gif"}},
      {"webp", {"clip_w160_fps6_d2_webp.webp", "clip_w160_fps6_d2_webp_001.webp",
                "长 name [1]_w160_fps6_d2_webp.webp"}},
      {"mp4", {"clip_w160_fps6_d2_mp4.mp4", "clip_w160_fps6_d2_mp4_001.mp4",
               "长 name [1]_w160_fps6_d2_mp4.mp4"}},
      {"webm", {"clip_w160_fps6_d2_webm.webm", "clip_w160_fps6_d2_webm_001.webm",
                "长 name [1]_w160_fps6_d2_webm.webm"}},
      {"live", {"clip_w160_fps6_d2_live/发布建议.txt", "clip_w160_fps6_d2_live/动态视频.mov",
                "clip_w160_fps6_d2_live/封面.jpg", "clip_w160_fps6_d2_live_001/发布建议.txt",
                "clip_w160_fps6_d2_live_001/动态视频.mov", "clip_w160_fps6_d2_live_001/封面.jpg",
                "长 name [1]_w160_fps6_d2_live/发布建议.txt",
                "长 name [1]_w160_fps6_d2_live/动态视频.mov",
                "长 name [1]_w160_fps6_d2_live/封面.jpg"}},
  };
  // Each form runs twice into its own folder named after the form and job count, such as "gif1"
  // and "gif3", so that the two runs never share output.
  for (const Form& form : forms) {
    std::map<int, std::map<std::string, std::string>> results;
    for (int jobs : {1, 3}) {
      std::string out = tmp.path() + "/" + form.name + std::to_string(jobs);
      auto r = run_cli({"-f", form.name, "-p", "tiny", "-w", "160", "-j", std::to_string(jobs),
                        "-o", out, tmp.path() + "/in"});
      // An ASSERT here stops the whole test at the first form that exits nonzero. Later forms are
      // not run after a failure.
      ASSERT_EQ(r.exit_code, 0) << form.name << " -j " << jobs << ": " << r.std_out << r.std_err;
      // The map's keys are paths below out, and its values are file contents, so both names and
      // bytes can be compared later.
      results[jobs] = files_below(out);
    }
    std::vector<std::string> names;
    // Names come out of the map in byte-wise key order. This is why expected is sorted before the
    // list comparison.
    for (const auto& [name, bytes] : results[1]) {
      names.push_back(name);
      EXPECT_FALSE(bytes.empty()) << name;
    }
    std::vector<std::string> expected = form.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected) << form.name;
    // WebM files carry a random segment id of the muxer's own: the same picture and size,
    // never the same bytes twice.
    if (form.name == "webm") {
      // For WebM only the listing of names and sizes from outputs() is compared.
      EXPECT_EQ(outputs(results[1]), outputs(results[3]));
    } else {
      // Map equality compares every key and every content string, so both runs must produce
      // byte-identical files.
      EXPECT_TRUE(results[1] == results[3]) << form.name << "\n-j 1:\n" << outputs(results[1])
                                            << "-j 3:\n" << outputs(results[3]);
    }
  }
}

TEST(CliRun, JsonLinesTellEveryVideoAndTheSummary) {
  TempDir tmp;
  video_at(tmp.path() + "/in/good.mp4");
  // broken.mp4 has a video extension but holds text. It is counted in total and fails during
  // conversion. notes.txt is turned away by its extension, appears only in the start event's
  // skipped list and is not counted, so total is 2.
  tmp.write("in/broken.mp4", "not a video");
  tmp.write("in/notes.txt", "x");
  std::string out = tmp.path() + "/out";
  // With two jobs, done and failed events can arrive in either order. They are therefore looked up
  // by input below rather than by position.
  auto r = run_cli({"--json", "-f", "gif", "-j", "2", "-o", out, tmp.path() + "/in/good.mp4",
                    tmp.path() + "/in/broken.mp4", tmp.path() + "/in/notes.txt"});
  // One failed video out of two makes the run exit with 1.
  EXPECT_EQ(r.exit_code, 1) << r.std_err;
  std::vector<json> events = json_lines(r.std_out);
  // At least four events are needed: start, one event for each of the two videos, and the summary.
  ASSERT_GE(events.size(), 4u) << r.std_out;
  EXPECT_EQ(events.front()["event"], "start");
  EXPECT_EQ(events.front()["total"], 2);
  EXPECT_EQ(events.front()["format"], "GIF");
  EXPECT_EQ(events.front()["output_dir"], out);
  EXPECT_EQ(events.front()["skipped"],
            json::parse(R"([{"input":")" + tmp.path() + R"(/in/notes.txt","reason":"不是支持的视频格式"}])"));
  std::map<std::string, json> by_input;
  for (const json& e : events)
    if (e["event"] == "done" || e["event"] == "failed") by_input[e["input"]] = e;
  // at() throws if no done or failed event named this input, which fails the test.
  const json& done = by_input.at(tmp.path() + "/in/good.mp4");
  EXPECT_EQ(done["event"], "done");
  // index is the input's position among the accepted videos (good 0, broken 1), whatever order
  // they finished in.
  EXPECT_EQ(done["index"], 0);
  EXPECT_EQ(done["output"], out + "/good_w480_fps8_c96_d3_gif.gif");
  // bytes must match the real size of the written file.
  EXPECT_EQ(done["bytes"], fs::file_size(platform::fs_path(done["output"].get<std::string>())));
  EXPECT_TRUE(done["error"].is_null());
  const json& failed = by_input.at(tmp.path() + "/in/broken.mp4");
  EXPECT_EQ(failed["event"], "failed");
  EXPECT_EQ(failed["index"], 1);
  EXPECT_TRUE(failed["output"].is_null());
  EXPECT_EQ(failed["bytes"], 0);
  EXPECT_FALSE(failed["error"].get<std::string>().empty());
  // The summary must be the last event. nlohmann object equality ignores key order, so only the
  // values must match.
  EXPECT_EQ(events.back(), json::parse(R"({"event":"summary","total":2,"processed":2,"succeeded":1,
                                           "failed":1,"interrupted":false,"exit_code":1})"));
  // The failed video leaves nothing behind in the output folder.
  EXPECT_EQ(testing::folder_entries(out), std::vector<std::string>{"good_w480_fps8_c96_d3_gif.gif"});
}

TEST(CliRun, ExitCodesAndTheirMessages) {
  TempDir tmp;
  testing::make_video(tmp.path() + "/good.mp4", "160x120", 1.0, false);
  tmp.write("bad.mp4", "garbage");
  tmp.write("notes.txt", "x");
  const std::string out = tmp.path() + "/out";
  struct Row {
    std::vector<std::string> args;
    int code;
    std::string err;  // the start of standard error; "" for none
  };
  // Per the rows, the codes are: 0 for success, 1 for a failed video, for no usable input or for
  // an output folder that cannot be made, 2 for usage errors, and 3 when the given ffmpeg is
  // missing.
  const std::vector<Row> rows = {
      {{"-q", "-f", "webp", "-o", out, tmp.path() + "/good.mp4"}, 0, ""},
      {{"-q", "-f", "webp", "-o", out, tmp.path() + "/bad.mp4"}, 1, ""},
      {{"-o", out, tmp.path() + "/notes.txt"}, 1,
       "lumivex-cli: 未找到可处理的视频文件。\n\n- notes.txt：不是支持的视频格式\n"},
      {{"-o", out, tmp.path() + "/nothing here"}, 1, "lumivex-cli: 未找到可处理的视频文件。\n"},
      {{}, 2, "用法: lumivex-cli [选项] 输入...\n用 lumivex-cli --help 查看用法。\n"},
      {{"--width", "x", tmp.path() + "/good.mp4"}, 2,
       "lumivex-cli: 宽度不是整数：x\n用 lumivex-cli --help 查看用法。\n"},
      {{"--max-size", "-3M", tmp.path() + "/good.mp4"}, 2,
       "lumivex-cli: 目标体积不是有效的大小：-3M（例如 5M、500K 或 1048576）\n"
       "用 lumivex-cli --help 查看用法。\n"},
      {{"--settings", tmp.path() + "/none.json", tmp.path() + "/good.mp4"}, 2,
       "lumivex-cli: 无法读取设置文件：" + tmp.path() + "/none.json\n用 lumivex-cli --help 查看用法。\n"},
      {{"--ffmpeg", tmp.path() + "/no/ffmpeg", tmp.path() + "/good.mp4"}, 3,
       "lumivex-cli: 未找到 ffmpeg：" + tmp.path() + "/no/ffmpeg\n"},
      {{"-o", tmp.path() + "/notes.txt/x", tmp.path() + "/good.mp4"}, 1, "lumivex-cli: 无法创建输出目录："},
  };
  for (const Row& row : rows) {
    auto r = run_cli(row.args);
    std::string line;
    // Wrapping each argument in brackets, as in "[-o][/tmp/x]", makes empty or blank-containing
    // arguments visible in failure messages.
    for (const auto& a : row.args) line += "[" + a + "]";
    EXPECT_EQ(r.exit_code, row.code) << line << "\n" << r.std_err;
    EXPECT_EQ(r.std_err.substr(0, row.err.size()), row.err) << line;
    if (row.err.empty()) EXPECT_EQ(r.std_err, "") << line;
  }
}

// A size budget: the fit steps down to a rung that fits, names the file after the settings
// it used and tells them; a budget nothing reaches fails and leaves no file.
TEST(CliRun, MaxSizeFitsTheVideoUnderTheBudgetOrFails) {
  TempDir tmp;
  const std::string src = tmp.path() + "/in/clip.mp4";
  std::filesystem::create_directories(platform::fs_path(tmp.path() + "/in"));
  // A larger, two-second source than in the other tests.
  testing::make_video(src, "320x240", 2.0, false);
  const std::vector<std::string> choices = {"-f", "gif", "-w", "320", "--fps", "10",
                                            "--colors", "96", "--range", "2s"};
  // The lambda takes args by value and puts the shared choices in front of them, so each call
  // below lists only what differs.
  auto with = [&](std::vector<std::string> args) {
    args.insert(args.begin(), choices.begin(), choices.end());
    return run_cli(args);
  };
  // The size with the choices themselves, then a budget well under it.
  auto plain = with({"-q", "-o", tmp.path() + "/plain", src});
  ASSERT_EQ(plain.exit_code, 0) << plain.std_err;
  const std::uintmax_t full =
      fs::file_size(platform::fs_path(tmp.path() + "/plain/clip_w320_fps10_c96_d2_gif.gif"));
  // Integer arithmetic gives 60% of the unconstrained size. For example, full 50000 gives budget
  // 30000.
  const std::uintmax_t budget = full * 6 / 10;

  const std::string out = tmp.path() + "/fit";
  auto r = with({"--json", "--max-size", std::to_string(budget), "-o", out, src});
  ASSERT_EQ(r.exit_code, 0) << r.std_err << r.std_out;
  std::vector<json> events = json_lines(r.std_out);
  // With fewer than three events, compares null against the budget instead of reading front(). The
  // assertion then fails and prints the output.
  ASSERT_EQ(events.size() >= 3 ? events.front()["max_bytes"] : json(), json(budget)) << r.std_out;
  // With one video, the summary is last and the video's own event comes just before it.
  const json& done = events[events.size() - 2];
  ASSERT_EQ(done["event"], "done") << r.std_out;
  const json& fit = done["fit"];
  EXPECT_EQ(fit["budget"], budget);
  // A GIF's fit reports no crf.
  EXPECT_TRUE(fit["crf"].is_null());
  const int width = fit["width"], fps = fit["fps"], colors = fit["colors"];
  EXPECT_TRUE(width <= 320 && fps <= 10 && colors <= 96) << fit.dump();
  // At least one of width, fps or colors must be below the requested values.
  EXPECT_NE(std::tuple(width, fps, colors), std::tuple(320, 10, 96)) << "a lower rung was needed";
  // The expected file name is built from the settings the fit reported. This checks that the name
  // follows the chosen rung, not the requested one.
  const std::string name = "clip_w" + std::to_string(width) + "_fps" + std::to_string(fps) + "_c" +
                           std::to_string(colors) + "_d2_gif.gif";
  EXPECT_EQ(done["output"], out + "/" + name);
  EXPECT_EQ(testing::folder_entries(out), std::vector<std::string>{name});
  const std::uintmax_t bytes = fs::file_size(platform::fs_path(out + "/" + name));
  EXPECT_EQ(done["bytes"], bytes);
  // The fit's reported size, the done event's size and the file on disk must all agree, and that
  // size must be within the budget.
  EXPECT_EQ(fit["bytes"], bytes);
  EXPECT_LE(bytes, budget);

  // 100 bytes: no rung gets there.
  const std::string none = tmp.path() + "/none";
  // A 100-byte budget is far below anything a rung produces, so the fit must fail.
  auto missed = with({"--json", "--max-size", "100", "-o", none, src});
  EXPECT_EQ(missed.exit_code, 1) << missed.std_err;
  events = json_lines(missed.std_out);
  ASSERT_GE(events.size(), 3u) << missed.std_out;
  const json& failed = events[events.size() - 2];
  EXPECT_EQ(failed["event"], "failed");
  EXPECT_TRUE(failed["output"].is_null());
  // rfind(prefix, 0) == 0 checks that the error starts with this text.
  EXPECT_EQ(failed["error"].get<std::string>().rfind("无法压到目标体积", 0), 0u) << failed.dump();
  // The failed fit still reports a size, and that size is above the budget.
  EXPECT_GT(failed["fit"]["bytes"].get<std::uintmax_t>(), 100u);
  EXPECT_EQ(testing::folder_entries(none), std::vector<std::string>{});

  // A person reads the settings chosen on the video's line.
  auto lines = with({"--max-size", std::to_string(budget), "-o", tmp.path() + "/lines", src});
  EXPECT_EQ(lines.exit_code, 0) << lines.std_err;
  // Without --json, the chosen width, frame rate and colors must appear on the video's plain line
  // in this form.
  EXPECT_NE(lines.std_out.find("宽度 " + std::to_string(width) + "，帧率 " + std::to_string(fps) +
                               "，颜色 " + std::to_string(colors) + ")"),
            std::string::npos)
      << lines.std_out;
}

TEST(CliRun, HostileNamesAsInputsAndAsTheOutputFolder) {
  TempDir tmp;
  // The stems hold blanks, brackets, braces, $, ;, quotes, a leading "-", CJK and emoji. These
  // characters are special to a shell or look like options.
  const std::vector<std::string> stems = {"a b [1] {c} $d; \"e\"", "-lead", "片段 中文", "😀 emoji"};
  // The output folder also starts with "-" and holds shell characters. It is passed as one argv
  // entry, with no shell in between.
  std::vector<std::string> args{"-q", "-f", "mp4", "-p", "tiny", "-o",
                                tmp.path() + "/-出 [1] {2} $3; \"4\" 😀"};
  for (const std::string& stem : stems) {
    testing::make_video(tmp.path() + "/" + stem + ".mov", "160x120", 1.0, false);
    args.push_back(tmp.path() + "/" + stem + ".mov");
  }
  auto r = run_cli(args);
  ASSERT_EQ(r.exit_code, 0) << r.std_err;
  std::vector<std::string> expected;
  for (const std::string& stem : stems)
    expected.push_back(source_stem(stem + ".mov") + "_w256_fps6_d2_mp4.mp4");
  // Sorted so that it can be compared with the folder listing as an ordered list.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(testing::folder_entries(tmp.path() + "/-出 [1] {2} $3; \"4\" 😀"), expected);
}

}  // namespace
}  // namespace lumivex
