// lumivex-cli.exe on Windows (under wine in the tests): a CJK-named input and an output
// folder with blanks, brackets and emoji, with the stand-in for ffmpeg.exe, in JSON Lines
// and in plain lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli_process.h"
#include "platform/executable.h"
#include "platform/fs_path.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(CliWindows, CjkNamesThroughTheCommandLineAndJsonLines) {
  testing::TempDir dir;
  std::string ffmpeg = dir.file("ffmpeg.exe");
  fs::copy_file(platform::fs_path(*platform::executable_path()).parent_path() / "stand_in_ffmpeg.exe",
                platform::fs_path(ffmpeg));
  std::string video = dir.write("视频 [1]\\片段 😀 a;$b.mp4", "v");
  std::string out = dir.file("输出 {2} 😀");

  auto r = testing::run_cli({"--json", "-f", "mp4", "--ffmpeg", ffmpeg, "-o", out, video});
  ASSERT_EQ(r.exit_code, 0) << r.std_out << r.std_err;
  std::vector<json> events;
  std::istringstream lines(r.std_out);
  // Progress events come or not depending on how long the stand-in takes; the rest is fixed.
  for (std::string line; std::getline(lines, line);) {
    json event = json::parse(line);
    if (event["event"] != "progress") events.push_back(std::move(event));
  }
  ASSERT_EQ(events.size(), 3u) << r.std_out;
  EXPECT_EQ(events[0]["event"], "start");
  EXPECT_EQ(events[0]["output_dir"], out);
  EXPECT_EQ(events[1]["event"], "done");
  EXPECT_EQ(events[1]["input"], video);
  const std::string result = out + "\\片段 😀 a;$b_w480_fps8_d3_mp4.mp4";
  EXPECT_EQ(events[1]["output"], result);
  EXPECT_EQ(events[1]["bytes"], fs::file_size(platform::fs_path(result)));
  EXPECT_EQ(testing::read_file(result), "stand-in output\n");
  EXPECT_EQ(events[2]["event"], "summary");
  EXPECT_EQ(events[2]["exit_code"], 0);

  // Plain lines in a pipe are UTF-8 bytes.
  auto plain = testing::run_cli({"-f", "mp4", "--ffmpeg", ffmpeg, "-o", out, video});
  ASSERT_EQ(plain.exit_code, 0) << plain.std_err;
  EXPECT_NE(plain.std_out.find("[成功] " + video + " -> " + out + "\\片段 😀 a;$b_w480_fps8_d3_mp4_001.mp4"),
            std::string::npos)
      << plain.std_out;
  EXPECT_NE(plain.std_out.find("处理完成：共 1 个，成功 1，失败 0"), std::string::npos);
}

}  // namespace
}  // namespace lumivex
