// The settings file's text <-> SettingsValues. Reading is tolerant of hand edits; writing
// produces one fixed layout so that the file stays easy to read and to compare.
#pragma once

#include <string>
#include <string_view>

#include "platform/line_end.h"
#include "settings/settings_values.h"

namespace lumivex {

// Texts that a JSON true, false, null, array or object becomes when a text member holds
// one: none of them is an offered choice or reads as a number.
inline constexpr const char* kJsonTrueText = "true";
inline constexpr const char* kJsonFalseText = "false";
inline constexpr const char* kJsonNullText = "null";
inline constexpr const char* kJsonArrayText = "[...]";
inline constexpr const char* kJsonObjectText = "{...}";

// Applies the members found in `bytes` to `values`, one after another in the file's member
// order. Bytes that are not UTF-8, start with a byte-order mark, are not JSON or hold
// something other than an object at the top change nothing and return false. An absent
// member leaves its value alone, except user_set_output, which becomes false. A number too
// large for a double costs only its own member, which reads as "inf" or "-inf" (a whole
// number keeps its digits).
bool read_settings_text(std::string_view bytes, SettingsValues& values);

// The whole file: an object of twelve members, two-blank indent, non-ASCII as itself,
// `line_end` between lines and none after the closing brace. The output folder is
// written trimmed.
std::string settings_text(const SettingsValues& values,
                          std::string_view line_end = platform::kLineEnd);

// A JSON string literal with only the escapes JSON requires (quotation mark, backslash,
// control characters); bytes that are not UTF-8 are left out.
std::string json_string_literal(std::string_view text);

}  // namespace lumivex
