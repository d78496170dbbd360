// Failures of one video, driven by a fake FFmpeg script: FFmpeg's message (or the fixed
// text when it has none), later commands skipped, nothing half-written under a final name
// and no work files left, what the live package keeps, and failures outside FFmpeg.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "convert/convert_video.h"
#include "convert/ffmpeg_args.h"
#include "convert/naming.h"
#include "platform/fs_path.h"
#include "platform/thread_id.h"
#include "support/fake_ffmpeg_answers.h"
#include "support/recording_reporter.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

using testing::RecordingReporter;
using testing::TempDir;

// What a stand-in does to pass for a command that worked: a file with something in it at
// the output path, and a progress report of a few pictures on standard output.
const std::string kWriteOutput = "echo made > \"$last\"";
const std::string kReportFrames = "printf 'frame=5\\nout_time_us=200000\\nprogress=end\\n'";
const std::string kSucceed = kWriteOutput + "; " + kReportFrames + "; exit 0";

// A stand-in for FFmpeg. It records which command it was (palette, gif, single, cover,
// clip) in calls.log, then runs `body` with $role, $last (the output path) and $out (the
// output folder) set.
struct FakeFfmpeg {
  TempDir dir;
  std::string path;
  std::string out;
  std::string src;

  explicit FakeFfmpeg(const std::string& body) {
    // The role comes from matching the whole argument string against palettegen, paletteuse,
    // -frames:v and -profile:v in that order, and the first match wins. calls.log then grows one
    // "role " per run, so a GIF that fails in its second pass leaves "palette gif ".
    path = dir.write("bin/ffmpeg",
                     "#!/bin/sh\n" + testing::fake_ffmpeg_answers() +
                     "for last; do :; done\n"
                     "case \"$*\" in *palettegen*) role=palette;; *paletteuse*) role=gif;;\n"
                     "  *-frames:v*) role=cover;; *-profile:v*) role=clip;; *) role=single;; esac\n"
                     "printf '%s ' \"$role\" >> '" + dir.file("calls.log") + "'\n"
                     "out='" + dir.file("out") + "'\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
    out = dir.mkdir("out");
    src = dir.write("in/clip.mp4", "not really a video");
  }
  // Gives an empty string when the script never ran, for instance when the program cannot be
  // started at all.
  std::string calls() const {
    return platform::path_exists(dir.file("calls.log")) ? testing::read_file(dir.file("calls.log"))
                                                        : "";
  }
  // An empty out_dir means the fake's own out folder; the other tests pass a file or a different
  // path here.
  VideoOutcome convert(const std::string& mode, RecordingReporter& reporter,
                       const std::string& out_dir = "") {
    VideoJob job{path, src, out_dir.empty() ? out : out_dir, mode, 160, 8, 0.0, 3.0, 32, 4, 9};
    SystemProcessRunner runner;
    // With false the result keeps the source stem (clip.mp4 in the success line). With true, as in
    // FailuresOutsideFfmpeg, the name carries the settings instead, e.g.
    // _w160_fps8_c32_all_gif.gif.
    FixedNameSource names(false, "32");
    return convert_video(job, reporter, runner, names);
  }
  std::string palette() const {
    return join_path(out, palette_file_name(platform::current_thread_id(), 4));
  }
};

std::vector<std::string> entries(const std::string& dir) { return testing::folder_entries(dir); }

TEST(ConvertVideoFailure, FfmpegErrorTextsAndSkippedCommands) {
  struct Case {
    std::string name;
    std::string body;
    std::string mode;
    std::string error;  // empty: success
    // The roles in the order they ran. A GIF whose first pass fails records only "palette ", which
    // shows the second pass was skipped.
    std::string calls;
    std::vector<std::string> out_entries;
  };
  // Creates or empties the output file, so it is left half-written under the name the command was
  // given.
  const std::string touch = ": > \"$last\"";
  // When FFmpeg reports frame=0, convert_video puts this text first and FFmpeg's own message after
  // a newline, as the "no picture" case expects.
  const std::string no_frames = "没有生成任何画面（开始时间可能超出了视频长度）";
  // The error texts show the rules. Stderr "  boom\nsecond line\n\n" loses its leading spaces and
  // trailing empty lines. Stderr that is only white space, or output only on stdout, gives the
  // fixed text. Bytes that are not UTF-8 are dropped, and the spaces around them stay.
  const std::vector<Case> cases = {
      {"message on several lines", "printf '  boom\\nsecond line\\n\\n' >&2; exit 1", "GIF",
       "boom\nsecond line", "palette ", {}},
      {"nothing on stderr", "exit 1", "MP4短循环", "ffmpeg 执行失败", "single ", {}},
      {"only white space", "printf ' \\n\\t\\343\\200\\200' >&2; exit 2", "WebM短循环",
       "ffmpeg 执行失败", "single ", {}},
      {"bytes that are not UTF-8", "printf 'bad \\377\\376 text \\344\\275 视频\\n' >&2; exit 1",
       "WebP动图", "bad  text  视频", "single ", {}},
      {"stdout is not the error", "echo lots of output; exit 1", "GIF", "ffmpeg 执行失败",
       "palette ", {}},
      {"pass 1 writes the palette, then fails",
       touch + "; echo 'palette failed' >&2; exit 1", "GIF", "palette failed", "palette ", {}},
      {"pass 2 writes part of the GIF, then fails",
       "[ $role = gif ] && { " + touch + "; echo 'render failed' >&2; exit 1; }; " + kSucceed,
       "GIF", "render failed", "palette gif ", {}},
      {"a single command writes part, then fails", touch + "; echo 'disk full' >&2; exit 1",
       "WebM短循环", "disk full", "single ", {}},
      {"success without a progress report", kWriteOutput + "; exit 0", "GIF",
       "ffmpeg 没有报告处理进度，无法确认生成了画面", "palette ", {}},
      {"no picture, a file without frames", kWriteOutput +
       "; printf 'frame=0\\nprogress=end\\n' ; echo 'no frames' >&2", "MP4短循环",
       no_frames + "\nno frames", "single ", {}},
      {"pass 1 leaves an empty palette",
       "[ $role = palette ] && { " + touch + "; " + kReportFrames + "; exit 0; }; " + kSucceed,
       "GIF", "输出文件为空或不存在：OUT/clip.gif", "palette ", {}},
      {"pictures but no file", kReportFrames, "MP4短循环", "输出文件为空或不存在：OUT/clip.mp4",
       "single ", {}},
      {"pictures but an empty file", touch + "; " + kReportFrames, "WebM短循环",
       "输出文件为空或不存在：OUT/clip.webm", "single ", {}},
      {"success", kSucceed, "MP4短循环", "", "single ", {"clip.mp4"}},
  };
  // Each case gets a fresh FakeFfmpeg, so calls.log and the out folder start empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFfmpeg fake(c.body);
    // Someone else's file at the name the palette once had: never written, never removed.
    const std::string old_palette = palette_file_name(platform::current_thread_id(), 4);
    fake.dir.write("out/" + old_palette, "not ours");
    RecordingReporter reporter;
    VideoOutcome outcome = fake.convert(c.mode, reporter);
    // The expected text uses OUT for the case's own out folder. Only the first OUT is replaced, so
    // "OUT/clip.gif" becomes "<fake.out>/clip.gif".
    std::string error = c.error;  // with the paths of this case's folder
    using Marks = std::vector<std::pair<std::string, std::string>>;
    for (const auto& [mark, path] : Marks{{"OUT", fake.out}})
      if (size_t at = error.find(mark); at != std::string::npos) error.replace(at, mark.size(), path);
    EXPECT_EQ(outcome.ok, error.empty());
    EXPECT_EQ(outcome.error, error);
    EXPECT_EQ(fake.calls(), c.calls);
    std::vector<std::string> expected = c.out_entries;
    // The foreign file is the one entry allowed besides a whole result; a palette or a partial
    // output under any other name would fail this.
    expected.insert(expected.begin(), old_palette);
    EXPECT_EQ(entries(fake.out), expected) << "only a whole result, no work files";
    EXPECT_EQ(testing::read_file(fake.dir.file("out/" + old_palette)), "not ours");
    auto logs = reporter.logs();
    // Exactly two lines: the processing line and the one result line, with no extra note.
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0], "[处理中] " + fake.src);
    if (error.empty()) {
      EXPECT_EQ(logs[1], "[成功] clip.mp4 -> " + fake.out + "/clip.mp4 (0.00 MB)");
    } else {
      EXPECT_EQ(logs[1], "[失败] " + fake.src + " -> " + error);
    }
  }
}

