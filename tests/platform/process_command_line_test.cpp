// Windows command-line quoting, checked by splitting the result again with the documented
// rules of the Microsoft C runtime (the rules CommandLineToArgvW follows for arguments).
#include <gtest/gtest.h>

#include "platform/command_line.h"

namespace lumivex::platform {
namespace {

// 2n backslashes + quote: n backslashes, quote toggles quoting; 2n+1 backslashes + quote:
// n backslashes and a literal quote; backslashes before anything else are literal; blanks
// and tabs outside quotes separate arguments; "" inside quotes is a literal quote.
std::vector<std::string> split_like_windows(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  const size_t n = line.size();
  while (true) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      if (line[i] == '\\') {
        size_t count = 0;
        while (i < n && line[i] == '\\') ++count, ++i;
        if (i < n && line[i] == '"') {
          arg.append(count / 2, '\\');
          if (count % 2 == 1) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(count, '\\');
        }
      } else if (line[i] == '"') {
        if (quoted && i + 1 < n && line[i + 1] == '"') {
          arg += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg += line[i++];
      }
    }
    out.push_back(arg);
  }
  return out;
}

TEST(WindowsCommandLine, QuotingOfSingleArguments) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain", "plain"},
      {"", "\"\""},
      {"a b", "\"a b\""},
      {"C:\\my dir\\", "\"C:\\my dir\\\\\""},
      {"x\"y", "\"x\\\"y\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"C:\\no\\spaces\\", "C:\\no\\spaces\\"},  // no quotes, so backslashes stay single
      {"tab\there", "\"tab\there\""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(quote_windows_argument(in), out) << in;
}

TEST(WindowsCommandLine, RoundTripThroughTheRuntimeRules) {
  const std::vector<std::string> argv = {
      "C:\\Program Files\\ffmpeg\\bin\\ffmpeg.exe",
      "-hide_banner",
      "",
      "D:\\视频 素材\\my clip [1] {x} $y.mp4",
      "fps=8,scale=480:-1:flags=lanczos[x];[x][1:v]paletteuse=dither=bayer",
      "C:\\trailing\\",
      "C:\\trailing space\\",
      "x\"y",
      "\"already quoted\"",
      "\\\\server\\share\\a b\\\\",
      "tab\tand\nnewline",
      "😀 emoji.gif",
      "\\\"",
      "a\\\\b",
  };
  EXPECT_EQ(split_like_windows(windows_command_line(argv)), argv);
  EXPECT_EQ(windows_command_line({"a", "b c"}), "a \"b c\"");
}

}  // namespace
}  // namespace lumivex::platform
