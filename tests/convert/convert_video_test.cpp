// Converting real generated videos with the real FFmpeg in every output form, and checking
// the results with ffprobe: codec, size, frame rate, no sound, palette, loop, package files.
#include "convert/convert_video.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cstdlib>
#include <regex>

#include "base/display_path.h"
#include "convert/live_note.h"
#include "convert/media.h"
#include "convert/naming.h"
#include "platform/fs_path.h"
#include "support/recording_reporter.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

using testing::probe;
using testing::RecordingReporter;
using testing::TempDir;

struct Run {
  VideoOutcome outcome;
  RecordingReporter reporter;
};

VideoJob job_for(const std::string& src, const std::string& out_dir, const std::string& mode,
                 int width, int fps, std::optional<double> start, std::optional<double> duration,
                 int colours = 32) {
  return VideoJob{testing::kFfmpeg, src,    out_dir, mode, width, fps, start, duration,
                  colours,          0,      1};
}

VideoOutcome convert(const VideoJob& job, RecordingReporter& reporter, bool tags = true,
                     const std::string& colour_text = "32") {
  SystemProcessRunner runner;
  FixedNameSource names(tags, colour_text);
  return convert_video(job, reporter, runner, names);
}

const testing::Stream* video_stream(const std::vector<testing::Stream>& streams) {
  for (const auto& s : streams)
    if (s.type == "video") return &s;
  return nullptr;
}

bool has_audio(const std::vector<testing::Stream>& streams) {
  for (const auto& s : streams)
    if (s.type == "audio") return true;
  return false;
}

std::vector<std::string> folder_entries(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(platform::fs_path(dir)))
    out.push_back(platform::utf8_of(e.path().filename()));
  std::sort(out.begin(), out.end());
  return out;
}

// Log and status of a successful video: exactly these three reports, in this order.
void expect_success_reports(const RecordingReporter& r, const std::string& src,
                            const std::string& file_name, const std::string& result_path) {
  auto entries = r.entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].channel, "status");
  EXPECT_EQ(entries[0].text, "转换中：" + display_path(file_name));
  EXPECT_EQ(entries[1].text, "[处理中] " + display_path(src));
  std::string prefix =
      "[成功] " + display_path(file_name) + " -> " + display_path(result_path) + " (";
  EXPECT_EQ(entries[2].text.rfind(prefix, 0), 0u) << entries[2].text;
  EXPECT_TRUE(std::regex_match(entries[2].text.substr(prefix.size()),
                               std::regex(R"([0-9]+\.[0-9]{2} MB\))")))
      << entries[2].text;
}

TEST(ConvertVideo, EveryFileFormFromALandscapeVideoWithSound) {
  TempDir dir;
  std::string src = dir.file("clip.mp4");
  testing::make_video(src, "320x180", 2.0, true);
  ASSERT_TRUE(has_audio(probe(src)));
  std::string out = dir.mkdir("out");

  struct Case {
    std::string mode, name, codec;
  };
  const std::vector<Case> cases = {
      {"GIF", "clip_w160_fps8_c32_d1_gif.gif", "gif"},
      {"WebP动图", "clip_w160_fps8_d1_webp.webp", "webp"},
      {"MP4短循环", "clip_w160_fps8_d1_mp4.mp4", "h264"},
      {"WebM短循环", "clip_w160_fps8_d1_webm.webm", "vp9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    RecordingReporter reporter;
    VideoOutcome outcome = convert(job_for(src, out, c.mode, 160, 8, 0.0, 1.0), reporter);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    std::string result = out + "/" + c.name;
    expect_success_reports(reporter, src, "clip.mp4", result);
    if (c.codec == "webp") {
      // FFmpeg cannot decode animated WebP, so the file's own chunks are read.
      auto info = testing::webp_info(result);
      EXPECT_TRUE(info.animated_flag);
      EXPECT_EQ(info.loop_count, 0);
      EXPECT_NEAR(info.frames, 8, 1);
      EXPECT_EQ(info.width, 160);
      EXPECT_EQ(info.height, 90);
      continue;
    }
    auto streams = probe(result);
    EXPECT_FALSE(has_audio(streams));
    const auto* v = video_stream(streams);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->codec, c.codec);
    EXPECT_EQ(v->width, 160);
    EXPECT_EQ(v->height, 90);
    EXPECT_NEAR(v->frames, 8, 1);
    if (c.codec != "gif") EXPECT_EQ(v->frame_rate, "8/1");
    if (c.codec == "gif") EXPECT_LE(testing::distinct_colours(result), 32u);
  }
  // Only the four results: no palette picture is left behind.
  EXPECT_EQ(folder_entries(out),
            (std::vector<std::string>{"clip_w160_fps8_c32_d1_gif.gif", "clip_w160_fps8_d1_mp4.mp4",
                                      "clip_w160_fps8_d1_webm.webm",
                                      "clip_w160_fps8_d1_webp.webp"}));
}

