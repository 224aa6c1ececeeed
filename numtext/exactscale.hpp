// Exact scaling of a binary32 value by a power of ten, for the real writer: integer arithmetic
// only, portable to every target, 32-bit ones included.
#pragma once

#include <cstdint>

namespace numtext {

struct scaled {
  std::uint64_t whole;  // floor(m x 2^e x 10^k)
  bool halforabove;     // whether the part below that is at least one half
};

// base^exponent, for the powers that fit 64 bits.
constexpr std::uint64_t integerpower(std::uint64_t base, int exponent) {
  std::uint64_t result = 1;
  for (int i = 0; i < exponent; ++i) result *= base;
  return result;
}

// The digits of the results `scale` is built for: a value brought to `scaleddigits` digits, or
// one more (the writer's decimals and its units digit). Its tables and widths follow from it.
inline constexpr int scaleddigits = 7;

// The value m x 2^e x 10^k, for a binary32 significand m (below 2^24) and exponent e (-149 to
// 104), and a k that brings it to `scaleddigits` digits or a few more: from -32 up to 51. For
// k < 0 the value m x 2^e must be a whole number (e >= 0) and the result below 2^27; otherwise
// the result below 2^64.
scaled scale(std::uint32_t m, int e, int k);

}  // namespace numtext
