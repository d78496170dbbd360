#include "base/display_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivex {
namespace {

TEST(DisplayPath, EscapesControlCharactersOnly) {
  struct Row {
    std::string path, shown;
  };
  const std::vector<Row> rows = {
      {"", ""},
      {"/videos/a.mp4", "/videos/a.mp4"},
      {"/videos/a\nb.mp4", "/videos/a\\nb.mp4"},
      {"a\r\nb\tc", "a\\r\\nb\\tc"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"\x01\x1b\x1f\x7f", "\\x01\\x1b\\x1f\\x7f"},
      {"\b\f\v", "\\x08\\x0c\\x0b"},
      // Backslashes are never doubled: Windows paths read as they are written, and a name
      // that holds a backslash and an n looks like an escaped line break.
      {"C:\\视频\\片段 1.mp4", "C:\\视频\\片段 1.mp4"},
      {"\\\\server\\share\\a\\nb.mp4", "\\\\server\\share\\a\\nb.mp4"},
      // Blanks, Tcl's special characters, CJK, emoji and other Unicode stay as they are.
      {" [exec rm x] {b} $y ;\"-", " [exec rm x] {b} $y ;\"-"},
      {"视频 😀\u3000\u2028\u0085é", "视频 😀\u3000\u2028\u0085é"},
      // Bytes that are not UTF-8 are not control characters.
      {"a\xff\xc0z", "a\xff\xc0z"},
  };
  for (const auto& r : rows) EXPECT_EQ(display_path(r.path), r.shown) << r.shown;
}

TEST(DisplayPath, ShownTextHoldsNoLineBreak) {
  std::string every;
  for (int c = 0; c < 0x80; ++c) every += static_cast<char>(c);
  const std::string shown = display_path(every);
  for (char c : shown) {
    EXPECT_GE(static_cast<unsigned char>(c), 0x20);
    EXPECT_NE(c, '\x7f');
  }
}

}  // namespace
}  // namespace lumivex
