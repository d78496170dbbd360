/*
 * Checks the text helpers against expected strings: trim_space and trim_right_space must strip
 * every Unicode white-space character, ASCII or not, and nothing else, and the UTF-8 helpers must
 * keep valid sequences whole while removing the bytes that form none.
 */
#include "base/text.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

// in is the input; both is what trim_space must give and right what trim_right_space must give,
// which keeps any leading space.
struct TrimCase {
  std::string in, both, right;
};

TEST(Text, TrimsEveryUnicodeWhiteSpaceAndNothingElse) {
  const std::vector<TrimCase> rows = {
      {"", "", ""},
      {"a\n\n", "a", "a"},
      {"  a b  ", "a b", "  a b"},
      {"\t\r\n\v\f x", "x", "\t\r\n\v\f x"},
      {"\u3000视频\u3000", "视频", "\u3000视频"},       // ideographic space
      {"\u00a0x\u2028\u2029\u202f\u205f\u1680\u0085", "x", "\u00a0x"},
      {"x\u200b", "x\u200b", "x\u200b"},              // zero-width space is not white space
      {"x\x1f", "x\x1f", "x\x1f"},                    // nor is a unit separator
      {"   ", "", ""},
      {"a\nb\n", "a\nb", "a\nb"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(trim_space(r.in), r.both) << "row: " << r.in;
    EXPECT_EQ(trim_right_space(r.in), r.right) << "row: " << r.in;
  }
}

TEST(Text, DropsOnlyInvalidUtf8) {
  EXPECT_EQ(drop_invalid_utf8("ok 视频 🎉"), "ok 视频 🎉");
  EXPECT_EQ(drop_invalid_utf8("a\xff\xfe b\xe8\xa7"), "a b");
  EXPECT_EQ(drop_invalid_utf8("\xed\xa0\xbd\xed\xb8\x80x"), "x");  // surrogates are not UTF-8
  EXPECT_EQ(drop_invalid_utf8("\xc0\xaf"), "");                     // overlong
  EXPECT_TRUE(is_valid_utf8("视频 🎉"));
  EXPECT_FALSE(is_valid_utf8("\xef\xbb"));
}

}  // namespace
}  // namespace lumivex
