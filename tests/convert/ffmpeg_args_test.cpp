// The argument vectors of every output form, element by element, for the three kinds of
// export range: a fixed first-seconds range, a custom start and duration, the whole video.
#include "convert/ffmpeg_args.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/path_flavour.h"
#include "convert/hdr_tone_map.h"

namespace lumivex {
namespace {

// seconds_text gives the shortest digits that read back to the same double, with ".0" added when
// they form a whole number. Exponent form starts below 0.0001 and at 1e16, so 1e15 is spelled in
// full while 1e16 becomes "1e+16".
TEST(SecondsText, ShortestRoundTripWithPoint) {
  const std::vector<std::pair<double, std::string>> cases = {
      {2.0, "2.0"},   {2.5, "2.5"},     {0.1, "0.1"},     {10.0, "10.0"}, {0.0, "0.0"},
      {1e-05, "1e-05"}, {1.5e-05, "1.5e-05"}, {0.0001, "0.0001"}, {1e16, "1e+16"},
      {1e15, "1000000000000000.0"}, {123.456, "123.456"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(seconds_text(value), text) << text;
}

// FFmpeg refuses a time written with an exponent, so its arguments spell out the same
// shortest digits in full.
TEST(SecondsText, FfmpegArgumentsHaveNoExponent) {
  // These are the same digits as seconds_text, spelled without an exponent: 1e-05 becomes
  // "0.00001" and 1e16 becomes "10000000000000000.0", keeping the trailing ".0".
  const std::vector<std::pair<double, std::string>> cases = {
      {2.0, "2.0"},         {2.5, "2.5"},           {0.1, "0.1"},       {0.0, "0.0"},
      {1e-05, "0.00001"},   {1.5e-05, "0.000015"},  {0.0001, "0.0001"},
      {1e16, "10000000000000000.0"}, {1e15, "1000000000000000.0"}, {123.456, "123.456"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(ffmpeg_seconds_text(value), text) << text;
}

// Every expected vector starts with this prefix. "/bin/ff" matches the ffmpeg field of the inputs
// below, "-y" overwrites the output, and "-progress pipe:1" sends FFmpeg's progress report to
// standard output.
const std::vector<std::string> kLead = {"/bin/ff", "-hide_banner", "-loglevel", "error", "-y",
                                        "-nostats", "-progress", "pipe:1"};

// Joins the parts in order into one Argv. An empty part, such as the whole-video seek_limit, adds
// nothing.
Argv concat(std::initializer_list<std::vector<std::string>> parts) {
  Argv out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// seek_limit sits between kLead and "-i" in every command except the cover's. The cover never gets
// "-t" and uses cover_seek instead.
struct RangeCase {
  const char* name;
  std::optional<double> start, duration;
  std::vector<std::string> seek_limit;  // before "-i" in every command but the cover
  std::vector<std::string> cover_seek;
};

// A start of 0.0 puts no "-ss" in seek_limit, and no duration puts no "-t". The cover seeks to
// 0.10 when the start is zero or absent, and to the start itself otherwise (for example, 2.5 gives
// "-ss 2.5").
const std::vector<RangeCase> kRanges = {
    {"first 3 s", 0.0, 3.0, {"-t", "3.0"}, {"-ss", "0.10"}},
    {"custom 2.5 + 4", 2.5, 4.0, {"-ss", "2.5", "-t", "4.0"}, {"-ss", "2.5"}},
    {"whole video", std::nullopt, std::nullopt, {}, {"-ss", "0.10"}},
    {"start, no limit", 1.0, std::nullopt, {"-ss", "1.0"}, {"-ss", "1.0"}},
    {"tiny start, huge limit", 1e-05, 1e16, {"-ss", "0.00001", "-t", "10000000000000000.0"},
     {"-ss", "0.00001"}},
};

TEST(FfmpegArgs, EveryFormForEveryRange) {
  for (const RangeCase& r : kRanges) {
    SCOPED_TRACE(r.name);
    // The fields are positional: executable, input, width 480, fps 8, GIF colours 96, start,
    // duration.
    FfmpegInput in{"/bin/ff", "/in/a b.mp4", 480, 8, 96, r.start, r.duration};
    Argv head = concat({kLead, r.seek_limit, {"-i", "/in/a b.mp4"}});
    // This is the first GIF pass. max_colors comes from the GIF colour count, and "-update 1"
    // writes one picture to the palette file.
    EXPECT_EQ(gif_palette_command(in, "/o/p.png"),
              concat({head,
                      {"-vf",
                       "fps=8,scale=480:-1:flags=lanczos,palettegen=max_colors=96:stats_mode=diff",
                       "-update", "1", "/o/p.png"}}));
    // The palette is read as a second input with image2 and "-pattern_type none", so a "%d" in its
    // path is not taken as a frame number. The label [x] feeds the scaled frames, together with
    // the palette [1:v], into paletteuse.
    EXPECT_EQ(gif_render_command(in, "/o/p.png", "/o/x.gif"),
              concat({head,
                      {"-f", "image2", "-pattern_type", "none", "-i", "/o/p.png", "-lavfi",
                       "fps=8,scale=480:-1:flags=lanczos[x];[x][1:v]paletteuse=dither=bayer:"
                       "bayer_scale=3:diff_mode=rectangle",
                       "/o/x.gif"}}));
    // "-loop 0" gives the endless loop that the WebP checks read back as loop_count 0. "-f webp"
    // names the muxer whatever the output's extension.
    EXPECT_EQ(webp_command(in, "/o/x.webp"),
              concat({head,
                      {"-vf", "fps=8,scale=480:-1:flags=lanczos", "-an", "-loop", "0", "-c:v",
                       "libwebp_anim", "-quality", "80", "-f", "webp", "/o/x.webp"}}));
    // "-2" in the scale makes FFmpeg round the height to an even number, which H.264 with yuv420p
    // needs. GIF, WebP and WebM keep "-1", the exact proportional height.
    EXPECT_EQ(mp4_command(in, "/o/x.mp4"),
              concat({head,
                      {"-vf", "fps=8,scale=480:-2:flags=lanczos", "-an", "-c:v", "libx264",
                       "-pix_fmt", "yuv420p", "-movflags", "+faststart", "-crf", "23",
                       "/o/x.mp4"}}));
    // "-b:v 0" with "-crf 32" asks VP9 for constant quality. yuv420p is forced so a 4:4:4 source
    // still gives a 4:2:0 result.
    EXPECT_EQ(webm_command(in, "/o/x.webm"),
              concat({head,
                      {"-vf", "fps=8,scale=480:-1:flags=lanczos", "-an", "-c:v", "libvpx-vp9",
                       "-pix_fmt", "yuv420p", "-b:v", "0", "-crf", "32", "/o/x.webm"}}));
    // The cover has no shared head: it has no "-t" and no fps filter, and "-frames:v 1" stops
    // after one picture.
    EXPECT_EQ(live_cover_command(in, "/o/p/封面.jpg"),
              concat({kLead, r.cover_seek,
                      {"-i", "/in/a b.mp4", "-vf", "scale=480:-1:flags=lanczos", "-frames:v", "1",
                       "-q:v", "2", "-update", "1", "/o/p/封面.jpg"}}));
    // The clip uses the same even-height scale as the MP4, adds the high profile at level 4.1, and
    // uses a lower crf of 18.
    EXPECT_EQ(live_clip_command(in, "/o/p/动态视频.mov"),
              concat({head,
                      {"-vf", "fps=8,scale=480:-2:flags=lanczos", "-an", "-c:v", "libx264",
                       "-pix_fmt", "yuv420p", "-profile:v", "high", "-level", "4.1", "-preset",
                       "medium", "-movflags", "+faststart", "-crf", "18", "/o/p/动态视频.mov"}}));
  }
}

// Relative paths, from an output folder typed as "-out" or a video named "http:x.mp4",
// reach FFmpeg joined to the working folder: never an option, never a protocol. The
// executable and every other argument stay as they are.
TEST(FfmpegArgs, RelativePathsArriveAbsolute) {
  // working_folder is what relative paths are joined to. The input "http:x.mp4" is relative here.
  FfmpegInput in{.ffmpeg = "ffmpeg",
                 .input = "http:x.mp4",
                 .width = 320,
                 .fps = 6,
                 .gif_colors = 32,
                 .start_at = 1.0,
                 .duration_limit = 2.0,
                 .working_folder = "/home/u"};
  auto at = [](const char* relative) { return join_path("/home/u", relative); };
  // The expected vectors are built from an absolute input with a different working folder.
  // Equality therefore shows that relative paths were joined to /home/u, and that an already
  // absolute path is left as it is.
  FfmpegInput absolute = in;
  absolute.input = at("http:x.mp4");
  absolute.working_folder = "/elsewhere";
  struct Row {
    const char* name;
    Argv relative, expected;
  };
  const std::vector<Row> rows = {
      {"gif pass 1", gif_palette_command(in, "-out/p.png"),
       gif_palette_command(absolute, at("-out/p.png"))},
      {"gif pass 2", gif_render_command(in, "-out/p.png", "--help dir/x.gif"),
       gif_render_command(absolute, at("-out/p.png"), at("--help dir/x.gif"))},
      {"webp", webp_command(in, "-o/x.webp"), webp_command(absolute, at("-o/x.webp"))},
      {"mp4", mp4_command(in, "-o/x.mp4"), mp4_command(absolute, at("-o/x.mp4"))},
      {"webm", webm_command(in, "-o/x.webm"), webm_command(absolute, at("-o/x.webm"))},
      {"cover", live_cover_command(in, "-o/p/封面.jpg"),
       live_cover_command(absolute, at("-o/p/封面.jpg"))},
      {"clip", live_clip_command(in, "./-o/p/动态视频.mov"),
       live_clip_command(absolute, at("./-o/p/动态视频.mov"))},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.relative, r.expected);
    // The executable stays relative even though the other paths are joined.
    EXPECT_EQ(r.relative.front(), "ffmpeg");
  }
}

// An HDR source: the tone-mapping chain right after the scaling, before the palette or the
// encoder, and BT.709 tags on the H.264 and VP9 results; nothing else changes. (The SDR
// vectors above are those of a source without tone-mapping, element by element.)
TEST(FfmpegArgs, HdrSourcesAreToneMappedAfterScaling) {
  // These tags come after the encoder settings and before the output path, on the H.264 and VP9
  // forms only.
  const std::vector<std::string> tags = {"-colorspace", "bt709", "-color_primaries", "bt709",
                                         "-color_trc", "bt709"};
  for (HdrKind kind : {HdrKind::kPq, HdrKind::kHlg}) {
    // For both HDR kinds, the chain goes right after the scale filter and before palettegen,
    // paletteuse or the encoder.
    const std::string chain = tone_map_filter(kind);
    SCOPED_TRACE(chain);
    FfmpegInput in{"/bin/ff", "/in/a b.mp4", 480, 8, 96, 2.5, 4.0};
    in.tone_map = kind;
    Argv head = concat({kLead, {"-ss", "2.5", "-t", "4.0", "-i", "/in/a b.mp4"}});
    EXPECT_EQ(gif_palette_command(in, "/o/p.png"),
              concat({head,
                      {"-vf",
                       "fps=8,scale=480:-1:flags=lanczos," + chain +
                           ",palettegen=max_colors=96:stats_mode=diff",
                       "-update", "1", "/o/p.png"}}));
    // The chain goes before the [x] label, so the palette is applied to frames that are already
    // tone-mapped.
    EXPECT_EQ(gif_render_command(in, "/o/p.png", "/o/x.gif"),
              concat({head,
                      {"-f", "image2", "-pattern_type", "none", "-i", "/o/p.png", "-lavfi",
                       "fps=8,scale=480:-1:flags=lanczos," + chain +
                           "[x];[x][1:v]paletteuse=dither=bayer:bayer_scale=3:diff_mode=rectangle",
                       "/o/x.gif"}}));
    EXPECT_EQ(webp_command(in, "/o/x.webp"),
              concat({head,
                      {"-vf", "fps=8,scale=480:-1:flags=lanczos," + chain, "-an", "-loop", "0",
                       "-c:v", "libwebp_anim", "-quality", "80", "-f", "webp", "/o/x.webp"}}));
    EXPECT_EQ(mp4_command(in, "/o/x.mp4"),
              concat({head,
                      {"-vf", "fps=8,scale=480:-2:flags=lanczos," + chain, "-an", "-c:v",
                       "libx264", "-pix_fmt", "yuv420p", "-movflags", "+faststart", "-crf", "23"},
                      tags, {"/o/x.mp4"}}));
    EXPECT_EQ(webm_command(in, "/o/x.webm"),
              concat({head,
                      {"-vf", "fps=8,scale=480:-1:flags=lanczos," + chain, "-an", "-c:v",
                       "libvpx-vp9", "-pix_fmt", "yuv420p", "-b:v", "0", "-crf", "32"},
                      tags, {"/o/x.webm"}}));
    // The cover gets the chain but no colour tags.
    EXPECT_EQ(live_cover_command(in, "/o/p/封面.jpg"),
              concat({kLead,
                      {"-ss", "2.5", "-i", "/in/a b.mp4", "-vf",
                       "scale=480:-1:flags=lanczos," + chain, "-frames:v", "1", "-q:v", "2",
                       "-update", "1", "/o/p/封面.jpg"}}));
    EXPECT_EQ(live_clip_command(in, "/o/p/动态视频.mov"),
              concat({head,
                      {"-vf", "fps=8,scale=480:-2:flags=lanczos," + chain, "-an", "-c:v",
                       "libx264", "-pix_fmt", "yuv420p", "-profile:v", "high", "-level", "4.1",
                       "-preset", "medium", "-movflags", "+faststart", "-crf", "18"},
                      tags, {"/o/p/动态视频.mov"}}));
  }
}

// The mode text must match exactly: lower-case "gif" gives no commands. The live package is not
// built from this list, so its list is empty too.
TEST(FfmpegArgs, CommandListsByMode) {
  FfmpegInput in{"/bin/ff", "/in/a.mp4", 320, 6, 32, 0.0, 2.0};
  auto gif = file_form_commands("GIF", in, "/o/p.png", "/o/a.gif");
  ASSERT_EQ(gif.size(), 2u);
  // The GIF list holds the palette pass first and the render pass second, both using the same
  // palette path.
  EXPECT_EQ(gif[0], gif_palette_command(in, "/o/p.png"));
  EXPECT_EQ(gif[1], gif_render_command(in, "/o/p.png", "/o/a.gif"));
  EXPECT_EQ(file_form_commands("WebP动图", in, "p", "o"), std::vector<Argv>{webp_command(in, "o")});
  EXPECT_EQ(file_form_commands("MP4短循环", in, "p", "o"), std::vector<Argv>{mp4_command(in, "o")});
  EXPECT_EQ(file_form_commands("WebM短循环", in, "p", "o"), std::vector<Argv>{webm_command(in, "o")});
  EXPECT_TRUE(file_form_commands("抖音实况素材", in, "p", "o").empty());
  EXPECT_TRUE(file_form_commands("gif", in, "p", "o").empty());
}

// The name joins the thread id and the index. The largest 64-bit id shows that all its digits are
// kept.
TEST(FfmpegArgs, PaletteFileName) {
  EXPECT_EQ(palette_file_name(12345, 0), "__palette_12345_0.png");
  EXPECT_EQ(palette_file_name(18446744073709551615ull, 17), "__palette_18446744073709551615_17.png");
}

}  // namespace
}  // namespace lumivex

namespace lumivex {
namespace {

// A given quality setting replaces only the value after "-crf"; without one every command
// is as above, byte for byte.
TEST(FfmpegArgs, AGivenCrfReplacesOnlyTheFormsOwn) {
  // own leaves crf unset, so each form uses its own value. stepped sets crf to 29.
  FfmpegInput own{"/bin/ff", "/in/a.mp4", 480, 8, 96, 0.0, 3.0};
  FfmpegInput stepped = own;
  stepped.crf = 29;
  struct Row {
    const char* form;
    Argv (*command)(const FfmpegInput&, const std::string&);
    std::string own_value;
  };
  const std::vector<Row> rows = {{"MP4短循环", mp4_command, "23"},
                                 {"WebM短循环", webm_command, "32"},
                                 {"抖音实况素材", live_clip_command, "18"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.form);
    Argv before = row.command(own, "/o/x");
    Argv after = row.command(stepped, "/o/x");
    ASSERT_EQ(before.size(), after.size());
    // The position after "-crf" is found in before. Because the sizes are equal, the same position
    // applies to after.
    auto at = std::find(before.begin(), before.end(), "-crf") - before.begin() + 1;
    EXPECT_EQ(before[at], row.own_value);
    // form_crf gives the value that each form uses when no crf is set.
    EXPECT_EQ(std::to_string(form_crf(row.form).value()), row.own_value);
    EXPECT_EQ(after[at], "29");
    // Once the one changed value is put back, the vectors must be identical, which shows nothing
    // else moved.
    after[at] = before[at];
    EXPECT_EQ(after, before);
  }
  // GIF and WebP take no crf, so setting one changes nothing in their commands.
  EXPECT_EQ(gif_render_command(stepped, "/o/p.png", "/o/x.gif"),
            gif_render_command(own, "/o/p.png", "/o/x.gif"));
  EXPECT_EQ(webp_command(stepped, "/o/x.webp"), webp_command(own, "/o/x.webp"));
  // The older live mode text maps to the same 18 as the current one, while GIF and WebP have no
  // value at all.
  EXPECT_EQ(form_crf("实况素材包"), 18);
  EXPECT_FALSE(form_crf("GIF"));
  EXPECT_FALSE(form_crf("WebP动图"));
}

}  // namespace
}  // namespace lumivex
