/*
 * Turns dialog and drop text into path text: clean_input_path strips blanks and quotes, and
 * unquote_uri_text decodes %XX escapes through walk_escapes, reusing it for a second pass when the
 * decoded bytes are not UTF-8.
 */
#include "inputs/input_text.h"

#include "base/text.h"

namespace lumivex {

std::string clean_input_path(std::string_view text) {
  std::string trimmed = trim_space(text);
  size_t begin = trimmed.find_first_not_of('"');
  // A text of quotes alone, or one that is empty after trimming, gives empty text.
  if (begin == std::string::npos) return {};
  size_t end = trimmed.find_last_not_of('"');
  return trimmed.substr(begin, end - begin + 1);
}

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Calls `literal(text)` for stretches without escapes and `escaped(byte)` for each %XX.
template <class Literal, class Escaped>
void walk_escapes(std::string_view uri, Literal literal, Escaped escaped) {
  size_t start = 0;
  // A '%' in the last two places cannot start an escape and stays literal, as does one not
  // followed by two hex digits, such as "%2G".
  for (size_t i = 0; i + 2 < uri.size(); ++i) {
    if (uri[i] != '%') continue;
    int hi = hex_value(uri[i + 1]);
    int lo = hex_value(uri[i + 2]);
    if (hi < 0 || lo < 0) continue;
    literal(uri.substr(start, i - start));
    escaped(static_cast<unsigned char>(hi * 16 + lo));
    i += 2;
    start = i + 1;
  }
  literal(uri.substr(start));
}

}  // namespace

std::string unquote_uri_text(std::string_view uri) {
  std::string bytes;
  bytes.reserve(uri.size());
  walk_escapes(uri, [&](std::string_view s) { bytes.append(s); },
               [&](unsigned char b) { bytes.push_back(static_cast<char>(b)); });
  if (is_valid_utf8(bytes)) return bytes;
  std::string chars;
  walk_escapes(uri, [&](std::string_view s) { chars.append(s); },
               [&](unsigned char b) {
                 if (b < 0x80) {
                   chars.push_back(static_cast<char>(b));
                 } else {
                   // The byte is read as the code point of the same value and written as two UTF-8
                   // bytes: 0xE9 gives 0xC3 0xA9.
                   chars.push_back(static_cast<char>(0xC0 | (b >> 6)));
                   chars.push_back(static_cast<char>(0x80 | (b & 0x3F)));
                 }
               });
  return chars;
}

}  // namespace lumivex
