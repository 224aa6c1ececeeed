// Long runs of number text's characters, taken a machine word at a time.
#pragma once

#include <cstddef>

#include "numtext/characters.hpp"

namespace numtext {

// A long run is taken a 64-bit word at a time, and four words a step.
inline constexpr std::size_t skipwordbytes = 8;
inline constexpr std::size_t skipstepbytes = 4 * skipwordbytes;

// Each returns the end of the run that starts at `p`: the first character in [p, last) that is
// not white space, not a decimal digit, or not '0'; `last` when there is none.
const char* skipwhitespace(const char* p, const char* last);
const char* skipdigits(const char* p, const char* last);
const char* skipzeros(const char* p, const char* last);

}  // namespace numtext
