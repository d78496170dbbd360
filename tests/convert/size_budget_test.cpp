/*
 * Checks parse_size_budget, which turns a size typed as text into a byte count, and
 * megabytes_text, which writes a byte count for the log. K and M count in units of 1024, take an
 * optional B and any letter case, and fractions are cut down to whole bytes. A second argument
 * sets the unit of a bare number. Refusals are ParamError with exact texts.
 */
#include "convert/size_budget.h"

#include <gtest/gtest.h>

#include "convert/run_params.h"

namespace lumivex {
namespace {

TEST(SizeBudget, ReadsBytesKilobytesAndMegabytes) {
  // 0.3M is 314572.8 bytes and gives 314572, so fractions are cut, not rounded.
  // 18446744073709551615, the largest 64-bit unsigned value, is still accepted.
  const std::vector<std::pair<std::string, std::uintmax_t>> rows = {
      {"5M", 5242880},        {"500K", 512000},       {"1048576", 1048576},
      {" 2m ", 2097152},      {"2MB", 2097152},       {"500kb", 512000},
      {"1.5M", 1572864},      {"0.5K", 512},          {".5M", 524288},
      {"1.M", 1048576},       {"0.3M", 314572},       {"1", 1},
      {"007", 7},             {"18446744073709551615", 18446744073709551615ull},
  };
  for (const auto& [text, bytes] : rows) EXPECT_EQ(parse_size_budget(text), bytes) << text;
}

TEST(SizeBudget, APlainNumberInAMegabyteField) {
  // In a megabyte field a bare 2 means 2 × 1048576, while an explicit K suffix still wins.
  EXPECT_EQ(parse_size_budget("2", PlainUnit::kMegabytes), 2097152u);
  EXPECT_EQ(parse_size_budget("1.5", PlainUnit::kMegabytes), 1572864u);
  EXPECT_EQ(parse_size_budget("500K", PlainUnit::kMegabytes), 512000u);
}

TEST(SizeBudget, BadValuesSayWhy) {
  const std::string example = "（例如 5M、500K 或 1048576）";
  // An empty or blank field gets its own text. Units other than K or M, a sign, an inner space, no
  // digits, a comma, an exponent and full-width digits are invalid. Anything that comes to zero
  // bytes is refused, including 0.0000001K. A bare fraction is refused, because bytes must be
  // whole. Values past the 64-bit limit are too big.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"", "目标体积不能为空"},
      {"  ", "目标体积不能为空"},
      {"abc", "目标体积不是有效的大小：abc" + example},
      {"5G", "目标体积不是有效的大小：5G" + example},
      {"-5M", "目标体积不是有效的大小：-5M" + example},
      {"5 M", "目标体积不是有效的大小：5 M" + example},
      {"M", "目标体积不是有效的大小：M" + example},
      {".M", "目标体积不是有效的大小：.M" + example},
      {"1,5M", "目标体积不是有效的大小：1,5M" + example},
      {"1e6", "目标体积不是有效的大小：1e6" + example},
      {"５M", "目标体积不是有效的大小：５M" + example},
      {"0", "目标体积必须大于 0：0"},
      {"0M", "目标体积必须大于 0：0M"},
      {"0.0000001K", "目标体积必须大于 0：0.0000001K"},
      {"1.5", "目标体积的字节数必须是整数：1.5"},
      {"18446744073709551616", "目标体积太大：18446744073709551616"},
      {"99999999999999M", "目标体积太大：99999999999999M"},
  };
  for (const auto& [text, message] : rows) {
    try {
      parse_size_budget(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const ParamError& e) {
      EXPECT_EQ(e.what(), message) << text;
    }
  }
}

TEST(SizeBudget, MegabytesAsTheLogWritesThem) {
  // Bytes are divided by 1048576 and written with two decimals.
  EXPECT_EQ(megabytes_text(2097152), "2.00 MB");
  EXPECT_EQ(megabytes_text(1572864), "1.50 MB");
  EXPECT_EQ(megabytes_text(0), "0.00 MB");
}

}  // namespace
}  // namespace lumivex
