// What a command that ended with status 0 amounts to, by its progress report and the size
// of the file it writes.
#include "convert/result_check.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

TEST(EmptyResultError, ByProgressAndFile) {
  const std::string wrote = "frame=8\nout_time_us=1000000\nprogress=end\n";
  // Two blocks report zero frames and the second ends, so the command finished without producing a
  // picture.
  const std::string none = "frame=0\nout_time_us=0\nprogress=continue\n"
                           "frame=0\nout_time_us=0\nprogress=end\n";
  const std::string no_frames = "没有生成任何画面（开始时间可能超出了视频长度）";
  struct Row {
    const char* name;
    std::string std_out, std_err;
    // Size of the output file in bytes; 0 stands for both an empty file and no file.
    std::uintmax_t bytes;
    std::optional<std::string> error;
  };
  // With frames reported and a non-empty file, there is no error whatever stderr holds. A zero or
  // missing frame count gives the no-frames text. No complete block gives the no-progress text.
  // Frames with zero bytes gives the empty-file text naming the path. When there is an error,
  // stderr is appended after a newline, trimmed, and with bytes that are not UTF-8 dropped; "bad
  // \xff\xfe text" becomes "bad  text".
  const std::vector<Row> rows = {
      {"pictures and a file", wrote, "", 1234, std::nullopt},
      {"pictures and a file, words on stderr", wrote, "a warning\n", 1, std::nullopt},
      {"no picture, a file with no frame in it", none, "", 262, no_frames},
      {"no picture, no file, FFmpeg's words", none, "Error writing trailer of -x.gif\n", 0,
       no_frames + "\nError writing trailer of -x.gif"},
      {"no frame count at all", "out_time_us=0\nprogress=end\n", "", 10, no_frames},
      {"no progress report", "", "", 10, "ffmpeg 没有报告处理进度，无法确认生成了画面"},
      {"an unfinished block only", "frame=3\n", "", 10,
       "ffmpeg 没有报告处理进度，无法确认生成了画面"},
      {"pictures, but no file", wrote, "", 0, "输出文件为空或不存在：-out/视频 x.gif"},
      {"pictures, no file, bytes that are not UTF-8", wrote, "bad \xff\xfe text\n", 0,
       "输出文件为空或不存在：-out/视频 x.gif\nbad  text"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The exit code is always 0, since only commands that reported success are judged here.
    ProcessResult result{.exit_code = 0, .std_out = r.std_out, .std_err = r.std_err};
    // The path starts with a dash and holds a space and non-ASCII characters; it must appear
    // unchanged in the message.
    EXPECT_EQ(empty_result_error(result, r.bytes, "-out/视频 x.gif"), r.error);
  }
}

}  // namespace
}  // namespace lumivex
