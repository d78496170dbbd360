#include "tk/binding_percent.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

TEST(BindingPercents, ReplacesOnlyTheGivenLettersAndDoublePercent) {
  const std::map<char, std::string> words = {{'D', "{C:/a b.mp4}"}, {'W', ".list"}};
  struct Case {
    const char* script;
    const char* expected;
  } cases[] = {
      {"cmd %D", "cmd {C:/a b.mp4}"},
      {"\ncmd1 %D\ncmd2 %W %D", "\ncmd1 {C:/a b.mp4}\ncmd2 .list {C:/a b.mp4}"},
      {"cmd 100%% %D", "cmd 100% {C:/a b.mp4}"},
      {"cmd %%D", "cmd %D"},          // an escaped percent is not a substitution
      {"cmd %x %A", "cmd %x %A"},     // letters without a word stay
      {"cmd %", "cmd %"},             // a trailing percent stays
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(substitute_percents(c.script, words), c.expected) << c.script;
}

TEST(BindingPercents, ReplacementTextIsNotScannedAgain) {
  // A dropped name that itself holds %W must arrive as it is.
  EXPECT_EQ(substitute_percents("cmd %D", {{'D', "{50%W.mp4}"}, {'W', ".list"}}),
            "cmd {50%W.mp4}");
}

}  // namespace
}  // namespace lumivex
