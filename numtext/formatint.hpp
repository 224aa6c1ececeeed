// A 16-bit signed value as decimal text: '-' for negatives, no '+', no padding.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace numtext {

inline constexpr int inttextcapacity = 6;

// The texts of 0 to 99, two characters each, the first '0' below 10.
inline constexpr std::array<char, 200> digitpairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the text at `out`, which has room for `inttextcapacity` characters; returns its end.
// Inline, since a prompt writes a small number before every read.
inline char* formatint(std::int16_t value, char* out) {
  // Lesson numbers are mostly below 100: one or two digits, copied from the table.
  if (value >= 0 && value < 100) {
    const int skip = value < 10 ? 1 : 0;
    std::memcpy(out, digitpairs.data() + 2 * value + skip, 2);
    return out + 2 - skip;
  }
  return std::to_chars(out, out + inttextcapacity, value).ptr;
}

}  // namespace numtext
