// Real text to the nearest single-precision value: an optional sign, digits with an optional
// point (at least one digit in all), then optionally 'e' or 'E', an optional sign and at least
// one exponent digit. Magnitudes beyond the largest finite value give that value with the sign.
//
// `scan` is the one reader of this grammar. It is resumable like the integer scanner, so that a
// number split across input buffers, however long, is read in constant memory, keeping only
// what decides the rounding: the first `keptdigits` significant digits, whether a non-zero
// digit came after them, and a saturating exponent. A number that lies whole in the range it
// starts in keeps nothing: its text is converted where it lies, which must then stay until its
// value is taken. Plain marks have a shorter way to the same value (plainmark.hpp) in front of
// it.
#pragma once

#include <cstdint>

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
  bool keeping = false;  // the number runs on past the range it started in
  bool negative = false;
  bool sawdigit = false;
  bool nonzeroafterkept = false;
  bool exponentnegative = false;
  int ndigits = 0;            // significant digits kept, the first one non-zero
  std::int64_t scale = 0;     // value = kept digits (as an integer) x 10^(scale + exponent)
  std::int64_t exponent = 0;  // magnitude of the written exponent, saturating
  // Not keeping: the number's text, from its sign, and how many significant digits its written
  // exponent has.
  const char* text = nullptr;
  const char* textend = nullptr;
  std::int64_t exponentdigits = 0;
  char digits[keptdigits];
};

// Takes the characters of [p, last) into `s`.
scanstep scan(realscanner& s, const char* p, const char* last);

// The input ended after everything fed so far: done or failed.
scanstatus finish(const realscanner& state);

// The value of a completed scan, correctly rounded (ties to even). A number that lay whole in
// the range it started in is read from there, which must not have changed.
float scannedvalue(const realscanner& state);

struct parsedreal {
  float value;
  const char* stop;
  bool ok;
};

// Reads one real from the start of [first, last); the range's end ends the input.
parsedreal parsereal(const char* first, const char* last);

}  // namespace numtext
