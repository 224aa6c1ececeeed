// Exact comparison of a decimal number with a binary one, for the rare reads whose rounding
// an estimate cannot settle.
#pragma once

#include <cstdint>

namespace numtext {

// Compares digits x 10^e10 with m x 2^e2: -1, 0 or 1. `digits` holds `count` decimal digit
// characters, at most 120, the first non-zero; `more` adds an amount too small to matter
// except against an exact tie (digits beyond those given that were not all zero). The value
// must lie within the range of single precision, so that the integers involved stay under
// 768 bits.
int comparedecimal(const char* digits, int count, bool more, std::int64_t e10, std::uint64_t m,
                   int e2);

}  // namespace numtext
