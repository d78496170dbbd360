// Cleaning dropped and chosen path texts; dropped URIs; video endings.
#include "inputs/input_text.h"

#include <gtest/gtest.h>

#include "inputs/video_exts.h"

namespace lumivex {
namespace {

// Blanks around the text, including tab, newline and the ideographic space U+3000, are trimmed,
// and then any run of outer quotes is stripped, as in "\"\"/v/a.mp4\"". Blanks inside the quotes
// and quotes in the middle of a name stay. A text made only of quotes or only of blanks becomes
// empty.
TEST(InputText, CleanInputPath) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"/v/a.mp4", "/v/a.mp4"},
      {"  /v/a.mp4\t\n", "/v/a.mp4"},
      {"\"/v/a b.mp4\"", "/v/a b.mp4"},
      {"\u3000\"\"/v/a.mp4\"\u3000", "/v/a.mp4"},
      {"\" /v/a.mp4 \"", " /v/a.mp4 "},  // blanks inside the quotes stay
      {"/v/say \"hi\".mp4", "/v/say \"hi\".mp4"},
      {"\"\"\"", ""},
      {"   ", ""},
  };
  for (const auto& [in, out] : rows) EXPECT_EQ(clean_input_path(in), out) << in;
}

// Percent escapes decode as UTF-8 with either case of hex digit, and %25 gives a literal %. A %
// that is not followed by two hex digits stays as it is. Bytes that do not form UTF-8 become one
// character each, so %E9 gives U+00E9.
TEST(InputText, UnquoteUriText) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"file:///tmp/%E8%A7%86%E9%A2%91.mp4", "file:///tmp/视频.mp4"},
      {"file:///tmp/my%20clip.mp4", "file:///tmp/my clip.mp4"},
      {"file:///tmp/%F0%9F%98%80.mp4", "file:///tmp/😀.mp4"},
      {"file:///tmp/%7Bx%7D%20%5B1%5D%20%24a.mp4", "file:///tmp/{x} [1] $a.mp4"},
      {"file:///tmp/100%25.mp4", "file:///tmp/100%.mp4"},
      {"file:///tmp/%e8%a7%86.mp4", "file:///tmp/视.mp4"},
      {"file:///tmp/50%.mp4", "file:///tmp/50%.mp4"},      // not an escape
      {"file:///tmp/%zz%4", "file:///tmp/%zz%4"},
      {"file:///tmp/视频.mp4", "file:///tmp/视频.mp4"},    // already decoded text
      // Bytes that are not UTF-8 keep the one-character-per-byte reading.
      {"file:///tmp/caf%E9.mp4", "file:///tmp/caf\u00e9.mp4"},
  };
  for (const auto& [in, out] : rows) EXPECT_EQ(unquote_uri_text(in), out) << in;
}

// The ending is matched in any letter case and only at the very end of the name, so "x.mp4.txt", a
// trailing blank or a stray byte fails. A bare ".mp4" counts, while "mp4" with no dot does not.
TEST(InputText, VideoEndings) {
  const std::vector<std::pair<std::string, bool>> rows = {
      {"a.mp4", true},   {"CLIP.MP4", true}, {"x.M2Ts", true},  {"x.mpeg", true},
      {"x.mpg", true},   {"/v/视频.webm", true}, {".mp4", true}, {"x.ts", true},
      {"notes.txt", false}, {"x.mp4.txt", false}, {"mp4", false}, {"x.mp", false},
      {"x.m4", false},   {"", false},        {"x.mp4 ", false}, {"x.tS\xC3", false},
  };
  for (const auto& [name, video] : rows) EXPECT_EQ(is_video_name(name), video) << name;
}

}  // namespace
}  // namespace lumivex
