// Output names: cleaning, the extension rule, number tags, the tag order of file and
// package names, and the first free path (both path flavours).
#include "convert/naming.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "support/temp_dir.h"

namespace lumivex {
namespace {

struct TextCase {
  std::string in;
  std::string out;
};

TEST(SafeName, CleansForbiddenCharactersAndWhiteSpace) {
  const std::vector<TextCase> cases = {
      {"clip", "clip"},
      {"My clip?", "My clip_"},
      {"a\\/:*?\"<>|b", "a_b"},            // one run, one underscore
      {"a?b:c", "a_b_c"},
      {"???", "_"},                         // replaced first, so never 未命名
      {"", "未命名"},
      {"   ", "未命名"},
      {"\t\n\r ", "未命名"},
      {"\u3000\u00a0\u2003", "未命名"},  // ideographic, no-break, em space
      {"  a \t\u3000 b  ", "a b"},
      {"a?\u3000?b", "a_ _b"},
      {"视频 片段😀", "视频 片段😀"},
      {"[x] {y} $HOME ;'q'", "[x] {y} $HOME ;'q'"},
      {"CON", "CON"},                       // reserved device names pass through
      {"a..b.", "a..b."},
      {"\x01x\x7f", "\x01x\x7f"},           // control characters that are no white space
      {"bad\xff\xfe bytes", "bad\xff\xfe bytes"},
  };
  for (const auto& c : cases) EXPECT_EQ(safe_name(c.in), c.out) << "input: " << c.in;
}

// A dot counts as the extension start only when something other than dots comes before it. So
// ".mp4" and "..mp4" keep their whole text as the stem, while "..a.b" splits at its last dot. A
// trailing dot alone is an extension: "x." splits into "x" and ".".
TEST(SplitExtension, LastDotWithSomethingBeforeIt) {
  struct Case {
    std::string name, stem, ext;
  };
  const std::vector<Case> cases = {
      {"clip.mp4", "clip", ".mp4"}, {"a.b.mov", "a.b", ".mov"}, {".mp4", ".mp4", ""},
      {"..mp4", "..mp4", ""},       {"x", "x", ""},             {"x.", "x", "."},
      {"..a.b", "..a", ".b"},       {"", "", ""},               {"视频.MP4", "视频", ".MP4"},
  };
  for (const auto& c : cases) {
    auto [stem, ext] = split_extension(c.name);
    EXPECT_EQ(stem, c.stem) << c.name;
    EXPECT_EQ(ext, c.ext) << c.name;
  }
}

// The stem is the last component with its extension dropped, then cleaned as safe_name cleans it.
// POSIX splits only on '/', so a backslash stays in the name and is then replaced by '_'. Windows
// splits on both slashes and after a drive colon, as in "D:clip.mp4". "/v/   .mp4" leaves a stem
// of spaces, which becomes 未命名.
TEST(SourceStem, LastComponentByFlavour) {
  struct Case {
    PathFlavour flavour;
    std::string src, stem;
  };
  const std::vector<Case> cases = {
      {PathFlavour::posix, "/v/clip.mp4", "clip"},
      {PathFlavour::posix, "/v/dir.d/My clip?.mp4", "My clip_"},
      {PathFlavour::posix, "/v/a\\b.mp4", "a_b"},  // a backslash is part of a POSIX name
      {PathFlavour::posix, "/v/   .mp4", "未命名"},
      {PathFlavour::posix, "/v/?*.mp4", "_"},
      {PathFlavour::posix, "/v/.hidden", ".hidden"},
      {PathFlavour::windows, "C:\\v\\clip.mp4", "clip"},
      {PathFlavour::windows, "C:/v/mixed\\clip.mov", "clip"},
      {PathFlavour::windows, "D:clip.mp4", "clip"},
      {PathFlavour::windows, "\\\\server\\share\\视频 1.mkv", "视频 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(source_stem(c.src, c.flavour), c.stem) << c.src;
}

// Values close enough to a whole number print as that integer, and -0.0 prints without a sign.
// Other values print in their shortest text with '.' turned into '_'. That text switches to
// exponent form below 0.0001: 0.0001 gives "0_0001", but 0.00001 gives "1e-05". Large wholes such
// as 1e20 are written out digit by digit.
TEST(NumToTag, WholeWithinToleranceElseShortestText) {
  struct Case {
    double value;
    std::string tag;
  };
  const std::vector<Case> cases = {
      {2.0, "2"},          {10.0, "10"},          {0.0, "0"},
      {1.5, "1_5"},        {0.25, "0_25"},        {0.0001, "0_0001"},
      {0.00001, "1e-05"},  {0.000015, "1_5e-05"}, {2.0000000001, "2"},
      {1.9999999999, "1_9999999999"},             {5e-10, "0"},
      {0.1, "0_1"},        {1e20, "100000000000000000000"},
      {2.5, "2_5"},        {-0.0, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(num_to_tag(c.value), c.tag) << c.value;
}

// Mode names match exactly, so lower-case "gif" and the empty mode fall back to ".gif" with tag
// "out". Both live modes share the tag "live" and have no extension.
TEST(ModeTables, ExtensionAndTagOfEveryMode) {
  struct Case {
    std::string mode, ext, tag;
  };
  const std::vector<Case> cases = {
      {"GIF", ".gif", "gif"},          {"WebP动图", ".webp", "webp"},
      {"MP4短循环", ".mp4", "mp4"},    {"WebM短循环", ".webm", "webm"},
      {"抖音实况素材", "", "live"},     {"实况素材包", "", "live"},
      {"gif", ".gif", "out"},          {"", ".gif", "out"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(output_mode_ext(c.mode), c.ext) << c.mode;
    EXPECT_EQ(mode_tag(c.mode), c.tag) << c.mode;
  }
}

// with_tags and without_tags are the expected names when parameter tags are on and off.
struct NameCase {
  std::string src;
  std::string mode;
  int width, fps;
  std::string colours;
  std::optional<double> start, duration;
  std::string with_tags, without_tags;
};

// Tags follow a fixed order: stem, w, fps, then c for GIF only. Next comes s, for any start except
// exactly 0: 1e-10 still gives "s0". Then d, or "all" when there is no duration, then the mode tag
// and the extension. A live mode ends in "live" with no extension. Without tags the name is just
// the cleaned stem plus the extension.
TEST(BuildOutputName, FileNamesWithAndWithoutTags) {
  const std::nullopt_t none = std::nullopt;
  const std::vector<NameCase> cases = {
      {"/v/clip.mp4", "GIF", 480, 8, "96", 0.0, 3.0, "clip_w480_fps8_c96_d3_gif.gif", "clip.gif"},
      {"/v/My clip?.mp4", "GIF", 480, 8, "96", 0.0, 3.0, "My clip__w480_fps8_c96_d3_gif.gif",
       "My clip_.gif"},
      {"/v/clip.mp4", "MP4短循环", 720, 15, "96", 1.5, 4.0, "clip_w720_fps15_s1_5_d4_mp4.mp4",
       "clip.mp4"},
      {"/v/clip.mp4", "WebP动图", 480, 8, "96", 0.0, 2.5, "clip_w480_fps8_d2_5_webp.webp",
       "clip.webp"},
      {"/v/clip.mp4", "WebM短循环", 640, 10, "96", none, none, "clip_w640_fps10_all_webm.webm",
       "clip.webm"},
      // The colour text is taken as the field holds it.
      {"/v/clip.mp4", "GIF", 256, 6, " 64x", 2.0, 3.0, "clip_w256_fps6_c 64x_s2_d3_gif.gif",
       "clip.gif"},
      {"/v/clip.mp4", "GIF", 480, 8, "96", 1e-10, 3.0, "clip_w480_fps8_c96_s0_d3_gif.gif",
       "clip.gif"},
      {"/v/clip.mp4", "GIF", 480, 8, "96", 5.0, none, "clip_w480_fps8_c96_s5_all_gif.gif",
       "clip.gif"},
      {"/v/clip.mp4", "Other", 480, 8, "96", 0.0, 3.0, "clip_w480_fps8_d3_out.gif", "clip.gif"},
      {"/v/clip.mov", "抖音实况素材", 1080, 12, "96", 0.0, 5.0, "clip_w1080_fps12_d5_live", "clip"},
      {"/v/clip.mov", "实况素材包", 1080, 12, "96", 2.0, 3.0, "clip_w1080_fps12_s2_d3_live",
       "clip"},
      {"/v/ \t .mp4", "MP4短循环", 320, 6, "96", 0.0, 2.0, "未命名_w320_fps6_d2_mp4.mp4",
       "未命名.mp4"},
  };
  // The same case is built twice; the first member of the braced options switches the tags.
  for (const auto& c : cases) {
    EXPECT_EQ(build_output_name(c.src, c.width, c.fps, c.start, c.duration, c.mode,
                                {true, c.colours}, PathFlavour::posix),
              c.with_tags)
        << c.src << " " << c.mode;
    EXPECT_EQ(build_output_name(c.src, c.width, c.fps, c.start, c.duration, c.mode,
                                {false, c.colours}, PathFlavour::posix),
              c.without_tags)
        << c.src << " " << c.mode;
  }
}

// Live folder names use the same tags, except that they never carry a colour tag and always end in
// "live". Without tags they are the stem plus "_抖音实况素材". "<>" cleans to "_", so the tagged name
// starts with two underscores.
TEST(BuildLiveFolderName, TagsEndInLiveWithoutSuffixOrColour) {
  const std::vector<NameCase> cases = {
      {"/v/clip.mov", "", 1080, 12, "128", 0.0, 5.0, "clip_w1080_fps12_d5_live",
       "clip_抖音实况素材"},
      {"/v/clip.mov", "", 1080, 12, "128", 2.0, 3.0, "clip_w1080_fps12_s2_d3_live",
       "clip_抖音实况素材"},
      {"/v/a.b.mov", "", 720, 10, "128", std::nullopt, std::nullopt, "a.b_w720_fps10_all_live",
       "a.b_抖音实况素材"},
      {"/v/<>.mov", "", 720, 10, "128", 0.5, 1.25, "__w720_fps10_s0_5_d1_25_live",
       "__抖音实况素材"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(build_live_folder_name(c.src, c.width, c.fps, c.start, c.duration, {true, "128"},
                                     PathFlavour::posix),
              c.with_tags);
    EXPECT_EQ(build_live_folder_name(c.src, c.width, c.fps, c.start, c.duration, {false, "128"},
                                     PathFlavour::posix),
              c.without_tags);
  }
}

// A separator is added only when the folder does not already end in one of its flavour's
// separators. An empty folder or a bare drive such as "D:" joins with nothing between. On POSIX a
// trailing backslash is not a separator, so '/' is still added.
TEST(JoinPath, SeparatorOnlyWhenMissing) {
  struct Case {
    PathFlavour flavour;
    std::string folder, joined;
  };
  const std::vector<Case> cases = {
      {PathFlavour::posix, "/out", "/out/x.gif"},      {PathFlavour::posix, "/out/", "/out/x.gif"},
      {PathFlavour::posix, "/", "/x.gif"},             {PathFlavour::posix, "", "x.gif"},
      {PathFlavour::posix, "/o\\", "/o\\/x.gif"},      {PathFlavour::windows, "C:\\out", "C:\\out\\x.gif"},
      {PathFlavour::windows, "C:\\out\\", "C:\\out\\x.gif"},
      {PathFlavour::windows, "C:/out/", "C:/out/x.gif"}, {PathFlavour::windows, "D:", "D:x.gif"},
      {PathFlavour::windows, "C:\\", "C:\\x.gif"},
  };
  for (const auto& c : cases) EXPECT_EQ(join_path(c.folder, "x.gif", c.flavour), c.joined) << c.folder;
}

// Candidates are the name itself, then _001, _002 and so on. The number goes before whatever
// split_extension calls the extension. So "a.b_抖音实况素材" numbers after "a", and ".gif", which has no
// extension, gets "_001" at its end. A taken _001 does not matter while the plain name is free.
// The three digits are only a minimum width, so counting goes on past 999.
TEST(UniqueOutputPath, CountsPastTakenNamesWithoutBound) {
  struct Case {
    PathFlavour flavour;
    std::string folder, name;
    std::set<std::string> taken;
    std::string result;
  };
  // The plain name and every number from 1 to 999 are taken, so the first free candidate is
  // "_1000".
  std::set<std::string> thousand_taken = {"/o/clip.gif"};
  for (int i = 1; i <= 999; ++i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "/o/clip_%03d.gif", i);
    thousand_taken.insert(buf);
  }
  const std::vector<Case> cases = {
      {PathFlavour::posix, "/o", "clip.gif", {}, "/o/clip.gif"},
      {PathFlavour::posix, "/o", "clip.gif", {"/o/clip.gif"}, "/o/clip_001.gif"},
      {PathFlavour::posix, "/o", "clip.gif", {"/o/clip.gif", "/o/clip_001.gif"}, "/o/clip_002.gif"},
      {PathFlavour::posix, "/o", "clip.gif", {"/o/clip_001.gif"}, "/o/clip.gif"},
      {PathFlavour::posix, "/o", "clip_w480_fps8_c96_d3_gif.gif", {"/o/clip_w480_fps8_c96_d3_gif.gif"},
       "/o/clip_w480_fps8_c96_d3_gif_001.gif"},
      {PathFlavour::posix, "/o", "clip_抖音实况素材", {"/o/clip_抖音实况素材"}, "/o/clip_抖音实况素材_001"},
      {PathFlavour::posix, "/o", "a.b_抖音实况素材", {"/o/a.b_抖音实况素材"}, "/o/a_001.b_抖音实况素材"},
      {PathFlavour::posix, "/o", ".gif", {"/o/.gif"}, "/o/.gif_001"},
      {PathFlavour::posix, "/o", "clip.gif", thousand_taken, "/o/clip_1000.gif"},
      {PathFlavour::windows, "C:\\o", "clip.gif", {"C:\\o\\clip.gif"}, "C:\\o\\clip_001.gif"},
      {PathFlavour::windows, "C:\\o\\", "clip.gif", {}, "C:\\o\\clip.gif"},
  };
  for (const auto& c : cases) {
    // With k taken names the answer is at most the (k+1)th candidate, so at most k+1 queries means
    // no candidate is asked about twice.
    int queries = 0;
    std::string got = unique_output_path(c.folder, c.name, c.flavour, [&](const std::string& p) {
      ++queries;
      return c.taken.count(p) > 0;
    });
    EXPECT_EQ(got, c.result) << c.name;
    EXPECT_LE(queries, static_cast<int>(c.taken.size()) + 1) << "one query per candidate";
  }
}

// With no predicate, the real file system decides, and a folder takes a name just as a file does.
TEST(UniqueOutputPath, FilesAndFoldersOnDiskBothTakeTheName) {
  testing::TempDir dir;
  EXPECT_EQ(unique_output_path(dir.path(), "clip.gif"), dir.file("clip.gif"));
  dir.write("clip.gif", "x");
  dir.mkdir("clip_001.gif");  // a folder with a file's name
  dir.mkdir("clip_抖音实况素材");
  EXPECT_EQ(unique_output_path(dir.path(), "clip.gif"), dir.file("clip_002.gif"));
  EXPECT_EQ(unique_output_path(dir.path(), "clip_抖音实况素材"), dir.file("clip_抖音实况素材_001"));
#ifdef _WIN32
  const std::string with_separator = dir.path() + "\\";
#else
  const std::string with_separator = dir.path() + "/";
#endif
  EXPECT_EQ(unique_output_path(with_separator, "clip.gif"), dir.file("clip_002.gif"));
}

}  // namespace
}  // namespace lumivex
