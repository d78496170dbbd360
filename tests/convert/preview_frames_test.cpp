// The preview's pictures and trials with the real FFmpeg on tiny generated videos: the facts
// and picture of a source, and a trial of every form, decoded back to frames.
#include "convert/preview_frames.h"
#include "convert/size_budget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "convert/media_facts.h"
#include "convert/naming.h"
#include "convert/trial_run.h"
#include "platform/fs_path.h"
#include "support/temp_dir.h"
#include "convert/media.h"

namespace lumivex {
namespace {

using testing::kFfmpeg;
using testing::TempDir;

void run_ok(const Argv& argv) {
  auto r = SystemProcessRunner().run(argv);
  ASSERT_TRUE(r.succeeded()) << r.std_err;
}

// A portrait twin of a test pattern in 10-bit PQ, tagged as phones tag it.
void make_hdr_twin(const std::string& path) {
  run_ok({kFfmpeg, "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
          "testsrc2=size=180x320:rate=25:duration=1", "-vf",
          "zscale=t=smpte2084:p=bt2020:m=bt2020nc:tin=bt709:pin=bt709:min=bt709:npl=100,"
          "format=yuv420p10le",
          "-c:v", "libx265", "-preset", "ultrafast", "-x265-params",
          "colorprim=bt2020:transfer=smpte2084:colormatrix=bt2020nc:log-level=error", path});
}

// The real FFmpeg, counting its runs for pictures and facts (not the question whether it
// can tone-map).
class CountingRunner : public ProcessRunner {
 public:
  ProcessResult run(const std::vector<std::string>& argv) override {
    if (argv.back() != "-filters") ++runs;
    return SystemProcessRunner().run(argv);
  }
  int runs = 0;
};

// The look of a source; with `memo`, facts read before are not read again. `probed`: the
// preview has asked already whether FFmpeg can tone-map, as it does when it starts. `runs`
// gets how many times FFmpeg ran for the look.
SourceLook look(const std::string& video, std::optional<double> start = std::nullopt,
                FactsMemo* memo = nullptr, bool probed = false, int* runs = nullptr) {
  CountingRunner runner;
  ToneMapSupport support;
  if (probed) support.available(runner, kFfmpeg);
  runner.runs = 0;
  FactsMemo fresh;
  SourceLook seen = look_at_source(runner, kFfmpeg, video, start, support, memo ? *memo : fresh, "");
  if (runs) *runs = runner.runs;
  return seen;
}

// Mean difference of two pictures' channel values; 255 when their sizes differ.
double mean_difference(const DecodedFrames& a, const DecodedFrames& b) {
  if (!(a.size == b.size) || a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 255;
  double sum = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i)
    sum += std::abs(static_cast<unsigned char>(a.pixels[i]) - static_cast<unsigned char>(b.pixels[i]));
  return sum / static_cast<double>(a.pixels.size());
}

// Mean saturation-like spread (max - min channel) over a frame: grey pictures score low.
double colourfulness(const DecodedFrames& f) {
  const auto* p = reinterpret_cast<const unsigned char*>(f.frame(0));
  const size_t n = rgb_bytes(f.size) / 3;
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    int r = p[3 * i], g = p[3 * i + 1], b = p[3 * i + 2];
    sum += std::max({r, g, b}) - std::min({r, g, b});
  }
  return sum / static_cast<double>(n);
}

TEST(PreviewSource, FactsAndPictureOfEachKindOfSource) {
  TempDir dir;
  const std::string landscape = dir.file("横 clip [1].mp4");
  const std::string portrait = dir.file("portrait.mp4");
  const std::string rotated = dir.file("rotated.mp4");
  const std::string hdr = dir.file("hdr.mov");
  testing::make_video(landscape, "320x180", 2, true);
  testing::make_video(portrait, "180x320", 2, false);
  run_ok({kFfmpeg, "-hide_banner", "-loglevel", "error", "-y", "-i", landscape, "-c", "copy",
          "-metadata:s:v", "rotate=90", rotated});
  make_hdr_twin(hdr);

  struct Row {
    std::string video;
    PictureSize picture;
    std::vector<std::string> lines;  // lines the facts must hold
  };
  const Row rows[] = {
      {landscape, {320, 180}, {"时长：2.00 秒", "尺寸：320×180", "帧率：25 fps", "旋转：无", "HDR：否", "声音：有"}},
      {portrait, {180, 320}, {"尺寸：180×320", "声音：无"}},
      {rotated, {180, 320}, {"尺寸：320×180（显示为 180×320）", "旋转：90°", "声音：有"}},
      {hdr, {180, 320}, {"HDR：是（PQ），预览与输出均转换为 SDR", "尺寸：180×320"}},
  };
  for (bool probed : {false, true}) {
  FactsMemo memo;
  for (const Row& r : rows) {
    SCOPED_TRACE(probed ? "tone-mapping asked before" : "tone-mapping not asked yet");
    int runs = 0;
    SourceLook seen = look(r.video, 0.5, &memo, probed, &runs);
    // One FFmpeg run gives the facts and the picture; only an HDR source whose tone-mapped
    // picture was not made with them takes a second.
    EXPECT_EQ(runs, (r.video == hdr && !probed) ? 2 : 1) << r.video;
    EXPECT_TRUE(seen.problem.empty()) << r.video;
    const std::string text = facts_text(seen.facts, seen.file_bytes);
    for (const auto& line : r.lines) EXPECT_NE(text.find(line), std::string::npos) << text;
    const std::string size =
        "文件大小：" + megabytes_text(std::filesystem::file_size(platform::fs_path(r.video)));
    EXPECT_NE(text.find(size), std::string::npos) << text;
    ASSERT_TRUE(seen.still) << r.video;
    EXPECT_EQ(seen.still->size, r.picture) << r.video;
    // Seen again, with the facts kept from the first look: the same facts and picture.
    SourceLook again = look(r.video, 0.5, &memo, probed, &runs);
    EXPECT_EQ(runs, 1) << r.video;
    EXPECT_EQ(facts_text(again.facts, again.file_bytes), text);
    ASSERT_TRUE(again.still) << r.video;
    EXPECT_EQ(again.still->size, seen.still->size) << r.video;
    EXPECT_LE(mean_difference(*again.still, *seen.still), 0.0) << r.video;
  }
  }
  // The HDR picture is tone-mapped: as colourful as its SDR original, not grey.
  SourceLook sdr = look(portrait, 0.5), pq = look(hdr, 0.5);
  ASSERT_TRUE(sdr.still && pq.still);
  EXPECT_GT(colourfulness(*pq.still), 0.6 * colourfulness(*sdr.still));
}

TEST(PreviewSource, KeptFactsGoWhenTheFileChanges) {
  TempDir dir;
  const std::string video = dir.file("变 clip.mp4");
  testing::make_video(video, "320x180", 1, false);
  FactsMemo memo;
  EXPECT_EQ(look(video, std::nullopt, &memo).still->size, (PictureSize{320, 180}));
  ASSERT_TRUE(memo.find(video));
  testing::make_video(video, "160x160", 2, true);  // another video under the same name
  SourceLook seen = look(video, std::nullopt, &memo);
  EXPECT_EQ(seen.facts.width, 160);
  EXPECT_TRUE(seen.facts.has_audio);
  ASSERT_TRUE(seen.still);
  EXPECT_EQ(seen.still->size, (PictureSize{160, 160}));
}

TEST(PreviewSource, UnreadableFileGivesTheMessage) {
  TempDir dir;
  const std::string broken = dir.write("broken.mp4", "this is not a video at all");
  SourceLook seen = look(broken);
  EXPECT_EQ(seen.problem, kUnreadableVideo);
  EXPECT_FALSE(seen.still);
}

TEST(PreviewSource, StartBeyondTheEndGivesFactsWithoutPicture) {
  TempDir dir;
  const std::string video = dir.file("short.mp4");
  testing::make_video(video, "160x90", 1, false);
  SourceLook seen = look(video, 30.0);
  EXPECT_TRUE(seen.problem.empty());
  EXPECT_FALSE(seen.still);
}

size_t distinct_frames(const DecodedFrames& f) {
  std::set<std::string> seen;
  for (int i = 0; i < f.count; ++i) seen.insert(std::string(f.frame(i), rgb_bytes(f.size)));
  return seen.size();
}

TEST(PreviewTrial, EachFormMakesWhatARunMakesAndDecodesToMovingFrames) {
  TempDir dir;
  const std::string video = dir.file("源 a.mp4");
  testing::make_video(video, "320x180", 2, true);
  struct Row {
    std::string mode;
    std::string codec;  // of the result (the clip for the live package)
  };
  const Row rows[] = {{"GIF", "gif"}, {"WebP动图", "webp"}, {"MP4短循环", "h264"},
                      {"WebM短循环", "vp9"}, {"抖音实况素材", "h264"}};
  for (const Row& r : rows) {
    TrialFolder folder;
    std::atomic<bool> stop{false};
    BatchCancel cancel(stop);
    TrialRequest request{.ffmpeg = kFfmpeg,
                         .video = video,
                         .run = {.output_mode = r.mode, .width = 160, .fps = 8, .gif_colors = 32,
                                 .duration_limit = 2.0},
                         .include_params = true,
                         .gif_colors_text = "32"};
    std::vector<double> percents;
    TrialResult result = run_trial(request, folder.path(), cancel,
                                   [&](const RunProgress& p) { percents.push_back(p.percent); });
    ASSERT_TRUE(result.ok) << r.mode << ": " << result.error;
    EXPECT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100.0) << r.mode;
    EXPECT_GT(result.bytes, 0u);
    const bool live = r.mode == "抖音实况素材";
    EXPECT_EQ(result.live_package, live);
    const std::string clip = live ? result.output + "/动态视频.mov" : result.output;
    if (live) {
      EXPECT_TRUE(platform::is_regular_file(result.output + "/封面.jpg"));
      EXPECT_TRUE(platform::is_regular_file(result.output + "/发布建议.txt"));
    } else {
      EXPECT_EQ(std::filesystem::path(result.output).extension(),
                output_mode_ext(r.mode));
    }
    if (r.codec != "webp") {  // FFmpeg 5.1 cannot read animated WebP; decoded frames show below
      auto streams = testing::probe(clip);
      ASSERT_FALSE(streams.empty()) << r.mode;
      EXPECT_EQ(streams[0].codec, r.codec) << r.mode;
    }

    SystemProcessRunner runner;
    std::string error;
    auto frames = decode_result(runner, kFfmpeg, result.output, live, "", error);
    if (r.codec == "webp" && !frames) {  // see above: then the frames before the encoder
      ToneMapSupport support;
      frames = decode_before_encoder(runner,
                                     {.ffmpeg = kFfmpeg, .input = video, .width = 160, .fps = 8,
                                      .duration_limit = 2.0},
                                     support, error);
      ASSERT_TRUE(frames) << error;
      EXPECT_TRUE(frames->before_encoder);
      EXPECT_EQ(frames->count, 16);
    }
    ASSERT_TRUE(frames) << r.mode << ": " << error;
    EXPECT_GE(distinct_frames(*frames), 2u) << r.mode;
    EXPECT_EQ(frames->size, (PictureSize{160, 90})) << r.mode;
    if (live) EXPECT_EQ(frames->play_order.front(), 0);  // the cover first
  }
}

}  // namespace
}  // namespace lumivex
