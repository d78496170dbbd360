// The settings text: the exact layout the writer produces, and how the reader takes hand
// edits, odd values and files that are not settings at all.
#include "settings/settings_json.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/text.h"
#include "settings/choices.h"
#include "support/first_start_settings.h"

namespace lumivex {
namespace {


// Turns each "\n" into "\r\n"; the search restarts two bytes past the match so the "\n" just
// inserted is not found again, e.g. "a\nb" becomes "a\r\nb".
std::string with_crlf(std::string text) {
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
    text.replace(at, 1, "\r\n");
  return text;
}

TEST(SettingsText, DefaultsGiveTheFirstStartFile) {
  // An explicit line end is used as given; without one the writer ends lines with "\r\n" on
  // Windows and "\n" elsewhere.
  EXPECT_EQ(settings_text(SettingsValues{}, "\n"), testing::kFirstStartSettings);
  EXPECT_EQ(settings_text(SettingsValues{}, "\r\n"), with_crlf(testing::kFirstStartSettings));
#ifdef _WIN32
  EXPECT_EQ(settings_text(SettingsValues{}), with_crlf(testing::kFirstStartSettings));
#else
  EXPECT_EQ(settings_text(SettingsValues{}), testing::kFirstStartSettings);
#endif
}

TEST(SettingsText, WritesEveryMemberInPlaceAndTrimsTheFolder) {
  SettingsValues v;
  v.output_mode = "GIF";
  v.compression_mode = "自定义";
  v.gif_width = "320";
  v.gif_fps = "12";
  v.gif_colors = "64";
  v.gif_duration_mode = "自定义时间段";
  v.custom_start = "1.5";
  v.custom_duration = "2";
  v.open_folder_after = true;
  v.include_params_in_name = false;
  // Ideographic space and tab around the folder are trimmed away, and each backslash is doubled in
  // the literal below.
  v.output_folder = "\u3000 C:\\视频\\输出 \t";
  v.user_set_output = true;
  // The exact layout: braces on their own lines, two-space indent, members in this fixed order,
  // texts quoted, truth values bare, and no line end after the closing brace.
  EXPECT_EQ(settings_text(v, "\n"),
            "{\n"
            "  \"output_mode\": \"GIF\",\n"
            "  \"compression_mode\": \"自定义\",\n"
            "  \"gif_width\": \"320\",\n"
            "  \"gif_fps\": \"12\",\n"
            "  \"gif_colors\": \"64\",\n"
            "  \"gif_duration_mode\": \"自定义时间段\",\n"
            "  \"custom_start\": \"1.5\",\n"
            "  \"custom_duration\": \"2\",\n"
            "  \"open_folder_after\": true,\n"
            "  \"include_params_in_name\": false,\n"
            "  \"output_folder\": \"C:\\\\视频\\\\输出\",\n"
            "  \"user_set_output\": true\n"
            "}");
}

TEST(SettingsText, EscapesOnlyWhatJsonRequires) {
  struct Row {
    std::string text;
    std::string literal;
  };
  const std::vector<Row> rows = {
      {"", "\"\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\a\\", "\"C:\\\\a\\\\\""},
      {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
      {std::string("\0\x01\x1b\x1f", 4), "\"\\u0000\\u0001\\u001b\\u001f\""},
      {"/ \x7f \u2028 é 视频 😀", "\"/ \x7f \u2028 é 视频 😀\""},  // all as themselves
      {"a\xff\xc0\x80z", "\"az\""},  // bytes that are not UTF-8 are left out
  };
  // The literal includes its quotes, and a failure prints the expected literal to name the row.
  for (const auto& r : rows) EXPECT_EQ(json_string_literal(r.text), r.literal) << r.literal;
}

TEST(SettingsText, TextsSurviveWritingAndReadingBack) {
  std::string controls;
  // Every control byte from 1 to 0x1F; NUL is tried on its own in the next text.
  for (char c = 1; c < 0x20; ++c) controls += c;
  const std::vector<std::string> texts = {
      "plain", "say \"hi\" \\ back\\slash\\", controls, std::string("nul\0inside", 10),
      "视频 片段 😀 🎬", "[exec rm x] {b} $HOME ;", "\u3000内含\u3000空白\u3000"};
  for (const auto& t : texts) {
    SettingsValues out;
    // The same text goes into a plain text member, a time member and the folder; only the folder
    // is trimmed on writing.
    out.compression_mode = t;
    out.custom_start = t;
    out.output_folder = "/x/" + t;
    SettingsValues in;
    // Written with "\r\n" line ends, which the reader must take as plain white space.
    ASSERT_TRUE(read_settings_text(settings_text(out, "\r\n"), in)) << t;
    EXPECT_EQ(in.compression_mode, t);
    EXPECT_EQ(in.custom_start, t);
    // The writer trims the folder, so what comes back is the trimmed text, not the original.
    EXPECT_EQ(in.output_folder, trim_space("/x/" + t));
  }
}

// The state a file is read into: a stored folder and a user choice, so that a member that
// is absent, or not applied, shows.
SettingsValues start_state() {
  SettingsValues v;
  v.output_folder = "/prev";
  v.user_set_output = true;
  return v;
}

// Renders one member as text so every row compares strings; truth values become "(true)" or
// "(false)", and an unknown name fails the test rather than matching an empty expectation.
std::string field(const SettingsValues& v, const std::string& name) {
  auto truth = [](bool b) { return std::string(b ? "(true)" : "(false)"); };
  if (name == "output_mode") return v.output_mode;
  if (name == "compression_mode") return v.compression_mode;
  if (name == "gif_width") return v.gif_width;
  if (name == "gif_fps") return v.gif_fps;
  if (name == "gif_colors") return v.gif_colors;
  if (name == "gif_duration_mode") return v.gif_duration_mode;
  if (name == "custom_start") return v.custom_start;
  if (name == "custom_duration") return v.custom_duration;
  if (name == "open_folder_after") return truth(v.open_folder_after);
  if (name == "include_params_in_name") return truth(v.include_params_in_name);
  if (name == "output_folder") return v.output_folder;
  if (name == "user_set_output") return truth(v.user_set_output);
  ADD_FAILURE() << "no field " << name;
  return {};
}

// Each row reads one JSON text into start_state and checks a single member, so a member that is
// skipped or not applied still shows "/prev", "480" or the earlier choice.
TEST(SettingsRead, EachMemberByItsRule) {
  struct Row {
    std::string json;
    std::string field;
    std::string expected;
  };
  // A number with no dot or exponent keeps its digits, however long, with -0 alone becoming "0";
  // any other becomes a double printed short, with ".0" when whole and an exponent from 1e16 up
  // and below 1e-4, e.g. 1E2 gives "100.0" and 0.00001 gives "1e-05". Past the double range it
  // becomes "inf" or "-inf", below it "0.0" or "-0.0"; 1.7976931348623158e308 still rounds to the
  // largest double while 1.797693134862315808e308 rounds past it.
  const std::vector<Row> rows = {
      // The output format: trimmed by any white space, the older name mapped, else as is.
      {R"({"output_mode": " 　实况素材包\t"})", "output_mode", "抖音实况素材"},
      {R"({"output_mode": "\u3000GIF\n"})", "output_mode", "GIF"},
      {R"({"output_mode": "AVI动图"})", "output_mode", "AVI动图"},
      {R"({"output_mode": "实况素材包x"})", "output_mode", "实况素材包x"},
      // Other texts are taken exactly.
      {R"({"compression_mode": " 标准"})", "compression_mode", " 标准"},
      {R"({"custom_duration": " 5 "})", "custom_duration", " 5 "},
      // The export range must be one of the six.
      {R"({"gif_duration_mode": "全视频"})", "gif_duration_mode", "全视频"},
      {R"({"gif_duration_mode": "自定义时间段"})", "gif_duration_mode", "自定义时间段"},
      {R"({"gif_duration_mode": " 前5秒"})", "gif_duration_mode", "前3秒"},
      {R"({"gif_duration_mode": "前4秒"})", "gif_duration_mode", "前3秒"},
      {R"({"gif_duration_mode": 5})", "gif_duration_mode", "前3秒"},
      {R"({"gif_duration_mode": null})", "gif_duration_mode", "前3秒"},
      // Numbers become their text.
      {R"({"gif_width": 480})", "gif_width", "480"},
      {R"({"gif_width": 480.0})", "gif_width", "480.0"},
      {R"({"gif_width": -7})", "gif_width", "-7"},
      {R"({"gif_width": -0})", "gif_width", "0"},
      {R"({"gif_width": -0.0})", "gif_width", "-0.0"},
      {R"({"gif_fps": 2.5})", "gif_fps", "2.5"},
      {R"({"gif_fps": 0.1})", "gif_fps", "0.1"},
      {R"({"gif_fps": 1E2})", "gif_fps", "100.0"},
      {R"({"gif_fps": 2.50e0})", "gif_fps", "2.5"},
      {R"({"gif_colors": 1e16})", "gif_colors", "1e+16"},
      {R"({"gif_colors": 1e15})", "gif_colors", "1000000000000000.0"},
      {R"({"gif_colors": 0.00001})", "gif_colors", "1e-05"},
      {R"({"gif_colors": 0.0001})", "gif_colors", "0.0001"},
      {R"({"custom_start": 18446744073709551615})", "custom_start", "18446744073709551615"},
      {R"({"custom_start": 18446744073709551616})", "custom_start", "18446744073709551616"},
      {R"({"custom_start": -123456789012345678901234567890})", "custom_start",
       "-123456789012345678901234567890"},
      {R"({"custom_start": -9223372036854775808})", "custom_start", "-9223372036854775808"},
      // Too large for a double: only that member is lost to a text no check accepts; a
      // whole number keeps its digits, as any other.
      {R"({"gif_fps": 1E400})", "gif_fps", "inf"},
      {R"({"gif_fps": -1E400})", "gif_fps", "-inf"},
      {R"({"gif_fps": 1e+99999999999999999999999})", "gif_fps", "inf"},
      {R"({"gif_fps": 0.001e312})", "gif_fps", "inf"},
      {R"({"gif_fps": 0.001e311})", "gif_fps", "1e+308"},
      {R"({"gif_fps": 1.7976931348623158e308})", "gif_fps", "1.7976931348623157e+308"},
      {R"({"gif_fps": 1.797693134862315808e308})", "gif_fps", "inf"},
      {R"({"gif_fps": -1797693134862315808e290})", "gif_fps", "-inf"},
      {R"({"gif_fps": )" + std::string(400, '9') + "}", "gif_fps", std::string(400, '9')},
      {R"({"gif_fps": -1)" + std::string(400, '0') + "}", "gif_fps",
       "-1" + std::string(400, '0')},
      {R"({"gif_fps": 1)" + std::string(100000, '0') + ".5}", "gif_fps", "inf"},
      {R"({"gif_fps": 0.)" + std::string(100000, '0') + "1e100400}", "gif_fps", "inf"},
      {R"({"gif_fps": 0.)" + std::string(100000, '0') + "1e99000}", "gif_fps", "0.0"},
      {R"({"gif_fps": 1e-400})", "gif_fps", "0.0"},  // towards zero is no overflow
      {R"({"gif_fps": -1e-99999999999999999999})", "gif_fps", "-0.0"},
      {R"({"gif_fps": 0e99999})", "gif_fps", "0.0"},
      {R"({"gif_fps": "1E400"})", "gif_fps", "1E400"},
      {R"({"gif_fps": "a\"1E400 \\", "x": "\" 2e999"})", "gif_fps", R"(a"1E400 \)"},
      {R"({"gif_fps": [1E400]})", "gif_fps", kJsonArrayText},
      {R"({"gif_fps": {"a": [0, {"b": -1E400}]}})", "gif_fps", kJsonObjectText},
      {R"({"open_folder_after": 1E400})", "open_folder_after", "(true)"},
      {R"({"open_folder_after": [1E400]})", "open_folder_after", "(true)"},
      {R"({"gif_width": 1e400, "gif_fps": "10", "gif_colors": 64})", "gif_colors", "64"},
      {R"({"x": [1, 2e400, -3, 4E+999], "gif_fps": 5e999, "gif_width": 6})", "gif_width", "6"},
      {R"({"x": [1, 2e400, -3, 4E+999], "gif_fps": 5e999, "gif_width": 6})", "gif_fps", "inf"},
      {R"({"x": "1e400", "gif_width": 7, "gif_fps": 8e400})", "gif_width", "7"},
      // Literals, arrays and objects become fixed texts.
      {R"({"gif_width": true})", "gif_width", kJsonTrueText},
      {R"({"gif_width": false})", "gif_width", kJsonFalseText},
      {R"({"gif_width": null})", "gif_width", kJsonNullText},
      {R"({"gif_width": [480]})", "gif_width", kJsonArrayText},
      {R"({"gif_width": {"w": 480}})", "gif_width", kJsonObjectText},
      // Truth values: only false, null, zero and empty things are false.
      {R"({"open_folder_after": "false"})", "open_folder_after", "(true)"},
      {R"({"open_folder_after": "0"})", "open_folder_after", "(true)"},
      {R"({"open_folder_after": ""})", "open_folder_after", "(false)"},
      {R"({"open_folder_after": 0})", "open_folder_after", "(false)"},
      {R"({"open_folder_after": -0.0})", "open_folder_after", "(false)"},
      {R"({"open_folder_after": 1e-300})", "open_folder_after", "(true)"},
      {R"({"open_folder_after": 18446744073709551616})", "open_folder_after", "(true)"},
      {R"({"open_folder_after": []})", "open_folder_after", "(false)"},
      {R"({"open_folder_after": [[]]})", "open_folder_after", "(true)"},
      {R"({"open_folder_after": {}})", "open_folder_after", "(false)"},
      {R"({"open_folder_after": {"a": null}})", "open_folder_after", "(true)"},
      {R"({"open_folder_after": null})", "open_folder_after", "(false)"},
      {R"({"include_params_in_name": false})", "include_params_in_name", "(false)"},
      {R"({"include_params_in_name": [1], "open_folder_after": {}})", "open_folder_after",
       "(false)"},
      // The output folder: trimmed, and only a non-empty result replaces the field.
      {R"({"output_folder": "  /a b/视频  "})", "output_folder", "/a b/视频"},
      {R"({"output_folder": " 　\t "})", "output_folder", "/prev"},
      {R"({"output_folder": ""})", "output_folder", "/prev"},
      {R"({"output_folder": 5})", "output_folder", "5"},
      // Absent keys keep the field, except user_set_output.
      {R"({})", "output_folder", "/prev"},
      {R"({})", "gif_width", "480"},
      {R"({})", "user_set_output", "(false)"},
      {R"({"user_set_output": "no"})", "user_set_output", "(true)"},
      // Unknown keys, nested look-alikes and repeated keys.
      {R"({"x": {"gif_width": "1"}, "gif_width": "320", "y": [{"gif_width": 2}]})", "gif_width",
       "320"},
      {R"({"gif_fps": "6", "gif_fps": "10"})", "gif_fps", "10"},
      {R"({"gif_fps": [1, [2, {}]], "gif_fps": "12"})", "gif_fps", "12"},
      {" \r\n\t{\"gif_fps\":\"15\"}\r\n ", "gif_fps", "15"},
  };
  // Every row must be accepted; even {} turns user_set_output false though start_state set it
  // true, while other absent members keep their value.
  for (const auto& r : rows) {
    SettingsValues v = start_state();
    EXPECT_TRUE(read_settings_text(r.json, v)) << r.json;
    EXPECT_EQ(field(v, r.field), r.expected) << r.json;
  }
}

// Values that are not strings load as these fixed texts; none may equal a listed choice or begin a
// number, so such a value can never pass a check as a valid choice or number.
TEST(SettingsRead, FixedTextsAreNeitherChoicesNorNumbers) {
  for (const char* text :
       {kJsonTrueText, kJsonFalseText, kJsonNullText, kJsonArrayText, kJsonObjectText}) {
    // The output modes, presets, widths, frame rates, colour counts and export ranges of both
    // kinds.
    for (const auto* list : {&OUTPUT_MODES, &PRESET_NAMES, &GIF_WIDTH_VALUES, &VIDEO_WIDTH_VALUES,
                             &GIF_FPS_VALUES, &VIDEO_FPS_VALUES, &GIF_COLOR_VALUES,
                             &DURATION_VALUES})
      for (const auto& choice : *list) EXPECT_NE(choice, text);
    char* end = nullptr;
    // strtod leaves end at the start when it reads no number at all.
    std::strtod(text, &end);
    EXPECT_EQ(end, text) << text << " reads as a number";
  }
}

// Each text breaks a rule of strict JSON or is not an object; the reader must return false and
// leave every field, user_set_output included, as start_state set it, even where a valid object
// comes before the fault.
TEST(SettingsRead, RefusedTextsChangeNothing) {
  const std::vector<std::string> refused = {
      "",
      "   \n",
      "not json",
      "\xEF\xBB\xBF{\"gif_width\": \"320\"}",         // byte-order mark
      "{\"gif_width\": \"3\xff" "20\"}",              // not UTF-8
      "{\"gif_width\": \"\xed\xa0\x80\"}",            // an encoded surrogate is not UTF-8
      "{\"gif_width\": \"\xc0\xb0\"}",                // overlong form
      "{\"gif_width\": \"320\"",                      // cut short
      "{\"gif_width\": \"320\"} x",                   // something after the object
      "{\"gif_width\": \"320\",}",                    // trailing comma
      "{\"gif_width\": NaN}",
      "{\"gif_width\": 01}",
      "{\"gif_width\": \"a\tb\"}",                    // raw control character in a string
      "{\"gif_width\": \"\\ud800\"}",                 // half of a surrogate pair
      "{\"gif_width\": 1e400e5}",                     // not a number
      "{\"gif_width\": 01e400}",
      "{\"gif_width\": 1.e400}",
      "{\"gif_width\": -1e400.5}",
      "{1e400: \"320\"}",                             // a number is no key
      "{\"gif_width\": \"320\", 1e400}",
      "1e400",
      "// note\n{\"gif_width\": \"320\"}",
      "{'gif_width': '320'}",
      "[{\"gif_width\": \"320\", \"user_set_output\": false}]",
      "\"gif_width\"",
      "480",
      "null",
      "true",
  };
  for (const auto& text : refused) {
    SettingsValues v = start_state();
    EXPECT_FALSE(read_settings_text(text, v)) << text;
    // Comparing the whole struct catches a member written before the reader met the fault.
    EXPECT_EQ(v, start_state()) << text;
  }
}

TEST(SettingsRead, DeepNestingIsReadWithoutRecursion) {
  // 200000 brackets open and close in each of two members: a reader that recursed once per bracket
  // would need 200000 nested calls, and this one must still accept the text.
  const size_t depth = 200000;
  std::string text = "{\"gif_width\": \"320\", \"x\": " + std::string(depth, '[') +
                     std::string(depth, ']') + ", \"gif_fps\": " + std::string(depth, '[') +
                     std::string(depth, ']') + "}";
  SettingsValues v;
  ASSERT_TRUE(read_settings_text(text, v));
  EXPECT_EQ(v.gif_width, "320");
  // The skipped member leaves gif_width as read, and the nested arrays under gif_fps load as the
  // fixed array text.
  EXPECT_EQ(v.gif_fps, kJsonArrayText);
}

}  // namespace
}  // namespace lumivex
