// A single-precision value as text with `decimals` (six) decimals from its exact binary value, an
// exact half rounding up: fixed notation when its decimal exponent (taken before rounding) is
// from -4 to `decimals`, scientific notation otherwise; trailing zeros and a bare point are
// dropped. Zeros of either sign write 0; infinities write inf and -inf, and not-a-number nan.
#pragma once

#include "numtext/binary32.hpp"

namespace numtext {

// The decimals written, the streams' default; the texts' bounds below follow from it.
inline constexpr int decimals = 6;
// The writer's arithmetic is derived for six decimals and checked for them on all 2^32 bit
// patterns: the powers of ten exactscale takes (10^-32 to 10^51), its narrow way for negative
// powers, which takes a whole value for granted, its four-limb width and its tables. Another
// count needs each of those derived and checked again.
static_assert(decimals == 6, "the writer is derived and checked for six decimals only");
// Fixed notation runs up to the decimal exponent `decimals`, so its whole part has at most
// decimals + 1 digits.
inline constexpr int fixeddigits = decimals + 1;
// The digits of the largest decimal exponent's magnitude, 45.
inline constexpr int exponentdigits = [] {
  int digits = 1;
  for (int rest = -binary32::lowestdecimalexponent; rest >= 10; rest /= 10) ++digits;
  return digits;
}();
static_assert(-binary32::lowestdecimalexponent >= binary32::highestdecimalexponent);

// The longest texts of each form: '-', the whole digits, the point and the decimals; '-', one
// digit, the point, the decimals, 'e', the exponent's sign and digits; and "-inf".
inline constexpr int fixedtextcapacity = 1 + fixeddigits + 1 + decimals;
inline constexpr int scientifictextcapacity = 1 + 1 + 1 + decimals + 1 + 1 + exponentdigits;
inline constexpr int realtextcapacity =
    fixedtextcapacity > scientifictextcapacity ? fixedtextcapacity : scientifictextcapacity;
static_assert(realtextcapacity >= 4, "room for -inf");

// Writes the text at `out`, which has room for `realtextcapacity` characters; returns its end.
char* formatreal(float value, char* out);

}  // namespace numtext
