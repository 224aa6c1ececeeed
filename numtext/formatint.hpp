// A 16-bit signed value as decimal text: '-' for negatives, no '+', no padding.
#pragma once

#include <cstdint>

namespace numtext {

inline constexpr int inttextcapacity = 6;

// Writes the text at `out`, which has room for `inttextcapacity` characters; returns its end.
char* formatint(std::int16_t value, char* out);

}  // namespace numtext
