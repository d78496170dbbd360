// Converting on Windows with the tests' stand-in ffmpeg.exe, which writes a few bytes to the
// output it is given: results written in the private folder reach their free names in the
// output folder, taken names stay as they were, and no work folder is left behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/path_flavour.h"
#include "convert/convert_video.h"
#include "convert/hdr_tone_map.h"
#include "platform/executable.h"
#include "platform/fs_path.h"
#include "platform/wide.h"
#include "support/recording_reporter.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(platform::fs_path(dir)))
    names.push_back(platform::utf8_of(e.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ConvertVideoWindows, ResultsReachTheirFreeNamesAndTheWorkFolderGoes) {
  TempDir dir;
  std::string ffmpeg = dir.file("ffmpeg.exe");
  fs::copy_file(platform::fs_path(*platform::executable_path()).parent_path() /
                    "stand_in_ffmpeg.exe",
                platform::fs_path(ffmpeg));
  std::string out = dir.mkdir("输出 [1] 😀");
  std::string taken = dir.write("输出 [1] 😀\\片段 a.gif", "old");
  ASSERT_TRUE(SetFileAttributesW(platform::widen(taken).c_str(), FILE_ATTRIBUTE_READONLY));
  dir.mkdir("输出 [1] 😀\\片段 a_001.gif");
  dir.write("输出 [1] 😀\\片段 a_抖音实况素材", "a file where the package would go");

  SystemProcessRunner runner;
  FixedNameSource names(false, "32");
  for (const std::string mode : {"GIF", "抖音实况素材"}) {
    SCOPED_TRACE(mode);
    testing::RecordingReporter reporter;
    VideoJob job{ffmpeg, "D:\\视频\\片段 a.mp4", out, mode, 160, 8, 0.0, 3.0, 32, 0, 1};
    VideoOutcome outcome = convert_video(job, reporter, runner, names);
    EXPECT_TRUE(outcome.ok) << outcome.error;
  }
  EXPECT_EQ(read_file(join_path(out, "片段 a_002.gif")), "stand-in output\n");
  std::string package = join_path(out, "片段 a_抖音实况素材_001");
  EXPECT_EQ(entries(package), (std::vector<std::string>{"动态视频.mov", "发布建议.txt", "封面.jpg"}));
  EXPECT_EQ(read_file(join_path(package, "封面.jpg")), "stand-in output\n");
  EXPECT_EQ(read_file(taken), "old");
  EXPECT_EQ(entries(out), (std::vector<std::string>{"片段 a.gif", "片段 a_001.gif", "片段 a_002.gif",
                                                    "片段 a_抖音实况素材", "片段 a_抖音实况素材_001"}));
  SetFileAttributesW(platform::widen(taken).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The stand-in reports a PQ stream: the conversion's vector holds the tone-mapping chain and
// the BT.709 tags, and the success line says the HDR source became SDR.
TEST(ConvertVideoWindows, AnHdrStreamIsToneMapped) {
  TempDir dir;
  std::string ffmpeg = dir.file("ffmpeg.exe");
  fs::copy_file(platform::fs_path(*platform::executable_path()).parent_path() /
                    "stand_in_ffmpeg.exe",
                platform::fs_path(ffmpeg));
  std::string out = dir.mkdir("输出");
  std::string log = dir.file("调用.txt");
  ASSERT_TRUE(SetEnvironmentVariableW(L"LUMIVEX_STAND_IN_LOG", platform::widen(log).c_str()));
  SystemProcessRunner runner;
  FixedNameSource names(false, "32");
  testing::RecordingReporter reporter;
  VideoJob job{ffmpeg, "D:\\视频\\手机 HDR.mov", out, "MP4短循环", 160, 8, 0.0, 3.0, 32, 0, 1};
  VideoOutcome outcome = convert_video(job, reporter, runner, names);
  SetEnvironmentVariableW(L"LUMIVEX_STAND_IN_LOG", nullptr);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  const std::string args = read_file(log);
  EXPECT_NE(args.find("\nfps=8,scale=160:-2:flags=lanczos," + tone_map_filter(HdrKind::kPq) + "\n"),
            std::string::npos)
      << args;
  EXPECT_NE(args.find("\n-colorspace\nbt709\n-color_primaries\nbt709\n-color_trc\nbt709\n"),
            std::string::npos)
      << args;
  EXPECT_TRUE(reporter.logs().back().ends_with(" MB)（HDR 已转换为 SDR）")) << reporter.logs().back();
}

}  // namespace
}  // namespace lumivex
