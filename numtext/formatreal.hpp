// A single-precision value as text with six decimals from its exact binary value, an exact half
// rounding up: fixed notation when its decimal exponent (taken before rounding) is from -4 to 6,
// scientific notation otherwise; trailing zeros and a bare point are dropped. Zeros of either
// sign write 0; infinities write inf and -inf, and not-a-number nan.
#pragma once

namespace numtext {

// The longest text is that of a negative value in fixed notation: '-', seven digits before the
// point (the magnitude is below 10^7 there), the point and six decimals. Scientific texts take
// at most 13 ("-1.234567e-45"), and the others 4 ("-inf").
inline constexpr int realtextcapacity = 15;

// Writes the text at `out`, which has room for `realtextcapacity` characters; returns its end.
char* formatreal(float value, char* out);

}  // namespace numtext
