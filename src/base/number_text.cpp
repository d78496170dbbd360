/*
 * Builds all number text from std::to_chars. shortest_digits takes its shortest round-trip
 * scientific output apart into sign, digit string and exponent. The two shortest forms then either
 * place the point within those digits or rebuild an exponent form. whole_double_text instead asks
 * for fixed notation with no decimals.
 */
#include "base/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace lumivex {

namespace {

// The shortest round-trip digits of a finite double: d1 d2 d3 ... means d1.d2d3... x 10^exponent.
struct ShortestDigits {
  std::string sign;    // "-" or empty
  std::string digits;  // no leading zero, except for 0 itself
  int exponent = 0;
};

ShortestDigits shortest_digits(double value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));  // "-1.2345e+06"
  ShortestDigits out;
  if (!sci.empty() && sci.front() == '-') {
    out.sign = "-";
    sci.remove_prefix(1);
  }
  size_t e_pos = sci.find('e');
  for (char c : sci.substr(0, e_pos))
    if (c != '.') out.digits += c;
  // The text after 'e' carries a sign and at least two digits: "+06" gives 6, "-05" gives -5.
  out.exponent = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());
  return out;
}

std::string positional(const ShortestDigits& d) {
  // The point goes after digit number exponent+1.
  const std::string& digits = d.digits;
  // With digits "15": exponent -5 gives point -4, so "0" and "0000"+"15", that is 0.000015;
  // exponent 0 gives "1.5"; exponent 3 pads to "1500" with fraction "0".
  int point = d.exponent + 1;
  std::string int_part, frac_part;
  if (point <= 0) {
    int_part = "0";
    frac_part = std::string(static_cast<size_t>(-point), '0') + digits;
  } else if (static_cast<size_t>(point) >= digits.size()) {
    int_part = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
  } else {
    int_part = digits.substr(0, static_cast<size_t>(point));
    frac_part = digits.substr(static_cast<size_t>(point));
  }
  if (frac_part.empty()) frac_part = "0";
  return d.sign + int_part + "." + frac_part;
}

std::string not_finite_text(double value) {
  if (std::isnan(value)) return "nan";
  return value < 0 ? "-inf" : "inf";
}

}  // namespace

std::string shortest_double_text(double value) {
  if (!std::isfinite(value)) return not_finite_text(value);
  ShortestDigits d = shortest_digits(value);
  // For 1.5e-05 the digits are "15": the first digit, then ".5", then "e-05" with the exponent
  // padded to two digits.
  if (value != 0.0 && (d.exponent < -4 || d.exponent >= 16)) {
    std::string out = d.sign + d.digits.substr(0, 1);
    if (d.digits.size() > 1) out += "." + d.digits.substr(1);
    std::string exp_digits = std::to_string(std::abs(d.exponent));
    if (exp_digits.size() < 2) exp_digits.insert(0, "0");
    return out + "e" + (d.exponent < 0 ? "-" : "+") + exp_digits;
  }
  return positional(d);
}

std::string plain_double_text(double value) {
  if (!std::isfinite(value)) return not_finite_text(value);
  return positional(shortest_digits(value));
}

std::string whole_double_text(double value) {
  char buf[400];
  // 400 bytes hold the at most 309 integer digits of the largest finite double and its sign.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 0);
  if (res.ec != std::errc()) return "0";
  std::string out(buf, static_cast<size_t>(res.ptr - buf));
  // -0.0 prints as "-0".
  if (out == "-0") out = "0";
  return out;
}

}  // namespace lumivex
