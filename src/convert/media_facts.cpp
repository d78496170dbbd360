/*
 * Reads facts about a video from the report FFmpeg writes to standard error when it is given only
 * an input. The facts are the duration and start, whether any audio stream exists, and, for the
 * first video stream that is not an attached picture, its size, sample aspect ratio, frame rate,
 * pixel format, bit depth, range and colour tags, plus rotation and Dolby Vision details from that
 * stream's side data. read_media_facts runs media_facts_command and hands the report to
 * parse_media_facts, which reads it line by line with the small text helpers here.
 */
#include "convert/media_facts.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "convert/ffmpeg_path.h"

namespace lumivex {

namespace {

// The cast to unsigned char keeps std::isspace defined for bytes above 127; an all-space view
// trims to empty.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::optional<double> number(std::string_view s) {
  s = trim(s);
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end == s.data()) return std::nullopt;
  return value;
}

// The whole number right after `key` in `s` ("profile: 8" with key "profile: ").
std::optional<int> int_after(std::string_view s, std::string_view key) {
  // Only the first occurrence of key counts; a missing key, or no digits right after it, gives no
  // value.
  size_t at = s.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  s.remove_prefix(at + key.size());
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end == s.data()) return std::nullopt;
  return value;
}

// "HH:MM:SS.xx"; none for "N/A" or anything else.
std::optional<double> clock_seconds(std::string_view s) {
  // Needs two colons: "00:01:02.50" gives 0·3600 + 1·60 + 2.5 = 62.5; "N/A" has none and yields no
  // value.
  size_t a = s.find(':');
  size_t b = a == std::string_view::npos ? a : s.find(':', a + 1);
  if (b == std::string_view::npos) return std::nullopt;
  auto h = number(s.substr(0, a)), m = number(s.substr(a + 1, b - a - 1)),
       sec = number(s.substr(b + 1));
  if (!h || !m || !sec) return std::nullopt;
  return *h * 3600 + *m * 60 + *sec;
}

// Splits at ", " outside parentheses and brackets: "h264 (High), yuv420p(tv, bt709), ..."
std::vector<std::string_view> top_level_items(std::string_view s) {
  std::vector<std::string_view> items;
  // A stray closing bracket never drives depth below zero, so "a), b" still splits at its comma.
  int depth = 0;
  size_t from = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '(' || c == '[') ++depth;
    if ((c == ')' || c == ']') && depth > 0) --depth;
    if (c == ',' && depth == 0) {
      items.push_back(trim(s.substr(from, i - from)));
      from = i + 1;
    }
  }
  // The text after the last comma is always kept, so input without commas yields one item, and
  // empty input one empty item.
  items.push_back(trim(s.substr(from)));
  return items;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  for (size_t from = 0;;) {
    size_t at = s.find(sep, from);
    // With no separator left, substr with npos takes the rest, and the loop returns only after
    // that final part: "a/b/c" gives three parts.
    parts.push_back(trim(s.substr(from, at == std::string_view::npos ? at : at - from)));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

// FFmpeg writes "unknown" for a colour property nobody set.
std::string colour_name(std::string_view s) {
  // Both names become empty, which colour_plan reads as SDR when it is the transfer.
  return s == "unknown" || s == "reserved" ? std::string() : std::string(s);
}

// Bits per sample of a pixel format name: yuv420p 8, yuv420p10le 10, p010le 10, gray12le 12,
// rgb48le 16.
int bit_depth_of(std::string_view fmt) {
  if (fmt.empty()) return 0;
  // A name without an le/be ending, such as yuv420p, counts as 8 bits.
  if (!ends_with(fmt, "le") && !ends_with(fmt, "be")) return 8;
  std::string_view body = fmt.substr(0, fmt.size() - 2);
  size_t digits = body.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(body[digits - 1]))) --digits;
  // The body's trailing digits are the bit count: yuv420p10le has body yuv420p10, stem yuv420p and
  // bits 10; an le/be name with no digits before the ending leaves nothing to parse and gives 0.
  auto bits = int_after(body, body.substr(0, digits));
  if (!bits) return 0;
  std::string_view stem = body.substr(0, digits);
  if (stem == "rgb" || stem == "bgr") return *bits / 3;   // rgb48: 16 per channel
  if (stem == "rgba" || stem == "bgra") return *bits / 4;  // rgba64
  return *bits;
}

bool is_field_order(std::string_view s) {
  return s == "progressive" || starts_with(s, "top ") || starts_with(s, "bottom ");
}

