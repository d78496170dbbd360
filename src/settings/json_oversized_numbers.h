// Numbers in a JSON text that no double can hold, such as 1E400. The JSON parser refuses a
// whole text for one of them; the settings reader would rather lose only the member that
// holds it. So such numbers are set aside before parsing and given their reading back when
// the parser reaches their place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumivex {

struct OversizedNumber {
  size_t place = 0;     // among all numbers of the text, in order, counting from 0
  std::string reading;  // the text the member reads as
};

struct TamedJson {
  std::string text;                      // each oversized number replaced by 0
  std::vector<OversizedNumber> numbers;  // in order of place
};

// Finds the numbers outside strings that overflow a double. One written with a fraction or
// an exponent reads as "inf" or "-inf"; one written as a whole number keeps its digits
// (and sign), as every other whole number does. Nothing else of `json` changes: numbers in
// strings, numbers that merely lose precision or underflow towards zero, and malformed
// numbers (left for the parser to refuse) stay as they are. Works in one pass over the
// text, whatever the nesting or the length of a digit string.
TamedJson tame_oversized_numbers(std::string_view json);

}  // namespace lumivex
