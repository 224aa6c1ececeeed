// The binary32 format's layout, and the decimal range of its values, each derived once for the
// readers and the writer.
#pragma once

#include <cassert>
#include <cstdint>
#include <limits>

namespace numtext::binary32 {

using limits = std::numeric_limits<float>;
static_assert(limits::is_iec559 && limits::radix == 2 && limits::digits == 24 &&
                  sizeof(float) == sizeof(std::uint32_t),
              "float is binary32");

// A sign bit, 8 exponent bits, and the significand's bits but its leading one.
inline constexpr int significandbits = limits::digits;  // 24
inline constexpr int fractionbits = significandbits - 1;
inline constexpr int exponentbits = 32 - 1 - fractionbits;
inline constexpr int signshift = fractionbits + exponentbits;
inline constexpr std::uint32_t fractionmask = (std::uint32_t{1} << fractionbits) - 1;
inline constexpr std::uint32_t implicitbit = std::uint32_t{1} << fractionbits;
inline constexpr unsigned exponentmask = (1u << exponentbits) - 1;  // infinities and nans
inline constexpr int exponentbias = limits::max_exponent - 1;       // 127

// A finite value is its whole significand m (below 2^24) times 2^e: e is the biased exponent
// less 150, or -149 for the subnormals; the largest is (2^24 - 1) x 2^104.
inline constexpr int normalexponentoffset = exponentbias + fractionbits;
inline constexpr int lowestexponent = 1 - normalexponentoffset;
inline constexpr int highestexponent = limits::max_exponent - significandbits;

// floor(x log10 2), exact for |x| up to 1650, well beyond these exponents: 1651 and -1651 are
// the first it gets wrong.
constexpr int floorlog10pow2(int x) {
  assert(x >= -1650 && x <= 1650);
  return (x * 78913) >> 18;
}

// The decimal exponents of the non-zero values: from the smallest subnormal, 2^-149 (about
// 1.4e-45), to the largest value, below 2^128 (about 3.4e38).
inline constexpr int lowestdecimalexponent = floorlog10pow2(lowestexponent);
inline constexpr int highestdecimalexponent = floorlog10pow2(limits::max_exponent);
static_assert(lowestdecimalexponent == -45 && highestdecimalexponent == limits::max_exponent10);

}  // namespace numtext::binary32