// "yuv420p10le(tv, bt2020nc/bt2020/smpte2084, progressive)": the format, then its details,
// of which the colours are "matrix/primaries/transfer", or one name when all three agree.
void read_pixel_format(std::string_view item, MediaFacts& facts) {
  size_t open = item.find('(');
  facts.pixel_format = std::string(trim(item.substr(0, open)));
  facts.bit_depth = bit_depth_of(facts.pixel_format);
  // Without details only the format and its derived depth are set; range and colour tags keep
  // their defaults.
  if (open == std::string_view::npos) return;
  std::string_view details = item.substr(open + 1);
  // Only the final ')' is dropped; inner brackets stay for top_level_items to skip over.
  if (ends_with(details, ")")) details.remove_suffix(1);
  for (std::string_view d : top_level_items(details)) {
    if (d == "tv" || d == "pc") {
      facts.range = std::string(d);
      continue;
    }
    if (is_field_order(d) || d.empty()) continue;
    // A detail such as "10 bpc" replaces the depth taken from the format name.
    if (ends_with(d, " bpc")) {
      if (auto bits = number(d.substr(0, d.size() - 4))) facts.bit_depth = static_cast<int>(*bits);
      continue;
    }
    std::vector<std::string_view> parts = split(d, '/');
    // Three slash-separated names are matrix/primaries/transfer in that order; one word without
    // spaces stands for all three; any other detail is ignored.
    if (parts.size() == 3) {
      facts.matrix = colour_name(parts[0]);
      facts.primaries = colour_name(parts[1]);
      facts.transfer = colour_name(parts[2]);
    } else if (parts.size() == 1 && d.find(' ') == std::string_view::npos) {
      facts.matrix = facts.primaries = facts.transfer = colour_name(d);
    }
  }
}

// "30 fps", "29.97 fps", "1k fps".
std::optional<double> rate_of(std::string_view item, std::string_view unit) {
  if (!ends_with(item, unit)) return std::nullopt;
  std::string_view value = trim(item.substr(0, item.size() - unit.size()));
  // A trailing "k" multiplies by 1000, so "1k fps" gives 1000; zero, negative or unreadable rates
  // give no value.
  double scale = 1;
  if (ends_with(value, "k")) {
    scale = 1000;
    value.remove_suffix(1);
  }
  auto v = number(value);
  if (!v || *v <= 0) return std::nullopt;
  return *v * scale;
}

// "h264 (High) (avc1 / 0x31637661), yuv420p(progressive), 320x180 [SAR 1:1 DAR 16:9], ...".
void read_video_stream(std::string_view desc, MediaFacts& facts) {
  facts.has_video = true;
  std::vector<std::string_view> items = top_level_items(desc);
  std::optional<double> tbr;
  // Item 0 is the codec and is skipped.
  for (size_t i = 1; i < items.size(); ++i) {
    std::string_view item = items[i];
    int w = 0, h = 0;
    // A size item is digits, 'x', digits, both positive: "320x180 [SAR 1:1 DAR 16:9]" sets 320,
    // 180 and sample aspect ratio "1:1".
    auto [wend, wec] = std::from_chars(item.data(), item.data() + item.size(), w);
    if (wec == std::errc() && wend < item.data() + item.size() && *wend == 'x') {
      std::string_view rest = item.substr(static_cast<size_t>(wend - item.data()) + 1);
      auto [hend, hec] = std::from_chars(rest.data(), rest.data() + rest.size(), h);
      if (hec == std::errc() && w > 0 && h > 0) {
        facts.width = w;
        facts.height = h;
        if (size_t sar = item.find("[SAR "); sar != std::string_view::npos) {
          std::string_view ratio = item.substr(sar + 5);
          facts.sample_aspect_ratio = std::string(ratio.substr(0, ratio.find_first_of(" ]")));
        }
        // The pixel format is read only when the size is the third item, so item 1 between codec
        // and size is taken as the format.
        if (i == 2) read_pixel_format(items[1], facts);
        continue;
      }
    }
    if (auto fps = rate_of(item, " fps")) facts.frame_rate = fps;
    if (auto r = rate_of(item, " tbr")) tbr = r;
  }
  // A stated " fps" rate wins; tbr is used only when no item gives one.
  if (!facts.frame_rate) facts.frame_rate = tbr;
}

