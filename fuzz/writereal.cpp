// Writing any bit pattern as a real gives the exact reference's text.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numtext/formatreal.hpp"
#include "reference/reference.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::uint32_t bits = 0;
  std::memcpy(&bits, data, sizeof bits);
  const float value = std::bit_cast<float>(bits);
  char text[numtext::realtextcapacity];
  const std::string ours(text, numtext::formatreal(value, text));
  if (ours != writereference(value, numtext::decimals)) std::abort();
  return 0;
}
