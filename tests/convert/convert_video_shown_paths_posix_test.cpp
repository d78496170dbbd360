// A video whose path holds a line break or another control character: the log and status
// show it escaped, one item per line, while FFmpeg and the disk get the real names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "convert/convert_video.h"
#include "support/fake_ffmpeg_answers.h"
#include "platform/fs_path.h"
#include "support/recording_reporter.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

using testing::RecordingReporter;
using testing::TempDir;

struct Folders {
  TempDir dir;
  std::string ffmpeg;
  std::string src = dir.write("in\x01/a\nb\tc.mp4", "not really a video");
  std::string out = dir.mkdir("out\rx");
  std::string shown_src = dir.path() + "/in\\x01/a\\nb\\tc.mp4";
  std::string shown_out = dir.path() + "/out\\rx";

  // The stand-in FFmpeg runs `body` with $last set to the output path.
  explicit Folders(const std::string& body) {
    ffmpeg = dir.write("bin/ffmpeg", "#!/bin/sh\n" + testing::fake_ffmpeg_answers() +
                                         "for last; do :; done\n" + body + "\n");
    ::chmod(ffmpeg.c_str(), 0755);
  }
  VideoOutcome convert(const std::string& mode, RecordingReporter& reporter,
                       const std::string& out_dir) {
    VideoJob job{ffmpeg, src, out_dir, mode, 160, 8, 0.0, 3.0, 32, 0, 1};
    SystemProcessRunner runner;
    FixedNameSource names(false, "32");
    return convert_video(job, reporter, runner, names);
  }
};

TEST(ConvertVideoShownPaths, SuccessShowsEscapesAndWritesUnderTheRealFolder) {
  Folders f("echo made > \"$last\"; printf 'frame=1\\nprogress=end\\n'");
  RecordingReporter reporter;
  ASSERT_TRUE(f.convert("MP4短循环", reporter, f.out).ok);
  EXPECT_EQ(reporter.statuses(), std::vector<std::string>{"转换中：a\\nb\\tc.mp4"});
  EXPECT_EQ(reporter.logs(),
            (std::vector<std::string>{
                "[处理中] " + f.shown_src,
                "[成功] a\\nb\\tc.mp4 -> " + f.shown_out + "/a b c.mp4 (0.00 MB)"}));
  // Output names never hold control characters; the folder keeps its real name.
  EXPECT_TRUE(platform::is_regular_file(f.out + "/a b c.mp4"));
}

TEST(ConvertVideoShownPaths, FfmpegsOwnLinesStayLinesAfterTheEscapedPath) {
  Folders f("printf 'first\\nsecond\\n' >&2; exit 1");
  RecordingReporter reporter;
  VideoOutcome outcome = f.convert("GIF", reporter, f.out);
  EXPECT_EQ(outcome.error, "first\nsecond");
  EXPECT_EQ(reporter.logs().back(), "[失败] " + f.shown_src + " -> first\nsecond");
}

TEST(ConvertVideoShownPaths, OwnErrorTextsShowThePathEscaped) {
  Folders f(": > \"$last\"");
  const std::string file_as_folder = f.dir.write("not\na folder", "x");
  RecordingReporter reporter;
  VideoOutcome outcome = f.convert("抖音实况素材", reporter, file_as_folder);
  const std::string shown = "无法在输出目录中创建临时文件夹：" + f.dir.path() + "/not\\na folder（";
  EXPECT_EQ(outcome.error.rfind(shown, 0), 0u) << outcome.error;
  EXPECT_EQ(reporter.logs().back(), "[失败] " + f.shown_src + " -> " + outcome.error);
}

}  // namespace
}  // namespace lumivex
