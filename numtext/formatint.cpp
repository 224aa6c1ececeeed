/*
 * Formats through std::to_chars; the longest text, -32768, fills all six characters.
 */
#include "numtext/formatint.hpp"

#include <charconv>

namespace numtext {

char* formatint(std::int16_t value, char* out) {
  return std::to_chars(out, out + inttextcapacity, value).ptr;
}

}  // namespace numtext
