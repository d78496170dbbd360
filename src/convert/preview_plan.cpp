/*
 * Works out what the preview shows without any window: the facts panel and trial texts, picture
 * sizes fitted to a box, a cap on held frames, and FFmpeg argument lists. display_size gives a
 * rotated video's shown size, and fit_into shrinks a size into a box. still_frame_command and
 * frames_command emit raw rgb24, whose bytes per frame rgb_bytes gives and frame_budget divides
 * into the memory cap. look_command stacks a plain and two tone-mapped pictures in one run, and
 * look_part picks which stacked part to show once the facts are read. No state is kept between
 * calls.
 */
#include "convert/preview_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "convert/ffmpeg_path.h"
#include "convert/hdr_tone_map.h"
#include "convert/run_status_text.h"
#include "convert/size_budget.h"

namespace lumivex {

namespace {

// Fixed-point text with exactly `digits` decimals, rounded as printf rounds; e.g. decimal(29.97,
// 1) gives "30.0".
std::string decimal(double value, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", digits, value);
  return buf;
}

// "25", "29.97": a rate with no more decimals than it needs.
std::string rate_text(double rate) {
  // Trailing zeros go first, then a bare dot: 25 gives "25.00", then "25"; 29.97 gives "29.97";
  // 23.976 rounds to "23.98". The loop stops at the dot at the latest, so the text never empties.
  std::string text = decimal(rate, 2);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string size_text(PictureSize size) {
  // The separator is the multiplication sign "×", not the letter x.
  return std::to_string(size.width) + "×" + std::to_string(size.height);
}

// Quarter turns of a rotation in degrees, 0 to 3.
int quarter_turns(double degrees) {
  // Rounds to the nearest quarter turn; C++ % keeps the sign, so -90 gives -1 and the fix-up makes
  // it 3. 450 gives 5 % 4 = 1, and 44 gives 0.
  long turns = std::lround(degrees / 90.0) % 4;
  return static_cast<int>(turns < 0 ? turns + 4 : turns);
}

std::string duration_text(double seconds) {
  // Minutes appear only from 60 s on, from the whole seconds: 75.5 gives "75.50 秒（1 分 15 秒）".
  std::string text = decimal(seconds, 2) + " 秒";
  if (seconds >= 60) {
    const long whole = static_cast<long>(seconds);
    text += "（" + std::to_string(whole / 60) + " 分 " + std::to_string(whole % 60) + " 秒）";
  }
  return text;
}

std::string hdr_text(const MediaFacts& facts) {
  // Dolby Vision takes precedence over the plain transfer tag; its base layer's transfer decides
  // the answer, and an empty one means no base picture other players can show.
  if (facts.dolby_vision) {
    const std::string base = dolby_vision_base_transfer(*facts.dolby_vision);
    if (base.empty()) return "杜比视界（无通用基础画面，颜色可能不准）";
    if (base == "smpte2084") return "是，杜比视界（基础层 PQ），预览与输出均转换为 SDR";
    if (base == "arib-std-b67") return "是，杜比视界（基础层 HLG），预览与输出均转换为 SDR";
    return "否（杜比视界，基础层为 SDR）";
  }
  if (facts.transfer == "smpte2084") return "是（PQ），预览与输出均转换为 SDR";
  if (facts.transfer == "arib-std-b67") return "是（HLG），预览与输出均转换为 SDR";
  return "否";
}

}  // namespace

PictureSize display_size(const MediaFacts& facts) {
  // An odd number of quarter turns swaps the sides: 1920×1080 turned 90° is seen as 1080×1920.
  if (quarter_turns(facts.rotation) % 2 == 1) return {.width = facts.height, .height = facts.width};
  return {.width = facts.width, .height = facts.height};
}

PictureSize fit_into(PictureSize size, PictureSize box) {
  // Any zero or negative side, of the picture or of the box, gives 0×0.
  if (size.width <= 0 || size.height <= 0 || box.width <= 0 || box.height <= 0) return {};
  // A picture that already fits is returned as it is; it is never scaled up.
  if (size.width <= box.width && size.height <= box.height) return size;
  // The smaller of the two scales; computed in integers so that the bound holds exactly.
  const long long w = size.width, h = size.height;
  PictureSize fit;
  // Compares w/h with box.width/box.height by cross-multiplying, with no division. For 1920×1080
  // in 480×360: 691200 >= 518400, so width is the limit, and the height is (518400 + 960) / 1920 =
  // 270, rounded to nearest by the added half.
  if (w * box.height >= h * box.width) {  // the width is the limit
    fit = {.width = box.width,
           .height = static_cast<int>((h * box.width + w / 2) / w)};
  } else {
    // For 1080×1920 in 480×360: width = (388800 + 960) / 1920 = 203, height 360.
    fit = {.width = static_cast<int>((w * box.height + h / 2) / h), .height = box.height};
  }
  // Very thin pictures still get a side of 1: 10000×1 gives a height of (480 + 5000) / 10000 = 0,
  // clamped to 1.
  fit.width = std::clamp(fit.width, 1, box.width);
  fit.height = std::clamp(fit.height, 1, box.height);
  return fit;
}

int frame_budget(PictureSize frame) {
  // A zero size gives 0 bytes, which would divide by zero, so it returns the frame cap instead.
  const std::size_t bytes = rgb_bytes(frame);
  if (bytes == 0) return kMaxHeldFrames;
  // 480×270 is 388800 bytes: 256 MB / 388800 = 690, clamped to 300. 3840×2160 is 24883200 bytes,
  // which gives 10.
  const std::size_t by_memory = kMaxHeldBytes / bytes;
  return static_cast<int>(std::clamp<std::size_t>(by_memory, 1, kMaxHeldFrames));
}

namespace {

// Scales to exactly this size, so the picture's aspect is kept only if the size came from
// fit_into.
std::string scale_to(PictureSize size) {
  return "scale=" + std::to_string(size.width) + ":" + std::to_string(size.height) +
         ":flags=bilinear";
}

// Drops audio and subtitles and writes bare rgb24 pixels to standard output, with no header. The
// reader must know the size to split the frames.
Argv raw_rgb_tail(Argv argv) {
  for (const char* a : {"-an", "-sn", "-f", "rawvideo", "-pix_fmt", "rgb24", "pipe:1"})
    argv.emplace_back(a);
  return argv;
}

}  // namespace

Argv still_frame_command(const std::string& ffmpeg, const std::string& input,
                         std::optional<double> start_at, PictureSize size, HdrKind tone_map,
                         const std::string& working_folder) {
  // "-loglevel error" keeps standard error to errors; "-nostdin" stops FFmpeg from reading
  // standard input.
  Argv argv = {ffmpeg, "-hide_banner", "-loglevel", "error", "-nostdin"};
  // Zero or no start seeks nothing; "-ss" comes before "-i", so it seeks in the input.
  if (start_at && *start_at > 0) {
    argv.emplace_back("-ss");
    argv.push_back(ffmpeg_seconds_text(*start_at));
  }
  argv.emplace_back("-i");
  argv.push_back(ffmpeg_path_arg(input, working_folder));
  std::string filter = scale_to(size);
  // The tone mapping runs after the scale, on the smaller picture.
  if (tone_map != HdrKind::kNone) filter += "," + tone_map_filter(tone_map);
  // The first video stream only, and one frame of it.
  for (const char* a : {"-map", "0:v:0", "-frames:v", "1", "-vf"}) argv.emplace_back(a);
  argv.push_back(filter);
  return raw_rgb_tail(std::move(argv));
}

Argv look_command(const std::string& ffmpeg, const std::string& input,
                  std::optional<double> start_at, PictureSize box, bool tone_mapped_too,
                  const std::string& working_folder) {
  // The default log level, for the report of the input; no progress lines.
  Argv argv = {ffmpeg, "-hide_banner", "-nostdin", "-nostats"};
  if (start_at && *start_at > 0) {
    argv.emplace_back("-ss");
    argv.push_back(ffmpeg_seconds_text(*start_at));
  }
  argv.emplace_back("-i");
  argv.push_back(ffmpeg_path_arg(input, working_folder));
  const std::string w = std::to_string(box.width), h = std::to_string(box.height);
  // min(box, iw) and min(box, ih) never enlarge a picture, and
  // force_original_aspect_ratio=decrease shrinks the other side to keep the aspect: 1920×1080 in
  // 480×360 becomes 480×270.
  const std::string scale = "scale=w='min(" + w + ",iw)':h='min(" + h +
                            ",ih)':force_original_aspect_ratio=decrease:flags=bilinear";
  std::string filter = scale;
  if (tone_mapped_too) {
    // In look_part's order, each as rgb24, which vstack needs of all its inputs. The split
    // comes first so that each branch gets the decoder's own frames, as a run's filters do:
    // after it, FFmpeg would give all branches one format, the plain one's rgb24. The tone
    // mapping of an SDR or untagged source fails ("no path between colorspaces") and would
    // end the run: its frames are tagged first as an HDR source's are, which changes nothing
    // for a source tagged so.
    const std::string tags = "setparams=range=tv:color_primaries=bt2020:colorspace=bt2020nc:color_trc=";
    // The labels p0, p1 and p2 become rows 0, 1 and 2 of the stack, the numbers look_part returns.
    // The image is three parts high, and each part has the same scale and so the same size.
    filter = "split=3[plain][pq][hlg];[plain]" + scale + ",format=rgb24[p0];[pq]" + scale + "," +
             tags + "smpte2084," + tone_map_filter(HdrKind::kPq) + ",format=rgb24[p1];[hlg]" +
             scale + "," + tags + "arib-std-b67," + tone_map_filter(HdrKind::kHlg) +
             ",format=rgb24[p2];[p0][p1][p2]vstack=inputs=3";
  }
  for (const char* a : {"-map", "0:v:0", "-frames:v", "1", "-vf"}) argv.emplace_back(a);
  argv.push_back(filter);
  // One PPM image on the pipe, whose header holds its width and height.
  for (const char* a : {"-an", "-sn", "-f", "image2pipe", "-c:v", "ppm", "pipe:1"})
    argv.emplace_back(a);
  return argv;
}

std::optional<int> look_part(const MediaFacts& facts, HdrKind kind) {
  // A plain source shows the top part.
  if (kind == HdrKind::kNone) return 0;
  const char* transfer = kind == HdrKind::kPq ? "smpte2084" : "arib-std-b67";
  // A tone-mapped part is right only for a source tagged exactly as setparams tagged that branch.
  // Any other range, primaries, matrix or transfer gives no part.
  if (facts.range != "tv" || facts.primaries != "bt2020" || facts.matrix != "bt2020nc" ||
      facts.transfer != transfer)
    return std::nullopt;
  return kind == HdrKind::kPq ? 1 : 2;
}

Argv frames_command(const std::string& ffmpeg, const std::string& file, PictureSize size,
                    int max_frames, const std::string& working_folder) {
  // No seek and no tone mapping here, unlike still_frame_command.
  Argv argv = {ffmpeg, "-hide_banner", "-loglevel", "error", "-nostdin", "-i",
               ffmpeg_path_arg(file, working_folder), "-map", "0:v:0", "-frames:v",
               std::to_string(max_frames), "-vf", scale_to(size)};
  return raw_rgb_tail(std::move(argv));
}

std::string facts_text(const MediaFacts& facts, std::optional<std::uintmax_t> file_bytes) {
  std::string text;
  // Joins lines as "name：value" with a full-width colon, with a newline between lines and none at
  // the end.
  auto line = [&](const std::string& name, const std::string& value) {
    if (!text.empty()) text += '\n';
    text += name + "：" + value;
  };
  line("时长", facts.duration ? duration_text(*facts.duration) : "未知");
  const PictureSize stored{.width = facts.width, .height = facts.height};
  const PictureSize shown = display_size(facts);
  std::string size = size_text(stored);
  // The shown size is added only when a rotation swaps the sides, e.g. "1920×1080（显示为 1080×1920）".
  if (!(shown == stored)) size += "（显示为 " + size_text(shown) + "）";
  line("尺寸", size);
  line("帧率", facts.frame_rate ? rate_text(*facts.frame_rate) + " fps" : "未知");
  // Under half a degree counts as no rotation; otherwise up to two decimals, e.g. "-90°".
  line("旋转", std::fabs(facts.rotation) < 0.5 ? "无" : rate_text(facts.rotation) + "°");
  line("HDR", hdr_text(facts));
  line("声音", facts.has_audio ? "有" : "无");
  line("文件大小", file_bytes ? megabytes_text(*file_bytes) : "未知");
  return text;
}

std::string trial_text(const TrialFacts& facts) {
  std::string text = facts.output_mode + " · " + megabytes_text(facts.bytes) + " · 用时 " +
                     decimal(facts.seconds, 1) + " 秒";
  // A width of 0 means the size is unknown, and it is left out.
  if (facts.size.width > 0) text += " · " + size_text(facts.size);
  if (facts.frame_rate) text += " · " + rate_text(*facts.frame_rate) + " fps";
  if (facts.before_encoder) text += "\n此 ffmpeg 无法解码动态 WebP，播放的是编码前的画面";
  if (facts.sampled)
    text += "\n画面较多，只播放前 " + std::to_string(facts.frames_held) + " 帧（预览样本）";
  return text;
}

std::string trial_progress_text(const RunProgress& progress) {
  // The percent is truncated, not rounded: 42.9 shows "42%".
  std::string text = "试转中… " + std::to_string(static_cast<int>(progress.percent)) + "%";
  if (progress.seconds_left) text += "，剩余约 " + time_left_words(*progress.seconds_left);
  return text;
}

int frame_interval_ms(std::optional<double> frame_rate) {
  // !(rate > 0) also catches NaN, along with zero and negative rates.
  if (!frame_rate || !(*frame_rate > 0)) return 100;
  // 25 fps gives 40 ms; 0.5 fps gives 2000 ms, clamped to 1000; 3000 fps gives 0, clamped to 1.
  return std::clamp(static_cast<int>(std::lround(1000.0 / *frame_rate)), 1, 1000);
}

}  // namespace lumivex
