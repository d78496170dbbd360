// A video's facts from FFmpeg's report on opening it: recorded reports of SDR, PQ, HLG,
// rotated, raw and Dolby Vision streams; the colour plan each gives; the tone-mapping chain
// as text; the filter list.
#include "convert/media_facts.h"

#include <gtest/gtest.h>

#include "base/path_flavour.h"
#include "convert/hdr_tone_map.h"
#include "support/fake_ffmpeg_answers.h"

namespace lumivex {
namespace {

// FFmpeg's closing complaint when run with only an input; every recorded report ends with it.
const std::string kEnd = "At least one output file must be specified\n";

// A whole report for "clip.mov": header, metadata, the given duration line (3.00 s by default),
// the stream lines and the closing line.
std::string report(const std::string& streams, const std::string& duration =
                                                   "  Duration: 00:00:03.00, start: 0.000000, bitrate: 732 kb/s\n") {
  return "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'clip.mov':\n"
         "  Metadata:\n"
         "    major_brand     : qt  \n"
         "    encoder         : Lavf59.27.100\n" +
         duration + streams + kEnd;
}

// A 10-bit portrait HEVC stream tagged as matrix/primaries/transfer bt2020nc/bt2020/smpte2084.
const std::string kHevcPq =
    "  Stream #0:0[0x1]: Video: hevc (Main 10) (hvc1 / 0x31637668), yuv420p10le(tv, "
    "bt2020nc/bt2020/smpte2084, progressive), 1080x1920 [SAR 1:1 DAR 9:16], 721 kb/s, 30 fps, "
    "30 tbr, 15360 tbn (default)\n"
    "    Metadata:\n"
    "      handler_name    : VideoHandler\n";
// A 10-bit HEVC stream tagged with the arib-std-b67 transfer and no aspect ratio field.
const std::string kHlg =
    "  Stream #0:0[0x1](und): Video: hevc (Main 10) (hvc1 / 0x31637668), yuv420p10le(tv, "
    "bt2020nc/bt2020/arib-std-b67), 1920x1080, 9814 kb/s, 29.97 fps, 29.97 tbr, 600 tbn (default)\n";
const std::string kAac =
    "  Stream #0:1[0x2](und): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, stereo, fltp, "
    "128 kb/s (default)\n";

// Dolby Vision as phones write it: an HEVC stream whose side data holds the configuration.
std::string dolby_vision(const std::string& colours, int profile, int compatibility) {
  // The colours text goes right after "tv", so "" leaves only the range. Each stream also carries
  // a -90 degree display matrix after the configuration record.
  return "  Stream #0:0[0x1](und): Video: hevc (Main 10) (dvh1 / 0x31687664), yuv420p10le(tv" +
         colours + "), 1920x1080, 12000 kb/s, 30 fps, 30 tbr, 600 tbn (default)\n"
         "    Metadata:\n"
         "      handler_name    : Core Media Video\n"
         "    Side data:\n"
         "      DOVI configuration record: version: 1.0, profile: " + std::to_string(profile) +
         ", level: 5, rpu flag: 1, el flag: 0, bl flag: 1, compatibility id: " +
         std::to_string(compatibility) + "\n" +
         "      displaymatrix: rotation of -90.00 degrees\n";
}

TEST(MediaFacts, RecordedReports) {
  // A report, the facts expected from it, and the HDR kind and Dolby-Vision-only flag of the
  // colour plan built from those facts.
  struct Case {
    std::string name;
    std::string report;
    MediaFacts facts;
    HdrKind hdr;
    bool dolby_vision_only;
  };
  using DV = DolbyVision;
  // "unknown" tags stay empty, and a SAR of "72:72" is kept as written. "N/A" leaves the duration
  // unset, and 00:01:02.50 reads as 62.5. An attached cover picture is skipped for the real video
  // stream, a "10 bpc" note does not hide the range, and "1k fps" reads as 1000. An untagged Dolby
  // Vision 8.1 stream still plans as PQ. Profile 5 plans as no HDR yet Dolby-Vision-only, even
  // when tagged PQ.
  const std::vector<Case> cases = {
      {"SDR h264", testing::kSdrFactsReport,
       {.has_video = true, .duration = 1.0, .width = 320, .height = 180,
        .sample_aspect_ratio = "1:1", .frame_rate = 25, .pixel_format = "yuv420p", .bit_depth = 8},
       HdrKind::kNone, false},
      {"SDR tagged BT.709, with audio",
       report("  Stream #0:0[0x1](und): Video: h264 (High) (avc1 / 0x31637661), yuv420p(tv, "
              "bt709, progressive), 320x180 [SAR 1:1 DAR 16:9], 252 kb/s, 29.97 fps, 29.97 tbr, "
              "30k tbn (default)\n" + kAac),
       {.has_video = true, .duration = 3.0, .width = 320, .height = 180,
        .sample_aspect_ratio = "1:1", .frame_rate = 29.97, .pixel_format = "yuv420p",
        .bit_depth = 8, .transfer = "bt709", .primaries = "bt709", .matrix = "bt709",
        .range = "tv", .has_audio = true},
       HdrKind::kNone, false},
      {"BT.601 full range, partly unknown",
       report("  Stream #0:0: Video: mjpeg (Baseline), yuvj420p(pc, bt470bg/unknown/unknown), "
              "640x480 [SAR 72:72 DAR 4:3], 25 tbr, 25 tbn\n"),
       {.has_video = true, .duration = 3.0, .width = 640, .height = 480,
        .sample_aspect_ratio = "72:72", .frame_rate = 25, .pixel_format = "yuvj420p",
        .bit_depth = 8, .matrix = "bt470bg", .range = "pc"},
       HdrKind::kNone, false},
      {"HEVC PQ", report(kHevcPq),
       {.has_video = true, .duration = 3.0, .width = 1080, .height = 1920,
        .sample_aspect_ratio = "1:1", .frame_rate = 30, .pixel_format = "yuv420p10le",
        .bit_depth = 10, .transfer = "smpte2084", .primaries = "bt2020", .matrix = "bt2020nc",
        .range = "tv"},
       HdrKind::kPq, false},
      {"HLG with audio, started late",
       report(kHlg + kAac, "  Duration: 00:01:02.50, start: 0.021333, bitrate: 9950 kb/s\n"),
       {.has_video = true, .duration = 62.5, .start = 0.021333, .width = 1920, .height = 1080,
        .frame_rate = 29.97, .pixel_format = "yuv420p10le", .bit_depth = 10,
        .transfer = "arib-std-b67", .primaries = "bt2020", .matrix = "bt2020nc", .range = "tv",
        .has_audio = true},
       HdrKind::kHlg, false},
      {"rotated",
       report("  Stream #0:0[0x1](und): Video: h264 (Constrained Baseline) (avc1 / 0x31637661), "
              "yuv420p(progressive), 320x180 [SAR 1:1 DAR 16:9], 612 kb/s, 25 fps, 25 tbr, "
              "12800 tbn (default)\n    Metadata:\n      handler_name    : VideoHandler\n"
              "    Side data:\n      displaymatrix: rotation of 90.00 degrees\n"),
       {.has_video = true, .duration = 3.0, .width = 320, .height = 180,
        .sample_aspect_ratio = "1:1", .frame_rate = 25, .rotation = 90,
        .pixel_format = "yuv420p", .bit_depth = 8},
       HdrKind::kNone, false},
      {"raw stream without a duration",
       "Input #0, h264, from 'raw.h264':\n  Duration: N/A, bitrate: N/A\n"
       "  Stream #0:0: Video: h264 (High), yuv420p(progressive), 32x18 [SAR 1:1 DAR 16:9], "
       "25 fps, 25 tbr, 1200k tbn\n" + kEnd,
       {.has_video = true, .width = 32, .height = 18, .sample_aspect_ratio = "1:1",
        .frame_rate = 25, .pixel_format = "yuv420p", .bit_depth = 8},
       HdrKind::kNone, false},
      {"Dolby Vision 8.4 (HLG base)",
       report(dolby_vision(", bt2020nc/bt2020/arib-std-b67", 8, 4) + kAac),
       {.has_video = true, .duration = 3.0, .width = 1920, .height = 1080, .frame_rate = 30,
        .rotation = -90, .pixel_format = "yuv420p10le", .bit_depth = 10,
        .transfer = "arib-std-b67", .primaries = "bt2020", .matrix = "bt2020nc", .range = "tv",
        .has_audio = true, .dolby_vision = DV{.profile = 8, .compatibility_id = 4}},
       HdrKind::kHlg, false},
      {"Dolby Vision 8.1 (PQ base), untagged",
       report(dolby_vision("", 8, 1)),
       {.has_video = true, .duration = 3.0, .width = 1920, .height = 1080, .frame_rate = 30,
        .rotation = -90, .pixel_format = "yuv420p10le", .bit_depth = 10, .range = "tv",
        .dolby_vision = DV{.profile = 8, .compatibility_id = 1}},
       HdrKind::kPq, false},
      {"Dolby Vision 5 (no compatible base), tagged PQ",
       report(dolby_vision(", bt2020nc/bt2020/smpte2084", 5, 0)),
       {.has_video = true, .duration = 3.0, .width = 1920, .height = 1080, .frame_rate = 30,
        .rotation = -90, .pixel_format = "yuv420p10le", .bit_depth = 10,
        .transfer = "smpte2084", .primaries = "bt2020", .matrix = "bt2020nc", .range = "tv",
        .dolby_vision = DV{.profile = 5, .compatibility_id = 0}},
       HdrKind::kNone, true},
      {"cover picture before the video, 10 bpc note",
       report("  Stream #0:0: Video: mjpeg (Baseline), yuvj420p(pc, bt470bg/unknown/unknown), "
              "600x600, 90k tbr, 90k tbn (attached pic)\n"
              "  Stream #0:1: Video: prores (HQ) (apch / 0x68637061), yuv422p10le(10 bpc, tv, "
              "bt709, progressive), 1280x720, 1k fps, 1k tbr, 12800 tbn\n"),
       {.has_video = true, .duration = 3.0, .width = 1280, .height = 720, .frame_rate = 1000,
        .pixel_format = "yuv422p10le", .bit_depth = 10, .transfer = "bt709",
        .primaries = "bt709", .matrix = "bt709", .range = "tv"},
       HdrKind::kNone, false},
      {"not a video",
       "clip.mov: Invalid data found when processing input\n", {}, HdrKind::kNone, false},
      {"nothing", "", {}, HdrKind::kNone, false},
  };
  // Fields are compared one by one so a failure names the field and, through the trace, the case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MediaFacts f = parse_media_facts(c.report);
    const MediaFacts& e = c.facts;
    EXPECT_EQ(f.has_video, e.has_video);
    EXPECT_EQ(f.duration, e.duration);
    // Start and rotation are doubles, compared with DOUBLE_EQ.
    EXPECT_DOUBLE_EQ(f.start, e.start);
    EXPECT_EQ(f.width, e.width);
    EXPECT_EQ(f.height, e.height);
    EXPECT_EQ(f.sample_aspect_ratio, e.sample_aspect_ratio);
    EXPECT_EQ(f.frame_rate, e.frame_rate);
    EXPECT_DOUBLE_EQ(f.rotation, e.rotation);
    EXPECT_EQ(f.pixel_format, e.pixel_format);
    EXPECT_EQ(f.bit_depth, e.bit_depth);
    EXPECT_EQ(f.transfer, e.transfer);
    EXPECT_EQ(f.primaries, e.primaries);
    EXPECT_EQ(f.matrix, e.matrix);
    EXPECT_EQ(f.range, e.range);
    EXPECT_EQ(f.has_audio, e.has_audio);
    // Profile and compatibility id are compared only when both sides hold a configuration.
    ASSERT_EQ(f.dolby_vision.has_value(), e.dolby_vision.has_value());
    if (e.dolby_vision) {
      EXPECT_EQ(f.dolby_vision->profile, e.dolby_vision->profile);
      EXPECT_EQ(f.dolby_vision->compatibility_id, e.dolby_vision->compatibility_id);
    }
    // The plan is built from the parsed facts, so a parsing error shows up here too.
    ColourPlan plan = colour_plan(f);
    EXPECT_EQ(plan.hdr, c.hdr);
    EXPECT_EQ(plan.dolby_vision_only, c.dolby_vision_only);
  }
}

// FFmpeg prints the input's name as it is; a name that holds a line of a report is taken out
// before reading, so an SDR video named like an HDR stream stays SDR.
TEST(MediaFacts, TheInputsNameIsNeverRead) {
  // The name holds a fake duration line, a PQ stream, and a rotation, wrapped in quotes and line
  // breaks.
  const std::string name = "/v/x':\n  Duration: N/A\n" + kHevcPq + "    Side data:\n"
                           "      displaymatrix: rotation of 90.00 degrees\n'.mp4";
  std::string text = testing::kSdrFactsReport;
  // Only the name in the header is replaced; "clip.mp4" is 8 characters long.
  text.replace(text.find("clip.mp4"), 8, name);
  // With the name passed in, its text is removed before parsing, so only the real SDR report is
  // read.
  MediaFacts f = parse_media_facts(text, name);
  EXPECT_EQ(f.duration, 1.0);
  EXPECT_EQ(f.width, 320);
  EXPECT_EQ(f.transfer, "");
  EXPECT_DOUBLE_EQ(f.rotation, 0);
  EXPECT_EQ(colour_plan(f).hdr, HdrKind::kNone);
}

TEST(MediaFacts, DolbyVisionBaseLayers) {
  // The expected base-layer transfer per profile and compatibility id. Ids 1 and 6 give PQ, 4
  // gives HLG, and 2 gives bt709. Profile 5, and ids 0 and 3 under profile 8, give none.
  const std::vector<std::tuple<int, int, std::string>> cases = {
      {8, 1, "smpte2084"}, {8, 4, "arib-std-b67"}, {8, 2, "bt709"}, {8, 6, "smpte2084"},
      {7, 6, "smpte2084"}, {9, 2, "bt709"},        {5, 0, ""},      {5, 1, ""},
      {8, 0, ""},          {8, 3, ""},
  };
  for (const auto& [profile, id, transfer] : cases)
    EXPECT_EQ(dolby_vision_base_transfer({.profile = profile, .compatibility_id = id}), transfer)
        << profile << "." << id;
  // An SDR base layer converts as SDR, whatever the stream's tags say.
  MediaFacts sdr_base{.transfer = "smpte2084",
                      .dolby_vision = DolbyVision{.profile = 9, .compatibility_id = 2}};
  EXPECT_EQ(colour_plan(sdr_base).hdr, HdrKind::kNone);
  EXPECT_FALSE(colour_plan(sdr_base).dolby_vision_only);
}

TEST(MediaFacts, CommandTakesThePathAsAPath) {
  // The folder is written in the host's own path form, so the join follows the native flavour.
  const std::string folder = kNativeFlavour == PathFlavour::windows ? "C:\\work" : "/work";
  const Argv argv = media_facts_command("/bin/ff", "-x.mp4", folder);
  // The value after -i is the joined path, so it begins with the folder, not with '-'.
  EXPECT_EQ(argv, (Argv{"/bin/ff", "-hide_banner", "-i", join_path(folder, "-x.mp4")}));
}

TEST(HdrToneMap, ChainAsText) {
  // No HDR gives an empty chain. PQ and HLG differ only in tin: the stream is made linear at 100
  // nits, turned to float RGB and bt709 primaries, and mobius-tone-mapped. It is then put back to
  // bt709 transfer and matrix at limited range.
  EXPECT_EQ(tone_map_filter(HdrKind::kNone), "");
  EXPECT_EQ(tone_map_filter(HdrKind::kPq),
            "format=yuv444p10le,zscale=tin=smpte2084:pin=bt2020:min=bt2020nc:t=linear:npl=100,format=gbrpf32le,"
            "zscale=p=bt709,tonemap=tonemap=mobius:param=0.8:desat=0,"
            "zscale=t=bt709:m=bt709:r=tv,format=yuv444p");
  EXPECT_EQ(tone_map_filter(HdrKind::kHlg),
            "format=yuv444p10le,zscale=tin=arib-std-b67:pin=bt2020:min=bt2020nc:t=linear:npl=100,format=gbrpf32le,"
            "zscale=p=bt709,tonemap=tonemap=mobius:param=0.8:desat=0,"
            "zscale=t=bt709:m=bt709:r=tv,format=yuv444p");
}

TEST(HdrToneMap, FilterList) {
  // Both filters must appear by their own names in the name column.
  const std::string both =
      "Filters:\n  T.. = Timeline support\n"
      " ... tonemap           V->V       Conversion to/from different dynamic ranges.\n"
      " .S. zscale            V->V       Apply resizing, colorspace and bit depth conversion.\n";
  EXPECT_TRUE(lists_tone_map_filters(both));
  EXPECT_FALSE(lists_tone_map_filters(" .S. zscale            V->V       Apply resizing.\n"));
  // A near name such as tonemap_opencl, or the words in a description, does not count as a listed
  // filter.
  EXPECT_FALSE(lists_tone_map_filters(
      " ... tonemap_opencl    V->V       Perform HDR to SDR conversion with tonemapping.\n"
      " ... scale             V->V       uses zscale and tonemap words.\n"));
  EXPECT_FALSE(lists_tone_map_filters(""));
  // The filter list comes from running FFmpeg with -filters and no banner.
  EXPECT_EQ(filter_list_command("/bin/ff"), (Argv{"/bin/ff", "-hide_banner", "-filters"}));
}

}  // namespace
}  // namespace lumivex