// A failed package keeps its folder and the files that were whole; a half-written one never
// enters it.
TEST(ConvertVideoFailure, LivePackageKeepsWhatWasWritten) {
  struct Case {
    std::string name;
    std::string body;
    // Matched as a prefix, because some messages go on with paths or the system's reason.
    std::string error_start;
    std::string calls;
    std::vector<std::string> package;
  };
  // The cover runs before the clip. A failed or pictureless cover leaves the package empty, and a
  // failed clip keeps only the whole cover. In "note cannot be written" a folder is made at the
  // note's path, so writing the note fails and that folder shows up among the entries.
  const std::vector<Case> cases = {
      {"cover fails", ": > \"$last\"; echo 'no cover' >&2; exit 1", "no cover", "cover ", {}},
      {"clip fails",
       "[ $role = clip ] && { : > \"$last\"; echo 'no clip' >&2; exit 1; }; " + kSucceed,
       "no clip", "cover clip ", {"封面.jpg"}},
      {"note cannot be written",
       "[ $role = clip ] && mkdir \"$out/clip_抖音实况素材/发布建议.txt\"; " + kSucceed,
       "无法写入文件：", "cover clip ", {"动态视频.mov", "发布建议.txt", "封面.jpg"}},
      {"cover without a picture", "printf 'frame=0\\nprogress=end\\n'; exit 0",
       "没有生成任何画面（开始时间可能超出了视频长度）", "cover ", {}},
      {"clip without a file", "[ $role = clip ] && { " + kReportFrames + "; exit 0; }; " + kSucceed,
       "输出文件为空或不存在：", "cover clip ", {"封面.jpg"}},
      {"success", kSucceed, "", "cover clip ", {"动态视频.mov", "发布建议.txt", "封面.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFfmpeg fake(c.body);
    RecordingReporter reporter;
    VideoOutcome outcome = fake.convert("抖音实况素材", reporter);
    EXPECT_EQ(outcome.ok, c.error_start.empty());
    // rfind(prefix, 0) == 0 tests starts-with. An empty prefix always passes, so the success case
    // relies on the check above.
    EXPECT_EQ(outcome.error.rfind(c.error_start, 0), 0u) << outcome.error;
    EXPECT_EQ(fake.calls(), c.calls);
    std::string package = fake.out + "/clip_抖音实况素材";
    // The package folder stays even when its first command fails; the listing below depends on it.
    ASSERT_TRUE(platform::is_directory(package));
    EXPECT_EQ(entries(package), c.package);
    // Nothing but the package: no work folder is left beside it.
    EXPECT_EQ(entries(fake.out), std::vector<std::string>{"clip_抖音实况素材"});
    if (!outcome.ok) EXPECT_EQ(reporter.logs().back(), "[失败] " + fake.src + " -> " + outcome.error);
  }
}

TEST(ConvertVideoFailure, FailuresOutsideFfmpeg) {
  FakeFfmpeg fake(kSucceed);
  struct Case {
    std::string name;
    std::string ffmpeg;
    std::string mode;
    std::string out_dir;
    std::string src;
    std::string error_start;
  };
  // A regular file given as the output folder, so the temporary folder cannot be made inside it.
  std::string file_as_folder = fake.dir.write("a file", "x");
  // Names longer than a file system takes: the result cannot be saved under them.
  std::string long_src = fake.dir.file("in/" + std::string(240, 'x') + ".mp4");
  // With the descriptive names, the package name is 240 + 19 = 259 bytes and the GIF name is 240 +
  // 26 = 266 bytes. Each error text ends at "（", after which the system's reason follows. "gif" in
  // lower case is not a mode that has commands.
  const std::vector<Case> cases = {
      {"program gone", fake.dir.file("bin/missing"), "GIF", fake.out, fake.src,
       "无法启动 ffmpeg：No such file or directory"},
      {"output folder is a file", fake.path, "抖音实况素材", file_as_folder, fake.src,
       "无法在输出目录中创建临时文件夹：" + file_as_folder + "（"},
      {"package folder name too long", fake.path, "抖音实况素材", fake.out, long_src,
       "无法创建文件夹：" + fake.out + "/" + std::string(240, 'x') + "_w160_fps8_all_live（"},
      {"file name too long", fake.path, "GIF", fake.out, long_src,
       "无法保存文件：" + fake.out + "/" + std::string(240, 'x') + "_w160_fps8_c32_all_gif.gif（"},
      {"mode without commands", fake.path, "gif", fake.out, fake.src, "不支持的输出格式：gif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both optionals are left empty, and the descriptive names then carry "all", as the expected
    // paths show.
    VideoJob job{c.ffmpeg, c.src, c.out_dir, c.mode, 160, 8, std::nullopt, std::nullopt, 32, 0, 1};
    SystemProcessRunner runner;
    FixedNameSource names(true, "32");
    RecordingReporter reporter;
    VideoOutcome outcome = convert_video(job, reporter, runner, names);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error.rfind(c.error_start, 0), 0u) << outcome.error;
    ASSERT_FALSE(reporter.logs().empty());
    EXPECT_EQ(reporter.logs().back(), "[失败] " + c.src + " -> " + outcome.error);
  }
  // No case, failing before or outside FFmpeg, left anything in the shared out folder.
  EXPECT_EQ(entries(fake.out), std::vector<std::string>{});
}

// A NameSource is asked once per video, at the moment the video is named.
TEST(ConvertVideoFailure, NamesAreAskedWhenTheVideoStarts) {
  // Each answer carries a running count, so the output listing shows how often each kind of name
  // was asked for.
  struct CountingNames : NameSource {
    int files = 0, folders = 0;
    std::string output_name(const std::string&, int, int, std::optional<double>,
                            std::optional<double>, const std::string&) override {
      return "n" + std::to_string(++files) + ".gif";
    }
    std::string live_folder_name(const std::string&, int, int, std::optional<double>,
                                 std::optional<double>) override {
      return "pkg" + std::to_string(++folders);
    }
  } names;
  FakeFfmpeg fake(kSucceed);
  SystemProcessRunner runner;
  RecordingReporter reporter;
  VideoJob job{fake.path, fake.src, fake.out, "GIF", 160, 8, 0.0, 3.0, 32, 0, 2};
  ASSERT_TRUE(convert_video(job, reporter, runner, names).ok);
  // The same job is reused with only the mode changed. If a name were asked for twice, the second
  // answer would read n2.gif or pkg2.
  job.output_mode = "抖音实况素材";
  ASSERT_TRUE(convert_video(job, reporter, runner, names).ok);
  // One name of each kind: the GIF never asks for a folder name, and the live form never asks for
  // a file name.
  EXPECT_EQ(names.files, 1);
  EXPECT_EQ(names.folders, 1);
  EXPECT_EQ(entries(fake.out), (std::vector<std::string>{"n1.gif", "pkg1"}));
}

}  // namespace
}  // namespace lumivex