TEST(ConvertVideo, LivePackageHoldsCoverSilentClipAndNote) {
  TempDir dir;
  std::string src = dir.file("clip.mov");
  testing::make_video(src, "320x180", 2.0, true);
  std::string out = dir.mkdir("out");
  struct Case {
    std::optional<double> start, duration;
    std::string folder;
    int clip_frames;
  };
  const std::vector<Case> cases = {
      {0.0, 1.0, "clip_w160_fps10_d1_live", 10},
      {0.5, 1.0, "clip_w160_fps10_s0_5_d1_live", 10},
      {std::nullopt, std::nullopt, "clip_w160_fps10_all_live", 20},
      // FFmpeg gets "0.00001"; the name and the note keep "1e-05".
      {1e-05, 1.0, "clip_w160_fps10_s1e-05_d1_live", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    RecordingReporter reporter;
    VideoOutcome outcome =
        convert(job_for(src, out, "抖音实况素材", 160, 10, c.start, c.duration), reporter);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    std::string package = out + "/" + c.folder;
    expect_success_reports(reporter, src, "clip.mov", package);
    EXPECT_EQ(folder_entries(package),
              (std::vector<std::string>{"动态视频.mov", "发布建议.txt", "封面.jpg"}));
    auto cover = probe(package + "/封面.jpg");
    ASSERT_EQ(cover.size(), 1u);
    EXPECT_EQ(cover[0].codec, "mjpeg");
    EXPECT_EQ(cover[0].width, 160);
    EXPECT_EQ(cover[0].frames, 1);
    auto clip = probe(package + "/动态视频.mov");
    EXPECT_FALSE(has_audio(clip));
    const auto* v = video_stream(clip);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->codec, "h264");
    EXPECT_EQ(v->profile, "High");
    EXPECT_EQ(v->width, 160);
    EXPECT_EQ(v->height % 2, 0);
    EXPECT_EQ(v->frame_rate, "10/1");
    EXPECT_NEAR(v->frames, c.clip_frames, 1);
    EXPECT_EQ(testing::read_file(package + "/发布建议.txt"),
              live_note_text(160, 10, c.start, c.duration, "\n"));
  }
  // The older mode text makes the same package; the taken name gets a counter.
  RecordingReporter reporter;
  ASSERT_TRUE(convert(job_for(src, out, "实况素材包", 160, 10, 0.0, 1.0), reporter).ok);
  EXPECT_TRUE(platform::is_directory(out + "/clip_w160_fps10_d1_live_001"));
}

