// The preview's pure parts: sizes, the frame budget, the decode commands and the texts.
#include "convert/preview_plan.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "convert/ffmpeg_path.h"
#include "convert/hdr_tone_map.h"
#include "convert/preview_frames.h"

namespace lumivex {
namespace {

// Pictures shrink to fit the box with their aspect kept and never grow. For 1080×1920 in 480×360
// the height limits: 360/1920 = 0.1875, and 1080 × 0.1875 = 202.5 gives 203. For 4000×2 the scale
// is 0.12, and a height of 0.24 is raised to 1. A zero side gives 0×0.
TEST(PreviewPlan, PicturesFitTheBoxWithoutGrowing) {
  struct Row {
    PictureSize size, box, fit;
  };
  const Row rows[] = {
      {{1920, 1080}, {480, 360}, {480, 270}},
      {{1080, 1920}, {480, 360}, {203, 360}},
      {{320, 240}, {480, 360}, {320, 240}},   // small stays as it is
      {{640, 480}, {480, 360}, {480, 360}},   // same aspect: the whole box
      {{4000, 2}, {480, 360}, {480, 1}},      // never thinner than one pixel
      {{0, 1080}, {480, 360}, {0, 0}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(fit_into(r.size, r.box), r.fit) << r.size.width << "x" << r.size.height;
  }
}

// Quarter turns of either sign, 270 included, swap width and height; 180 keeps them.
TEST(PreviewPlan, RotationSwapsTheShownSize) {
  MediaFacts facts{.has_video = true, .width = 640, .height = 360};
  for (double degrees : {90.0, -90.0, 270.0}) {
    facts.rotation = degrees;
    EXPECT_EQ(display_size(facts), (PictureSize{360, 640})) << degrees;
  }
  facts.rotation = 180;
  EXPECT_EQ(display_size(facts), (PictureSize{640, 360}));
}

// The budget is 300 frames, or fewer when 300 RGB frames would pass kMaxHeldBytes, but never fewer
// than one. 480×360 × 3 bytes = 518400 a frame, so 300 frames fit. A single 20000×20000 frame is
// already over the limit yet still gets 1.
TEST(PreviewPlan, BudgetHoldsAtMost300FramesAnd256Megabytes) {
  EXPECT_EQ(frame_budget({480, 360}), 300);
  EXPECT_EQ(frame_budget({1920, 1080}), static_cast<int>(kMaxHeldBytes / (1920 * 1080 * 3)));
  EXPECT_EQ(frame_budget({20000, 20000}), 1);
  EXPECT_LE(frame_budget({1920, 1080}) * rgb_bytes({1920, 1080}), kMaxHeldBytes);
}

// 18 bytes at 6 a frame give 3 whole frames, and the 2 trailing bytes are dropped. Under a cap of
// 5 nothing is sampled. With a cap of 2 only the first 12 bytes stay, and sampled marks that more
// frames were there.
TEST(PreviewPlan, RawOutputIsCutIntoWholeFramesAndSaysWhenItGoesOn) {
  const PictureSize size{2, 1};  // 6 bytes a frame
  DecodedFrames three = frames_from_raw(std::string(18, 'x') + "yy", size, 5);
  EXPECT_EQ(three.count, 3);
  EXPECT_FALSE(three.sampled);
  EXPECT_EQ(three.play_order, (std::vector<int>{0, 1, 2}));
  DecodedFrames capped = frames_from_raw(std::string(18, 'x'), size, 2);
  EXPECT_EQ(capped.count, 2);
  EXPECT_TRUE(capped.sampled);
  EXPECT_EQ(capped.pixels.size(), 12u);
}

// The seek "-ss 5.0" comes before -i, and the path goes through ffmpeg_path_arg, so "-a b.mp4" is
// never read as an option. Without a start there are two fewer arguments, so index 12 is the -vf
// value. The check fixes the tone-map prefix after the scale and takes the rest from ":pin=" on
// from the value itself.
TEST(PreviewPlan, StillCommandSeeksScalesAndToneMapsLikeTheOutputs) {
  Argv sdr = still_frame_command("ffmpeg", "-a b.mp4", 5.0, {480, 270}, HdrKind::kNone, "/w");
  EXPECT_EQ(sdr, (Argv{"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-ss", "5.0",
                       "-i", ffmpeg_path_arg("-a b.mp4", "/w"), "-map", "0:v:0", "-frames:v", "1", "-vf",
                       "scale=480:270:flags=bilinear", "-an", "-sn", "-f", "rawvideo",
                       "-pix_fmt", "rgb24", "pipe:1"}));
  Argv hdr = still_frame_command("ffmpeg", "/v.mov", std::nullopt, {203, 360}, HdrKind::kPq, "/w");
  EXPECT_EQ(std::count(hdr.begin(), hdr.end(), "-ss"), 0);
  EXPECT_EQ(hdr[12], "scale=203:360:flags=bilinear," + std::string("format=yuv444p10le,zscale=tin=smpte2084") +
                         hdr[12].substr(hdr[12].find(":pin=")));
}

// look_part gives which picture of the one run fits the source: 0 for SDR, 1 for PQ, 2 for HLG. It
// gives nullopt when the source's tags differ from those the tone-map filters take for granted,
// such as full range or an HLG transfer under the PQ kind.
TEST(PreviewPlan, LookCommandReadsTheFactsAndOnePictureInOneRun) {
  Argv argv = look_command("ffmpeg", "-a b.mp4", 5.0, {480, 360}, false, "/w");
  const auto input = std::find(argv.begin(), argv.end(), "-i");
  ASSERT_NE(input, argv.end());
  EXPECT_EQ(*(input + 1), ffmpeg_path_arg("-a b.mp4", "/w"));  // never read as an option
  EXPECT_EQ(std::count(argv.begin(), argv.end(), "-loglevel"), 0);  // the input's report stays
  EXPECT_EQ(*(std::find(argv.begin(), argv.end(), "-ss") + 1), "5.0");
  EXPECT_EQ(Argv(argv.end() - 7, argv.end()),
            (Argv{"-an", "-sn", "-f", "image2pipe", "-c:v", "ppm", "pipe:1"}));
  // With the tone-mapped pictures, each is made by the filters a run's output uses.
  const Argv with = look_command("ffmpeg", "/v.mov", std::nullopt, {480, 360}, true, "/w");
  const std::string stacked = *(std::find(with.begin(), with.end(), "-vf") + 1);
  for (HdrKind kind : {HdrKind::kPq, HdrKind::kHlg})
    EXPECT_NE(stacked.find(tone_map_filter(kind)), std::string::npos);
  // The tone-mapped pictures count only for a source tagged as they take for granted.
  const MediaFacts pq{.transfer = "smpte2084", .primaries = "bt2020", .matrix = "bt2020nc",
                      .range = "tv"};
  MediaFacts full = pq, hlg = pq;
  full.range = "pc";
  hlg.transfer = "arib-std-b67";
  EXPECT_EQ(look_part(MediaFacts{}, HdrKind::kNone), 0);
  EXPECT_EQ(look_part(pq, HdrKind::kPq), 1);
  EXPECT_EQ(look_part(hlg, HdrKind::kHlg), 2);
  EXPECT_EQ(look_part(full, HdrKind::kPq), std::nullopt);
  EXPECT_EQ(look_part(hlg, HdrKind::kPq), std::nullopt);  // a Dolby Vision base of another kind
}

// Only P6 with a maximum of 255 is read, with header fields split by any white space and exactly
// width × height × 3 pixel bytes taken. Short data, grey, 16-bit, a zero side, a missing separator
// after the maximum, and a size larger than the data all give nothing.
TEST(PreviewPlan, PpmPictureReadsOnlyWhatFfmpegWrites) {
  const std::string pixels(2 * 3 * 3, 'p');  // 2×3
  struct Row {
    std::string data;
    bool read;
  };
  const Row rows[] = {
      {"P6\n2 3\n255\n" + pixels, true},
      {"P6 2 3 255 " + pixels + "more", true},   // bytes after the picture are not a frame
      {"P6\n2 3\n255\n" + pixels.substr(1), false},  // short
      {"P5\n2 3\n255\n" + pixels, false},     // grey
      {"P6\n2 3\n65535\n" + pixels + pixels, false},  // 16 bits
      {"P6\n0 3\n255\n", false},
      {"P6\n2 3\n255", false},                 // no separator, no pixels
      {"P6\n99999999 3\n255\n" + pixels, false},
      {"", false},
  };
  for (const Row& r : rows) {
    auto frame = frame_from_ppm(r.data);
    // Only the start of the data goes into the message, so the header shows without the pixel
    // bytes.
    EXPECT_EQ(frame.has_value(), r.read) << r.data.substr(0, 14);
    if (frame) {
      EXPECT_EQ(frame->size, (PictureSize{2, 3}));
      EXPECT_EQ(frame->count, 1);
      EXPECT_EQ(frame->pixels, pixels);
    }
  }
}

// The frame limit goes in as given, after the same input and scale arguments as the still command
// but without a seek.
TEST(PreviewPlan, FramesCommandLimitsTheFrames) {
  Argv argv = frames_command("ffmpeg", "/t/a.gif", {480, 270}, 301, "/w");
  EXPECT_EQ(argv, (Argv{"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-i",
                        ffmpeg_path_arg("/t/a.gif", "/w"), "-map", "0:v:0", "-frames:v", "301", "-vf",
                        "scale=480:270:flags=bilinear", "-an", "-sn", "-f", "rawvideo",
                        "-pix_fmt", "rgb24", "pipe:1"}));
}

// A long duration adds minutes and seconds: 75.5 s is "1 分 15 秒". A rotated source shows its
// displayed size as well. A missing duration, rate or file size reads 未知. 1572864 bytes = 1.5 ×
// 1048576 prints "1.50 MB".
TEST(PreviewPlan, FactsTextNamesEveryFact) {
  struct Row {
    const char* name;
    MediaFacts facts;
    std::optional<std::uintmax_t> bytes;
    const char* text;
  };
  const Row rows[] = {
      {"landscape with sound",
       {.has_video = true, .duration = 3.0, .width = 640, .height = 360, .frame_rate = 25,
        .has_audio = true},
       1572864,
       "时长：3.00 秒\n尺寸：640×360\n帧率：25 fps\n旋转：无\nHDR：否\n声音：有\n文件大小：1.50 MB"},
      {"rotated, long, unknown rate",
       {.has_video = true, .duration = 75.5, .width = 640, .height = 360, .rotation = -90},
       std::nullopt,
       "时长：75.50 秒（1 分 15 秒）\n尺寸：640×360（显示为 360×640）\n帧率：未知\n旋转：-90°\n"
       "HDR：否\n声音：无\n文件大小：未知"},
      {"HLG, no duration",
       {.has_video = true, .width = 360, .height = 640, .frame_rate = 29.97,
        .transfer = "arib-std-b67"},
       0,
       "时长：未知\n尺寸：360×640\n帧率：29.97 fps\n旋转：无\nHDR：是（HLG），预览与输出均转换为 SDR\n"
       "声音：无\n文件大小：0.00 MB"},
  };
  for (const Row& r : rows) EXPECT_EQ(facts_text(r.facts, r.bytes), r.text) << r.name;
}

TEST(PreviewPlan, TrialTextsAndProgress) {
  EXPECT_EQ(trial_text({.output_mode = "GIF", .bytes = 1048576, .seconds = 2.44,
                        .size = {480, 270}, .frame_rate = 8, .frames_held = 16}),
            "GIF · 1.00 MB · 用时 2.4 秒 · 480×270 · 8 fps");
  EXPECT_EQ(trial_text({.output_mode = "MP4短循环", .bytes = 0, .seconds = 1, .size = {480, 270},
                        .frame_rate = 25, .frames_held = 300, .sampled = true}),
            "MP4短循环 · 0.00 MB · 用时 1.0 秒 · 480×270 · 25 fps\n"
            "画面较多，只播放前 300 帧（预览样本）");
  EXPECT_EQ(trial_progress_text({.percent = 42.7}), "试转中… 42%");
  EXPECT_EQ(trial_progress_text({.percent = 10, .seconds_left = 3.4}), "试转中… 10%，剩余约 4 秒");
  EXPECT_EQ(frame_interval_ms(8.0), 125);
  EXPECT_EQ(frame_interval_ms(std::nullopt), 100);
  EXPECT_EQ(frame_interval_ms(0.1), 1000);
}

}  // namespace
}  // namespace lumivex
