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

// The value m x 2^e x 10^k, for a binary32 significand m (below 2^24) and exponent e (-149 to
// 104), and the k the writer uses: from -32 up to 51. For k < 0 the value m x 2^e must be a
// whole number (e >= 0) and the result below 2^27; otherwise the result below 2^64.
scaled scale(std::uint32_t m, int e, int k);

}  // namespace numtext