void read_side_data(std::string_view line, MediaFacts& facts) {
  if (starts_with(line, "displaymatrix:")) {
    // 11 is the length of "rotation of"; a displaymatrix line without it leaves rest empty, so no
    // rotation is set, while "rotation of -90.00 degrees" gives -90.
    std::string_view rest = line.substr(line.find("rotation of") == std::string_view::npos
                                            ? line.size()
                                            : line.find("rotation of") + 11);
    if (auto degrees = number(rest.substr(0, rest.find(" degrees")))) facts.rotation = *degrees;
    return;
  }
  // "DOVI configuration record: version: 1.0, profile: 8, level: 5, rpu flag: 1, el flag: 0,
  // bl flag: 1, compatibility id: 4" (other FFmpeg versions: "dolby_vision: ...").
  if (starts_with(line, "DOVI configuration record:") || starts_with(line, "dolby_vision:")) {
    auto profile = int_after(line, "profile: ");
    auto compatibility = int_after(line, "compatibility id: ");
    // A record without a profile is ignored; a missing compatibility id counts as 0, which
    // dolby_vision_base_transfer maps to no base transfer.
    if (profile) facts.dolby_vision = DolbyVision{.profile = *profile,
                                                  .compatibility_id = compatibility.value_or(0)};
  }
}

}  // namespace

std::string dolby_vision_base_transfer(const DolbyVision& dv) {
  // Profile 5 has no base transfer whatever its id; otherwise the id alone picks the name, and
  // unlisted ids give an empty string, which colour_plan treats as Dolby Vision only.
  if (dv.profile == 5) return "";
  switch (dv.compatibility_id) {
    case 1:
    case 6:
      return "smpte2084";
    case 2:
      return "bt709";
    case 4:
      return "arib-std-b67";
    default:
      return "";
  }
}

MediaFacts parse_media_facts(std::string_view report, std::string_view input_arg) {
  // The input's own text out first: FFmpeg prints it as it is, line breaks and all.
  std::string text(report);
  // An empty input_arg must be skipped: an empty string is found at 0 every time, so the erase
  // loop would never end.
  if (!input_arg.empty())
    for (size_t at; (at = text.find(input_arg)) != std::string::npos;)
      text.erase(at, input_arg.size());

  MediaFacts facts;
  bool in_chosen_video = false;  // the lines after the chosen stream's line are its own
  for (std::string_view line : split(text, '\n')) {
    line = trim(line);
    if (starts_with(line, "Duration:")) {
      std::vector<std::string_view> items = top_level_items(line);
      // The 9 characters of "Duration:" are cut before the clock; "Duration: N/A" leaves duration
      // unset, and start is read separately from its own item.
      facts.duration = clock_seconds(trim(items[0].substr(9)));
      for (std::string_view item : items)
        if (starts_with(item, "start:"))
          if (auto start = number(item.substr(6))) facts.start = *start;
      continue;
    }
    if (starts_with(line, "Stream #")) {
      // Each stream line ends the previous stream's side data; any audio stream sets has_audio,
      // but once has_video is set later video streams are not parsed.
      in_chosen_video = false;
      size_t video = line.find(": Video: ");
      if (line.find(": Audio: ") != std::string_view::npos) facts.has_audio = true;
      if (video != std::string_view::npos && !facts.has_video &&
          line.find("(attached pic)") == std::string_view::npos) {
        read_video_stream(line.substr(video + 9), facts);
        in_chosen_video = true;
      }
      continue;
    }
    // Input and output headers also end the side data, so their lines are not taken as the chosen
    // stream's.
    if (starts_with(line, "Input #") || starts_with(line, "Output #")) in_chosen_video = false;
    if (in_chosen_video) read_side_data(line, facts);
  }
  return facts;
}

Argv media_facts_command(const std::string& ffmpeg, const std::string& input,
                         const std::string& working_folder) {
  // With only an input, FFmpeg reports it and writes nothing; ffmpeg_path_arg makes a relative
  // name or one starting with "-" open as that file.
  return {ffmpeg, "-hide_banner", "-i", ffmpeg_path_arg(input, working_folder)};
}

MediaFacts read_media_facts(ProcessRunner& runner, const std::string& ffmpeg,
                            const std::string& input, const std::string& working_folder) {
  Argv argv = media_facts_command(ffmpeg, input, working_folder);
  ProcessResult result = runner.run(argv);
  // Only a process that failed to start gives empty facts; the exit status is not checked, as the
  // report is read either way.
  if (!result.started()) return {};
  // argv.back() is the path exactly as passed, the text FFmpeg echoes in its report.
  return parse_media_facts(result.std_err, argv.back());
}

}  // namespace lumivex
