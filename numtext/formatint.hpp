// A 16-bit signed value as decimal text: '-' for negatives, no '+', no padding.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace numtext {

inline constexpr int inttextcapacity = 6;

// "00" to "99", at twice each value.
inline constexpr std::array<char, 200> digitpairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the text at `out`, which has room for `inttextcapacity` characters; returns its end.
inline char* formatint(std::int16_t value, char* out) {
  // Lesson numbers are small: those of one and two digits are written without the general loop.
  if (value >= 10 && value < 100) {
    std::memcpy(out, &digitpairs[2 * static_cast<std::size_t>(value)], 2);
    return out + 2;
  }
  if (value >= 0 && value < 10) {
    *out = static_cast<char>('0' + value);
    return out + 1;
  }
  return std::to_chars(out, out + inttextcapacity, value).ptr;
}

}  // namespace numtext
