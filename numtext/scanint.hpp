// Integer text to a 16-bit signed value: an optional sign, then decimal digits, octal digits
// after a leading 0, or hexadecimal digits after 0x. Digits accumulate modulo 2^32 and the
// target keeps the low 16 bits.
//
// The scanner is resumable so that a number split across input buffers, however long, is read
// in constant memory: feed it runs of characters with `scan`, and call `finish` if the input
// ends while it still wants more.
#pragma once

#include <cstdint>

#include "numtext/scanstep.hpp"

namespace numtext {

struct intscanner {
  enum class phase : unsigned char { sign, first, afterzero, hexfirst, digits };
  phase at = phase::sign;
  bool negative = false;
  unsigned base = 10;
  std::uint32_t value = 0;
};

// Takes the characters of [p, last) into `s`.
scanstep scan(intscanner& s, const char* p, const char* last);

// The input ended after everything fed so far: done or failed.
scanstatus finish(const intscanner& state);

// The value of a completed scan.
std::int16_t scannedvalue(const intscanner& state);

struct parsedint {
  std::int16_t value;
  const char* stop;
  bool ok;
};

// Reads one integer from the start of [first, last); the range's end ends the input.
parsedint parseint(const char* first, const char* last);

}  // namespace numtext