// A portrait phone video scaled to a width whose proportional height is odd: the H.264
// forms round the height to an even number, the others keep it. Every form at 480; at 320
// the two H.264 forms, which an odd height would break.
TEST(ConvertVideo, PortraitPhoneVideoAtOddHeightWidths) {
  TempDir dir;
  std::string src = dir.file("phone.mp4");
  testing::make_video(src, "1080x1920", 0.5, false);
  struct Case {
    int width;
    int odd_height;  // width * 1920 / 1080, as FFmpeg rounds it
    std::vector<std::string> modes;
    std::vector<std::string> even, kept;  // results, relative to the output folder
  };
  const std::vector<Case> cases = {
      {480, 853, {"GIF", "WebP动图", "MP4短循环", "WebM短循环", "抖音实况素材"},
       {"/phone.mp4", "/phone_抖音实况素材/动态视频.mov"},
       {"/phone.gif", "/phone.webm", "/phone_抖音实况素材/封面.jpg"}},
      {320, 569, {"MP4短循环", "抖音实况素材"},
       {"/phone.mp4", "/phone_抖音实况素材/动态视频.mov"},
       {"/phone_抖音实况素材/封面.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    std::string out = dir.mkdir("out" + std::to_string(c.width));
    for (const std::string& mode : c.modes) {
      SCOPED_TRACE(mode);
      RecordingReporter reporter;
      VideoOutcome outcome =
          convert(job_for(src, out, mode, c.width, 4, 0.0, 0.5), reporter, false);
      EXPECT_TRUE(outcome.ok) << outcome.error;
    }
    for (const std::string& h264 : c.even) {
      const auto* v = video_stream(probe(out + h264));
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(v->width, c.width);
      EXPECT_EQ(v->height % 2, 0);
      EXPECT_LE(std::abs(v->height - c.odd_height), 1);
    }
    for (const std::string& kept : c.kept) {
      const auto* v = video_stream(probe(out + kept));
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(v->height, c.odd_height) << kept;
    }
  }
  EXPECT_EQ(testing::webp_info(dir.file("out480/phone.webp")).height, 853);
}

TEST(ConvertVideo, RangesReachFfmpeg) {
  TempDir dir;
  std::string src = dir.file("one.mp4");
  testing::make_video(src, "160x120", 3.0, false);
  std::string out = dir.mkdir("out");
  struct Case {
    std::optional<double> start, duration;
    int frames;  // at 10 frames per second
  };
  const std::vector<Case> cases = {
      {0.0, 1.0, 10}, {2.5, 4.0, 5}, {1.5, std::nullopt, 15}, {std::nullopt, std::nullopt, 30},
      {0.0, 0.25, 3},  {1e-05, 1.0, 10},
  };
  for (const Case& c : cases) {
    RecordingReporter reporter;
    ASSERT_TRUE(convert(job_for(src, out, "MP4短循环", 160, 10, c.start, c.duration), reporter,
                        false)
                    .ok);
    std::string result = reporter.logs().back();
    result = result.substr(result.find(" -> ") + 4);
    result = result.substr(0, result.rfind(" ("));
    const auto* v = video_stream(probe(result));
    ASSERT_NE(v, nullptr);
    EXPECT_NEAR(v->frames, c.frames, 1) << result;
  }
}

// A start beyond the end of the video: FFmpeg makes no picture, and mostly says so only by
// its progress report, ending with status 0 and an empty file, a file of no frames, or
// none. Every form fails; the WebP encoder refuses with status 1 and FFmpeg's own text.
TEST(ConvertVideo, StartBeyondTheEndFailsInEveryForm) {
  TempDir dir;
  std::string src = dir.file("short.mp4");
  testing::make_video(src, "160x120", 1.0, false);
  std::string out = dir.mkdir("out");
  const std::string no_frames = "没有生成任何画面（开始时间可能超出了视频长度）";
  struct Case {
    std::string mode;
    std::string error_start;  // empty: FFmpeg's own text
  };
  const std::vector<Case> cases = {
      {"GIF", no_frames},          {"WebP动图", ""},        {"MP4短循环", no_frames},
      {"WebM短循环", no_frames},   {"抖音实况素材", no_frames},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    RecordingReporter reporter;
    VideoOutcome outcome = convert(job_for(src, out, c.mode, 160, 8, 5.0, 1.0), reporter);
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_EQ(outcome.error.rfind(c.error_start, 0), 0u) << outcome.error;
    EXPECT_EQ(reporter.logs().back(), "[失败] " + src + " -> " + outcome.error);
  }
  // The GIF stopped after its first pass and took its palette away; the package holds
  // nothing, since the cover came first.
  for (const std::string& name : folder_entries(out))
    EXPECT_NE(name.rfind("__palette_", 0), 0u) << name;
  EXPECT_EQ(folder_entries(out + "/short_w160_fps8_s5_d1_live"), std::vector<std::string>{});
}

// A 4:4:4 source would make a VP9 profile 1 WebM, which browsers and phones do not all
// play: the WebM is 4:2:0 whatever the source.
TEST(ConvertVideo, WebmIsFourTwoZeroFromAFourFourFourSource) {
  TempDir dir;
  std::string src = dir.file("full chroma.mp4");
  testing::make_video(src, "160x120", 0.5, false, "yuv444p");
  ASSERT_EQ(video_stream(probe(src))->pix_fmt, "yuv444p");
  std::string out = dir.mkdir("out");
  RecordingReporter reporter;
  VideoOutcome outcome =
      convert(job_for(src, out, "WebM短循环", 160, 8, std::nullopt, std::nullopt), reporter, false);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  const auto* v = video_stream(probe(out + "/full chroma.webm"));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->codec, "vp9");
  EXPECT_EQ(v->pix_fmt, "yuv420p");
  EXPECT_EQ(v->profile, "Profile 0");
}

// Puts the process in `folder` for the life of the object.
class InWorkingFolder {
 public:
  explicit InWorkingFolder(const std::string& folder)
      : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(platform::fs_path(folder));
  }
  ~InWorkingFolder() { std::filesystem::current_path(before_); }

 private:
  std::filesystem::path before_;
};

