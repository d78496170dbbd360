/*
 * UTF-8 helpers built on one decoder. next_code_point reads a single code point and advances pos.
 * The trimming, filtering and checking functions each loop over it, so they agree on what counts
 * as valid and as white space.
 */
#include "base/text.h"

namespace lumivex {

bool is_unicode_space(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

char32_t next_code_point(std::string_view s, size_t& pos, bool* valid) {
  // On a bad sequence only the lead byte is consumed, so each caller's loop advances and resumes
  // at the next byte; pos must be below s.size().
  auto fail = [&]() -> char32_t {
    ++pos;
    if (valid) *valid = false;
    return 0xFFFD;
  };
  unsigned char c = static_cast<unsigned char>(s[pos]);
  if (valid) *valid = true;
  if (c < 0x80) {
    ++pos;
    return c;
  }
  int extra;
  char32_t cp;
  char32_t min;
  // Leads 0xC0, 0xC1 and above 0xF4 are refused at once: they could only start overlong or
  // out-of-range sequences.
  if (c >= 0xC2 && c <= 0xDF) {
    extra = 1, cp = c & 0x1F, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2, cp = c & 0x0F, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    extra = 3, cp = c & 0x07, min = 0x10000;
  } else {
    return fail();
  }
  if (pos + static_cast<size_t>(extra) >= s.size()) return fail();  // sequence cut short
  for (int i = 1; i <= extra; ++i) {
    unsigned char cc = static_cast<unsigned char>(s[pos + static_cast<size_t>(i)]);
    if ((cc & 0xC0) != 0x80) return fail();
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Overlong forms such as E0 80 80, which decodes to 0, fall below min and fail, as do values
  // past 0x10FFFF and surrogates.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return fail();
  pos += static_cast<size_t>(extra) + 1;
  return cp;
}

std::string trim_right_space(std::string_view text) {
  size_t pos = 0;
  size_t keep = 0;  // end of the last character that is not white space
  while (pos < text.size()) {
    char32_t cp = next_code_point(text, pos);
    if (!is_unicode_space(cp)) keep = pos;
  }
  return std::string(text.substr(0, keep));
}

std::string trim_space(std::string_view text) {
  size_t pos = 0;
  // begin starts at the end, so all-space or empty text yields an empty string.
  size_t begin = text.size();
  while (pos < text.size()) {
    size_t at = pos;
    if (!is_unicode_space(next_code_point(text, pos))) {
      begin = at;
      break;
    }
  }
  return trim_right_space(text.substr(begin));
}

std::string drop_invalid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t at = pos;
    bool valid = true;
    next_code_point(bytes, pos, &valid);
    if (valid) out.append(bytes.substr(at, pos - at));
  }
  return out;
}

bool is_valid_utf8(std::string_view bytes) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    bool valid = true;
    next_code_point(bytes, pos, &valid);
    if (!valid) return false;
  }
  return true;
}

}  // namespace lumivex
