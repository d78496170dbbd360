/*
 * Tells whether a command that ended with status 0 made anything. It checks, in order, that a
 * progress block was read, that it counted at least one frame, and that the file has bytes; the
 * first check that fails picks the message.
 */
#include "convert/result_check.h"

#include "base/display_path.h"
#include "base/text.h"
#include "convert/progress_reader.h"

namespace lumivex {

std::optional<std::string> empty_result_error(const ProcessResult& result,
                                              std::uintmax_t written_bytes,
                                              const std::string& written_path) {
  const ProgressSnapshot progress = read_progress(result.std_out);
  std::string error;
  if (progress.blocks == 0)
    error = "ffmpeg 没有报告处理进度，无法确认生成了画面";
  else if (progress.frame.value_or(0) <= 0)
    error = "没有生成任何画面（开始时间可能超出了视频长度）";
  else if (written_bytes == 0)
    error = "输出文件为空或不存在：" + display_path(written_path);
  else
    return std::nullopt;
  // FFmpeg's standard error, with invalid UTF-8 dropped and space trimmed, follows on a new line
  // only when something is left.
  std::string said = trim_space(drop_invalid_utf8(result.std_err));
  return said.empty() ? error : error + "\n" + said;
}

}  // namespace lumivex
