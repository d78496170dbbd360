/*
 * Builds the text of a live package's note file: fixed publishing advice, then one line giving the
 * width, frame rate, start and duration the package was exported with. Each line is closed by the
 * line end the caller passes, or by the platform's.
 */
#include "convert/live_note.h"

#include "convert/ffmpeg_args.h"
#include "platform/line_end.h"

namespace lumivex {

std::string start_description(std::optional<double> start_at) {
  // seconds_text gives the note's form of the number, so 2.5 becomes "2.5 秒".
  return start_at ? seconds_text(*start_at) + " 秒" : std::string("0 秒");
}

std::string duration_description(std::optional<double> duration_limit) {
  return duration_limit ? seconds_text(*duration_limit) + " 秒" : std::string("全视频");
}

std::string live_note_text(int width, int fps, std::optional<double> start_at,
                           std::optional<double> duration_limit, const std::string& line_end) {
  const std::string lines[] = {
      "这是‘抖音实况素材’，不是普通 GIF。",
      "",
      "本文件夹内容：",
      "1. 封面.jpg —— 作为实况封面/首图使用",
      "2. 动态视频.mov —— 作为配套动态视频素材",
      "",
      "使用建议：",
      "- 想要更清晰，优先选择 720 或 1080 宽度",
      "- 时长建议控制在几秒内，发布更稳",
      "- 这是给手机端/抖音发布链路准备的素材包，不是 Apple Live Photo 封装成品",
      "",
      "当前导出参数：宽度=" + std::to_string(width) + "，FPS=" + std::to_string(fps) +
          "，开始=" + start_description(start_at) +
          "，时长=" + duration_description(duration_limit),
  };
  std::string text;
  // Every line gets line_end, the last and the empty ones included, so the text ends with a line
  // break.
  for (const std::string& line : lines) text += line + line_end;
  return text;
}

std::string live_note_text(int width, int fps, std::optional<double> start_at,
                           std::optional<double> duration_limit) {
  return live_note_text(width, fps, start_at, duration_limit, platform::kLineEnd);
}

}  // namespace lumivex
