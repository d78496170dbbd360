// Numbers written as text the way the program shows them everywhere: in FFmpeg arguments,
// in the note file, in output-name tags and when a settings number is read as text.
#pragma once

#include <string>

namespace lumivex {

// The shortest decimal text that reads back as the same double, with at least one digit
// after the point (2.0, 2.5, 0.1, 10.0, 0.0). Magnitudes below 0.0001 (other than 0) and
// from 1e16 up use exponent form with a sign and at least two exponent digits: 1e-05,
// 1.5e-05, 1e+16. Infinity and not-a-number are "inf", "-inf" and "nan".
std::string shortest_double_text(double value);

// The same digits, always in positional form: 1e-05 -> "0.00001", 1e16 ->
// "10000000000000000.0". For readers that take no exponent, such as FFmpeg's time options.
std::string plain_double_text(double value);

// The exact decimal digits of a whole-valued double (no point): 2.0 -> "2",
// 1e20 -> "100000000000000000000".
std::string whole_double_text(double value);

}  // namespace lumivex
