// Exact references for the number text rules, built on bignum and written for clarity, not
// speed. They share no code with the program's own scanners and writers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct referenceint {
  bool ok;
  std::size_t consumed;
  std::int16_t value;
};

struct referencereal {
  bool ok;
  std::size_t consumed;
  float value;
};

// One number read from the start of `text`; the end of `text` ends the input.
referenceint readintreference(std::string_view text);
referencereal readrealreference(std::string_view text);

// The nearest binary32 to `digits` x 10^exponent (ties to even, the largest finite value for
// anything beyond it), for a string of decimal digits.
float nearestfloat(const std::string& digits, std::int64_t exponent);

// The text of a binary32 value with `decimals` decimals (1 to 9), by the writer's rules: fixed
// notation for decimal exponents from -4 to `decimals`, else scientific, an exact half rounding
// up, trailing zeros dropped.
std::string writereference(float value, int decimals);

// The exact decimal value of m x 2^e.
std::string exactdecimal(std::uint64_t m, int e);
