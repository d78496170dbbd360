// The note file of a live package, byte for byte.
#include "convert/live_note.h"

#include <gtest/gtest.h>

#include "platform/line_end.h"

namespace lumivex {
namespace {

// The eleven lines that precede the parameter line in every note, written here with "\n" ends.
const char* const kFixedLines =
    "这是‘抖音实况素材’，不是普通 GIF。\n"
    "\n"
    "本文件夹内容：\n"
    "1. 封面.jpg —— 作为实况封面/首图使用\n"
    "2. 动态视频.mov —— 作为配套动态视频素材\n"
    "\n"
    "使用建议：\n"
    "- 想要更清晰，优先选择 720 或 1080 宽度\n"
    "- 时长建议控制在几秒内，发布更稳\n"
    "- 这是给手机端/抖音发布链路准备的素材包，不是 Apple Live Photo 封装成品\n"
    "\n";

// A missing start prints "0" and a missing duration prints "全视频". Set values print with one
// decimal, such as 1.5 or 2.0. Very small or very large ones switch to exponent form, "1e-05" and
// "1e+16".
TEST(LiveNote, ExactTextForEachRange) {
  struct Case {
    std::optional<double> start, duration;
    std::string last_line;
  };
  const std::vector<Case> cases = {
      {0.0, 2.0, "当前导出参数：宽度=1080，FPS=12，开始=0.0 秒，时长=2.0 秒"},
      {0.0, 10.0, "当前导出参数：宽度=1080，FPS=12，开始=0.0 秒，时长=10.0 秒"},
      {std::nullopt, std::nullopt, "当前导出参数：宽度=1080，FPS=12，开始=0 秒，时长=全视频"},
      {1.5, 4.0, "当前导出参数：宽度=1080，FPS=12，开始=1.5 秒，时长=4.0 秒"},
      {0.00001, 1e16, "当前导出参数：宽度=1080，FPS=12，开始=1e-05 秒，时长=1e+16 秒"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(live_note_text(1080, 12, c.start, c.duration, "\n"),
              std::string(kFixedLines) + c.last_line + "\n");
}

TEST(LiveNote, EveryLineEndsWithTheGivenLineEnd) {
  std::string crlf = live_note_text(720, 10, 0.0, 3.0, "\r\n");
  std::string lf = live_note_text(720, 10, 0.0, 3.0, "\n");
  // The note has 12 lines, and each "\r\n" adds one byte over "\n", so the difference is 12.
  EXPECT_EQ(crlf.size(), lf.size() + 12);
  EXPECT_EQ(crlf.substr(crlf.size() - 2), "\r\n");
  size_t lines = 0;
  for (size_t at = 0; (at = crlf.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 12u);
  // Without a line-end argument the note uses the platform's own line end.
  EXPECT_EQ(live_note_text(720, 10, 0.0, 3.0), live_note_text(720, 10, 0.0, 3.0, platform::kLineEnd));
  EXPECT_NE(lf.substr(0, 3), "\xEF\xBB\xBF");  // no byte-order mark
}

}  // namespace
}  // namespace lumivex
