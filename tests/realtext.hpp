// Single-precision values for the number tests: from and to their bit patterns, and the text
// the program's writer gives them.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "numtext/formatreal.hpp"

inline float frombits(std::uint32_t bits) {
  return std::bit_cast<float>(bits);
}

inline std::uint32_t bitsof(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

// What the program writes for `value`.
inline std::string realtext(float value) {
  char text[numtext::realtextcapacity];
  return {text, numtext::formatreal(value, text)};
}
