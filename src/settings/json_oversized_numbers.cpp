#include "settings/json_oversized_numbers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "base/number_text.h"

namespace lumivex {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_number_char(char c) {
  return is_digit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The parts of a number written by JSON's grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
struct NumberParts {
  bool negative = false;
  std::string_view whole, fraction, exponent;  // digits only
  bool exponent_negative = false;
  bool written_whole = true;  // neither fraction nor exponent
};

bool split_number(std::string_view s, NumberParts& p) {
  size_t i = 0;
  auto digits = [&]() {
    size_t start = i;
    while (i < s.size() && is_digit(s[i])) ++i;
    return s.substr(start, i - start);
  };
  if (i < s.size() && s[i] == '-') {
    p.negative = true;
    ++i;
  }
  p.whole = digits();
  if (p.whole.empty() || (p.whole.size() > 1 && p.whole[0] == '0')) return false;
  if (i < s.size() && s[i] == '.') {
    ++i;
    p.fraction = digits();
    if (p.fraction.empty()) return false;
    p.written_whole = false;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) p.exponent_negative = s[i++] == '-';
    p.exponent = digits();
    if (p.exponent.empty()) return false;
    p.written_whole = false;
  }
  return i == s.size();
}

// Whether the number's magnitude is at least 1, for a number that is not zero: the power of
// ten of its first significant digit, plus its exponent, is not negative. Counted with a
// ceiling, so that no digit string is too long to count.
bool at_least_one(const NumberParts& p) {
  constexpr int64_t kCeiling = int64_t{1} << 50;
  int64_t power = 0;
  size_t first = p.whole.find_first_not_of('0');
  if (first != std::string_view::npos) {
    power = static_cast<int64_t>(std::min<size_t>(p.whole.size() - first - 1, kCeiling));
  } else {
    size_t in_fraction = p.fraction.find_first_not_of('0');
    power = -static_cast<int64_t>(std::min<size_t>(in_fraction + 1, kCeiling));
  }
  int64_t exponent = 0;
  for (char c : p.exponent) exponent = std::min(exponent * 10 + (c - '0'), kCeiling);
  return power + (p.exponent_negative ? -exponent : exponent) >= 0;
}

bool is_zero(const NumberParts& p) {
  return p.whole.find_first_not_of('0') == std::string_view::npos &&
         p.fraction.find_first_not_of('0') == std::string_view::npos;
}

// Whether reading `number` as a double, rounded to nearest, gives infinity.
bool overflows_double(std::string_view number, const NumberParts& p) {
  if (is_zero(p)) return false;
  double value = 0;
  auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  // Out of range both above the largest double and below the smallest one.
  return result.ec == std::errc::result_out_of_range && at_least_one(p);
}

}  // namespace

TamedJson tame_oversized_numbers(std::string_view json) {
  TamedJson out;
  out.text.reserve(json.size());
  size_t place = 0;
  size_t i = 0;
  while (i < json.size()) {
    const char c = json[i];
    if (c == '"') {  // a string, copied whole; a backslash takes the character after it
      size_t end = i + 1;
      while (end < json.size() && json[end] != '"') end += json[end] == '\\' ? 2 : 1;
      end = std::min(end + 1, json.size());
      out.text.append(json.substr(i, end - i));
      i = end;
      continue;
    }
    if (c != '-' && !is_digit(c)) {
      out.text += c;
      ++i;
      continue;
    }
    size_t end = i;
    while (end < json.size() && is_number_char(json[end])) ++end;
    const std::string_view run = json.substr(i, end - i);
    i = end;
    NumberParts parts;
    if (!split_number(run, parts)) {  // not a number: the parser refuses the text
      out.text.append(run);
      continue;
    }
    if (overflows_double(run, parts)) {
      const double inf = std::numeric_limits<double>::infinity();
      out.numbers.push_back(
          {.place = place,
           .reading = parts.written_whole ? std::string(run)
                                          : shortest_double_text(parts.negative ? -inf : inf)});
      out.text += '0';
    } else {
      out.text.append(run);
    }
    ++place;
  }
  return out;
}

}  // namespace lumivex
