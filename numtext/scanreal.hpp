// Real text to the nearest single-precision value: an optional sign, digits with an optional
// point (at least one digit in all), then optionally 'e' or 'E', an optional sign and at least
// one exponent digit. Magnitudes beyond the largest finite value give that value with the sign.
//
// Two readers of this one grammar. `scan` is its definition: resumable like the integer
// scanner, so that a number split across input buffers, however long, is read in constant
// memory, keeping only what decides the rounding (the first `keptdigits` significant digits,
// whether a non-zero digit came after them, and a saturating exponent). `quickreal` (in
// quickreal.hpp) is only a faster way to the value of the common short number that lies whole
// in the buffer: what it accepts, `scan` accepts with the same value and end, and every text it
// cannot settle it leaves undecided, to be read by `scan` from its start. Both take the classes
// of their characters from textruns.hpp.
#pragma once

#include <cstdint>

#include "numtext/scanstep.hpp"

namespace numtext {

// A binary32 value lies halfway between two neighbours at no more than 113 significant digits,
// so 120 kept digits plus a flag for the rest round every text exactly.
inline constexpr int keptdigits = 120;

struct realscan {
  enum class phase : unsigned char {
    sign,
    integer,
    fraction,
    exponentsign,
    exponentfirst,
    exponent
  };
  phase at = phase::sign;
  bool negative = false;
  bool sawdigit = false;
  bool nonzeroafterkept = false;
  bool exponentnegative = false;
  int ndigits = 0;            // significant digits kept, the first one non-zero
  std::uint64_t leading = 0;  // the first 19 kept digits as an integer
  std::int64_t scale = 0;     // value = kept digits (as an integer) x 10^(scale + exponent)
  std::int64_t exponent = 0;  // magnitude of the written exponent, saturating
  char digits[keptdigits];
};

// Takes the characters of [p, last) into `s`.
scanstep scan(realscan& s, const char* p, const char* last);

// The input ended after everything fed so far: done or failed.
scanstatus finish(const realscan& state);

// The value of a completed scan, correctly rounded (ties to even).
float realvalue(const realscan& state);

struct realparse {
  float value;
  const char* stop;
  bool ok;
};

// Reads one real from the start of [first, last); the range's end ends the input.
realparse parsereal(const char* first, const char* last);

}  // namespace numtext
