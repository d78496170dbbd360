// Text helpers shared by every part of the program: Unicode white space on UTF-8 text.
#pragma once

#include <string>
#include <string_view>

namespace lumivex {

// The Unicode White_Space property: tab to carriage return, blank, U+0085, no-break space,
// U+1680, U+2000..U+200A, line and paragraph separators, U+202F, U+205F, ideographic space.
bool is_unicode_space(char32_t cp);

// Decodes the code point starting at `pos` and advances `pos`. Bytes that are not valid
// UTF-8 come back one at a time as U+FFFD with `valid` false.
char32_t next_code_point(std::string_view text, size_t& pos, bool* valid = nullptr);

std::string trim_space(std::string_view text);        // both ends
std::string trim_right_space(std::string_view text);  // trailing only

// Drops every byte sequence that is not valid UTF-8, keeping the rest unchanged.
std::string drop_invalid_utf8(std::string_view bytes);
bool is_valid_utf8(std::string_view bytes);

}  // namespace lumivex
