#include "settings/settings_json.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "base/number_text.h"
#include "base/text.h"
#include "settings/choices.h"
#include "settings/json_oversized_numbers.h"

namespace lumivex {

namespace {

// Member order of the file: the writer emits them in this order and the reader applies them
// in this order.
enum Key {
  kOutputMode,
  kCompressionMode,
  kGifWidth,
  kGifFps,
  kGifColors,
  kGifDurationMode,
  kCustomStart,
  kCustomDuration,
  kOpenFolderAfter,
  kIncludeParamsInName,
  kOutputFolder,
  kUserSetOutput,
  kKeyCount
};

constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "output_mode",      "compression_mode", "gif_width",         "gif_fps",
    "gif_colors",       "gif_duration_mode", "custom_start",     "custom_duration",
    "open_folder_after", "include_params_in_name", "output_folder", "user_set_output"};

// A top-level member reduced to the two readings the settings need.
struct Member {
  std::string text;
  bool truth = false;
};

// Collects the known top-level members while the parser checks the whole document; nothing
// is kept of nested values beyond whether their container is empty.
class MemberCollector {
 public:
  using json = nlohmann::json;

  explicit MemberCollector(const std::vector<OversizedNumber>& oversized)
      : oversized_(oversized) {}

  std::array<std::optional<Member>, kKeyCount> members;

  bool null() { return value({kJsonNullText, false}); }
  bool boolean(bool b) { return value({b ? kJsonTrueText : kJsonFalseText, b}); }
  bool number_integer(json::number_integer_t n) { return number({std::to_string(n), n != 0}); }
  bool number_unsigned(json::number_unsigned_t n) { return number({std::to_string(n), n != 0}); }
  bool number_float(json::number_float_t d, const json::string_t& raw) {
    // Integers too large for 64 bits arrive here too; they keep their digits exactly.
    bool integral = raw.find_first_of(".eE") == std::string::npos;
    return number({integral ? raw : shortest_double_text(d), d != 0.0});
  }
  bool string(json::string_t& s) {
    bool truth = !s.empty();
    return value({std::move(s), truth});
  }
  bool binary(json::binary_t&) { return false; }  // never produced by JSON text
  bool start_object(std::size_t) { return open(kJsonObjectText); }
  bool start_array(std::size_t) {
    if (depth_ == 0) return false;  // an array at the top: nothing to apply
    return open(kJsonArrayText);
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(json::string_t& k) {
    if (depth_ == 1) {
      auto it = std::find(kKeyNames.begin(), kKeyNames.end(), k);
      current_ = it == kKeyNames.end() ? -1 : static_cast<int>(it - kKeyNames.begin());
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

 private:
  // A number set aside before parsing stands at its place as a 0; it gets its reading back.
  bool number(Member m) {
    if (next_oversized_ < oversized_.size() && oversized_[next_oversized_].place == numbers_seen_)
      m = {oversized_[next_oversized_++].reading, true};
    ++numbers_seen_;
    return value(std::move(m));
  }
  bool value(Member m) {
    if (depth_ == 0) return false;  // a scalar at the top
    if (depth_ == 1) {
      if (current_ >= 0) members[static_cast<size_t>(current_)] = std::move(m);
    } else {
      mark_container_used();
    }
    return true;
  }
  bool open(const char* text) {
    if (depth_ == 1) {
      value({text, false});  // empty until an element shows up
      container_ = current_;
    } else if (depth_ > 1) {
      mark_container_used();
    }
    ++depth_;
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }
  void mark_container_used() {
    if (container_ >= 0 && members[static_cast<size_t>(container_)])
      members[static_cast<size_t>(container_)]->truth = true;
  }

  const std::vector<OversizedNumber>& oversized_;
  size_t next_oversized_ = 0;
  size_t numbers_seen_ = 0;
  int depth_ = 0;
  int current_ = -1;    // the known key whose value comes next, or -1
  int container_ = -1;  // the known key whose array or object is open, or -1
};

bool starts_with_bom(std::string_view bytes) { return bytes.substr(0, 3) == "\xEF\xBB\xBF"; }

}  // namespace

bool read_settings_text(std::string_view bytes, SettingsValues& v) {
  if (starts_with_bom(bytes) || !is_valid_utf8(bytes)) return false;
  // A number no double can hold costs only the member that holds it, not the whole file.
  const TamedJson json = tame_oversized_numbers(bytes);
  MemberCollector collector(json.numbers);
  if (!nlohmann::json::sax_parse(json.text.begin(), json.text.end(), &collector)) return false;
  const auto& m = collector.members;

  if (m[kOutputMode]) {
    std::string mode = trim_space(m[kOutputMode]->text);
    v.output_mode = mode == "实况素材包" ? "抖音实况素材" : mode;  // the older name of the mode
  }
  if (m[kCompressionMode]) v.compression_mode = m[kCompressionMode]->text;
  if (m[kGifWidth]) v.gif_width = m[kGifWidth]->text;
  if (m[kGifFps]) v.gif_fps = m[kGifFps]->text;
  if (m[kGifColors]) v.gif_colors = m[kGifColors]->text;
  if (m[kGifDurationMode]) {
    const std::string& range = m[kGifDurationMode]->text;
    bool offered = std::find(DURATION_VALUES.begin(), DURATION_VALUES.end(), range) !=
                   DURATION_VALUES.end();
    v.gif_duration_mode = offered ? range : "前3秒";
  }
  if (m[kCustomStart]) v.custom_start = m[kCustomStart]->text;
  if (m[kCustomDuration]) v.custom_duration = m[kCustomDuration]->text;
  if (m[kOpenFolderAfter]) v.open_folder_after = m[kOpenFolderAfter]->truth;
  if (m[kIncludeParamsInName]) v.include_params_in_name = m[kIncludeParamsInName]->truth;
  if (m[kOutputFolder]) {
    std::string folder = trim_space(m[kOutputFolder]->text);
    if (!folder.empty()) v.output_folder = std::move(folder);
  }
  v.user_set_output = m[kUserSetOutput] && m[kUserSetOutput]->truth;
  return true;
}

std::string json_string_literal(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string clean = drop_invalid_utf8(text);
  std::string out;
  out.reserve(clean.size() + 2);
  out += '"';
  for (char c : clean) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string settings_text(const SettingsValues& v, std::string_view line_end) {
  auto truth = [](bool b) { return std::string(b ? "true" : "false"); };
  const std::array<std::string, kKeyCount> values = {
      json_string_literal(v.output_mode),
      json_string_literal(v.compression_mode),
      json_string_literal(v.gif_width),
      json_string_literal(v.gif_fps),
      json_string_literal(v.gif_colors),
      json_string_literal(v.gif_duration_mode),
      json_string_literal(v.custom_start),
      json_string_literal(v.custom_duration),
      truth(v.open_folder_after),
      truth(v.include_params_in_name),
      json_string_literal(trim_space(v.output_folder)),
      truth(v.user_set_output),
  };
  std::string out = "{";
  for (size_t i = 0; i < kKeyCount; ++i) {
    out += line_end;
    out += "  \"";
    out += kKeyNames[i];
    out += "\": ";
    out += values[i];
    if (i + 1 < kKeyCount) out += ',';
  }
  out += line_end;
  out += '}';
  return out;
}

}  // namespace lumivex
