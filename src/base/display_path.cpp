/*
 * Escapes a path for display in one pass: bytes from 0x20 up, except 0x7f, are copied unchanged,
 * so multi-byte UTF-8 sequences pass through whole, and every other byte becomes an escape.
 */
#include "base/display_path.h"

namespace lumivex {

std::string display_path(std::string_view path) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      out += c;
      continue;
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
  }
  return out;
}

}  // namespace lumivex
