// Real text to the nearest single-precision value: an optional sign, digits with an optional
// point (at least one digit in all), then optionally 'e' or 'E', an optional sign and at least
// one exponent digit. Magnitudes beyond the largest finite value give that value with the sign.
//
// `scan` is the one reader of this grammar. It is resumable like the integer scanner, so that a
// number split across input buffers, however long, is read in constant memory, keeping only
// what decides the rounding: the first `keptdigits` significant digits, whether a non-zero
// digit came after them, and a saturating exponent. `readreal` is the ladder every reader
// climbs: the short way to a plain mark (plainmark.hpp), else the scan, then the conversion of
// what the scan kept.
#pragma once

#include <cstdint>

#include "numtext/plainmark.hpp"
#include "numtext/scanstep.hpp"

namespace numtext {

// A point halfway between two binary32 values is an odd multiple of 2^-150 below 2^128; the
// longest, (2^25 - 1) x 2^-150 = (2^25 - 1) x 5^150 / 10^150, has 113 significant digits. So
// 113 kept digits and a flag for any non-zero digit after them place every text exactly
// against every halfway point.
inline constexpr int keptdigits = 113;

struct realscanner {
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
  std::int64_t scale = 0;     // value = kept digits (as an integer) x 10^(scale + exponent)
  std::int64_t exponent = 0;  // magnitude of the written exponent, saturating
  char digits[keptdigits];
};

// Takes the characters of [p, last) into `s`.
scanstep scan(realscanner& s, const char* p, const char* last);

// The input ended after everything fed so far: done or failed.
scanstatus finish(const realscanner& state);

// The value of a completed scan, correctly rounded (ties to even).
float scannedvalue(const realscanner& state);

// Reads one real from the text that `input` holds (as `scanacross` takes it) into `value`;
// false, with `value` unchanged, when there is none. `input.holdsall()` says whether the text
// it holds now is all the input, as a string is; a stream's buffer may go on.
template <class Input>
bool readreal(Input& input, float& value) {
  // The short way: a plain mark that lies whole in the text.
  if (takeplainmark(input.next, input.end, input.holdsall(), value)) return true;
  // The scan, however far the number goes.
  realscanner state;
  if (!scanacross(input, state)) return false;
  // The conversion of what the scan kept.
  value = scannedvalue(state);
  return true;
}

struct parsedreal {
  float value;
  const char* stop;
  bool ok;
};

// Reads one real from the start of [first, last); the range's end ends the input.
parsedreal parsereal(const char* first, const char* last);

}  // namespace numtext
