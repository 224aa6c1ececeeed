// A single-precision value as text with six decimals from its exact binary value, an exact half
// rounding up: fixed notation when its decimal exponent (taken before rounding) is from -4 to 6,
// scientific notation otherwise; trailing zeros and a bare point are dropped. Zeros of either
// sign write 0; infinities write inf and -inf, and not-a-number nan.
#pragma once

namespace numtext {

inline constexpr int realtextcapacity = 24;

// Writes the text at `out`, which has room for `realtextcapacity` characters; returns its end.
char* formatreal(float value, char* out);

}  // namespace numtext
