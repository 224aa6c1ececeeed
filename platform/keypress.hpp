// The bytes that a terminal sends for one key press: a single byte, a UTF-8 character, or an
// escape sequence (cursor and function keys, and Alt with another key).
#pragma once

#include <cstddef>

namespace platform {

// Whether `bytes` begin with at least one whole key press. A lone Escape is not yet whole: it
// may be the start of a sequence whose rest is still on its way.
bool iswholekey(const unsigned char* bytes, std::size_t size);

}  // namespace platform
