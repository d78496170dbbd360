/*
 * Parses a budget as leading digits, an optional point with more digits, then a unit suffix, and
 * converts it to bytes with an overflow check at each step. The whole part is multiplied by the
 * unit first, then the fraction of a unit is added, floored.
 */
#include "convert/size_budget.h"

#include <cstdio>
#include <limits>
#include <string_view>

#include "base/text.h"
#include "convert/run_params.h"

namespace lumivex {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The multiplier a unit text stands for; 0 when it is none.
std::uintmax_t unit_bytes(std::string_view unit, PlainUnit plain_unit) {
  std::string u;
  for (char c : unit) u += lower(c);
  // A bare number takes the plain unit; case was already folded, so "Kb" matches "kb".
  if (u.empty()) return plain_unit == PlainUnit::kBytes ? 1 : 1048576;
  if (u == "k" || u == "kb") return 1024;
  if (u == "m" || u == "mb") return 1048576;
  return 0;
}

}  // namespace

std::uintmax_t parse_size_budget(const std::string& text, PlainUnit plain_unit) {
  const std::string trimmed = trim_space(text);
  if (trimmed.empty()) throw ParamError("目标体积不能为空");
  auto invalid = [&] {
    return ParamError("目标体积不是有效的大小：" + text + "（例如 5M、500K 或 1048576）");
  };
  std::string_view rest = trimmed;
  std::string_view whole, fraction;
  size_t i = 0;
  while (i < rest.size() && is_digit(rest[i])) ++i;
  whole = rest.substr(0, i);
  bool point = i < rest.size() && rest[i] == '.';
  if (point) {
    size_t start = ++i;
    while (i < rest.size() && is_digit(rest[i])) ++i;
    fraction = rest.substr(start, i - start);
  }
  // "." alone or a leading letter is invalid; "5." and ".5M" are accepted.
  if (whole.empty() && fraction.empty()) throw invalid();
  // Everything after the number must be a unit, so "5 M" fails because the space stays in the
  // suffix.
  std::uintmax_t unit = unit_bytes(rest.substr(i), plain_unit);
  if (unit == 0) throw invalid();
  // In bytes any point is refused, even "1.0".
  if (unit == 1 && point) throw ParamError("目标体积的字节数必须是整数：" + text);

  constexpr std::uintmax_t kMax = std::numeric_limits<std::uintmax_t>::max();
  std::uintmax_t bytes = 0;
  for (char c : whole) {
    std::uintmax_t digit = static_cast<std::uintmax_t>(c - '0');
    // Keeps bytes * 10 + digit at or below kMax.
    if (bytes > (kMax - digit) / 10) throw ParamError("目标体积太大：" + text);
    bytes = bytes * 10 + digit;
  }
  if (bytes > kMax / unit) throw ParamError("目标体积太大：" + text);
  bytes *= unit;
  // The fraction of a unit, floored; digits past the ninth change less than a byte's
  // thousandth and are left out.
  std::uintmax_t numerator = 0, denominator = 1;
  // At most nine digits keep the numerator below 10^9, so numerator * unit (unit at most 1048576)
  // cannot overflow.
  for (size_t k = 0; k < fraction.size() && k < 9; ++k) {
    numerator = numerator * 10 + static_cast<std::uintmax_t>(fraction[k] - '0');
    denominator *= 10;
  }
  // Example: "1.5M" gives 1048576 + 5 * 1048576 / 10 = 1572864. "0.3K" gives 3 * 1024 / 10 = 307.
  std::uintmax_t part = numerator * unit / denominator;
  if (bytes > kMax - part) throw ParamError("目标体积太大：" + text);
  bytes += part;
  // A fraction that floors to nothing, such as "0.0001K", gives 0 and is refused.
  if (bytes == 0) throw ParamError("目标体积必须大于 0：" + text);
  return bytes;
}

std::string megabytes_text(std::uintmax_t bytes) {
  char buf[64];
  // Example: 1572864 bytes prints "1.50 MB".
  std::snprintf(buf, sizeof buf, "%.2f MB", static_cast<double>(bytes) / 1048576.0);
  return buf;
}

}  // namespace lumivex