// Relative paths as a user may type them or the settings may hold them: an output folder
// whose name starts with "-", a video whose name reads like a protocol. Each reaches
// FFmpeg as the file in the working folder; the log shows the paths as given.
TEST(ConvertVideo, RelativePathsThatLookLikeOptionsOrProtocols) {
  TempDir dir;
  InWorkingFolder here(dir.path());
  testing::make_video(dir.file("http:x.mp4"), "64x48", 0.5, false);
  std::filesystem::copy_file(platform::fs_path(dir.file("http:x.mp4")),
                             platform::fs_path(dir.file("-i.mp4")));
  struct Case {
    std::string src, out_dir, mode, result;  // all relative to the working folder
  };
  const std::vector<Case> cases = {
      {"http:x.mp4", "-out", "GIF", "-out/http_x.gif"},
      {"http:x.mp4", "--help dir", "WebP动图", "--help dir/http_x.webp"},
      {"-i.mp4", "-out", "MP4短循环", "-out/-i.mp4"},
      {"./http:x.mp4", "-y", "WebM短循环", "-y/http_x.webm"},
      {"-i.mp4", "-out", "抖音实况素材", "-out/-i_抖音实况素材"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::filesystem::create_directories(platform::fs_path(c.out_dir));
    RecordingReporter reporter;
    VideoOutcome outcome =
        convert(job_for(c.src, c.out_dir, c.mode, 64, 5, 0.0, 0.4), reporter, false);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    expect_success_reports(reporter, c.src, last_component(c.src), c.result);
    EXPECT_TRUE(platform::path_exists(dir.file(c.result)));
  }
  EXPECT_EQ(folder_entries(dir.path()),
            (std::vector<std::string>{"--help dir", "-i.mp4", "-out", "-y", "http:x.mp4"}));
}

TEST(ConvertVideo, HostileSourceNamesArriveWholeAndNameTheOutput) {
  TempDir dir;
  // "%d" and "%%" are what FFmpeg's picture writer and reader take for frame numbers.
  std::string out = dir.mkdir("out dir [x] {y} $z 100%d");
  struct Case {
    std::string source;
    std::string mode;
    std::string result;  // relative to out
  };
  const std::vector<Case> cases = {
      {"a b [1] {x} $HOME ;'q' 视频 😀.mp4", "GIF", "a b [1] {x} $HOME ;'q' 视频 😀.gif"},
      {"back\\slash \"quoted\" <tag>|pipe.mov", "GIF", "back_slash _quoted_ _tag_pipe.gif"},
      {"-i dash.mp4", "MP4短循环", "-i dash.mp4"},
      {"???.mp4", "WebM短循环", "_.webm"},
      {" \t .mp4", "WebP动图", "未命名.webp"},
      {"a b [1] {x} $HOME ;'q' 视频 😀.mkv", "抖音实况素材",
       "a b [1] {x} $HOME ;'q' 视频 😀_抖音实况素材"},
      {"my%20dog 100%% %03d.mov", "抖音实况素材", "my%20dog 100%% %03d_抖音实况素材"},
  };
  std::string sample = dir.file("sample.mp4");
  testing::make_video(sample, "64x48", 0.5, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    std::string src = dir.file(c.source);
    std::filesystem::copy_file(platform::fs_path(sample), platform::fs_path(src));
    RecordingReporter reporter;
    VideoOutcome outcome = convert(job_for(src, out, c.mode, 64, 5, 0.0, 0.4), reporter, false);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_TRUE(platform::path_exists(out + "/" + c.result));
    expect_success_reports(reporter, src, c.source, out + "/" + c.result);
  }
  EXPECT_EQ(folder_entries(out).size(), cases.size());
}

TEST(ConvertVideo, TakenNamesGetTheNextCounter) {
  TempDir dir;
  std::string src = dir.file("clip.mp4");
  testing::make_video(src, "64x48", 0.5, false);
  std::string out = dir.mkdir("out");
  dir.write("out/clip.gif", "a file");
  dir.mkdir("out/clip_001.gif");
  dir.write("out/clip_抖音实况素材", "a file where the package would go");
  RecordingReporter r1, r2, r3;
  ASSERT_TRUE(convert(job_for(src, out, "GIF", 64, 5, 0.0, 0.4), r1, false).ok);
  ASSERT_TRUE(convert(job_for(src, out, "GIF", 64, 5, 0.0, 0.4), r2, false).ok);
  ASSERT_TRUE(convert(job_for(src, out, "抖音实况素材", 64, 5, 0.0, 0.4), r3, false).ok);
  EXPECT_EQ(testing::read_file(out + "/clip.gif"), "a file");
  EXPECT_TRUE(platform::is_regular_file(out + "/clip_002.gif"));
  EXPECT_TRUE(platform::is_regular_file(out + "/clip_003.gif"));
  EXPECT_TRUE(platform::is_regular_file(out + "/clip_抖音实况素材_001/封面.jpg"));
}

}  // namespace
}  // namespace lumivex
