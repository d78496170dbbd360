// A size budget as a user writes it: "5M", "500K", "1.5M", "1048576". K is 1024 bytes and
// M is 1048576 bytes, as the log's MB; a number without a unit counts in `plain_unit`
// (bytes on the command line, MB in a field labelled MB).
#pragma once

#include <cstdint>
#include <string>

namespace lumivex {

enum class PlainUnit { kBytes, kMegabytes };

// Blanks around the text are allowed, and the unit may be written K, KB, M or MB in either
// case. A decimal is floored to whole bytes; a plain number of bytes must be whole. Throws
// ParamError (convert/run_params.h) with one of:
//   "目标体积不能为空"
//   "目标体积不是有效的大小：{text}（例如 5M、500K 或 1048576）"
//   "目标体积必须大于 0：{text}"
//   "目标体积太大：{text}"
//   "目标体积的字节数必须是整数：{text}"
std::uintmax_t parse_size_budget(const std::string& text, PlainUnit plain_unit = PlainUnit::kBytes);

// "2.00 MB": bytes / 1048576 with two decimals, as the log writes sizes.
std::string megabytes_text(std::uintmax_t bytes);

}  // namespace lumivex
