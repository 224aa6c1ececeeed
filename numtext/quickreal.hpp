// The one-pass reader of short real text (see scanreal.hpp). It is inline so that a stream's
// read of a mark compiles into one short run of code, with no call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "numtext/textruns.hpp"

namespace numtext {

inline constexpr float exactpowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                        1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// The rest of quickreal, for texts with an exponent, at the end of the range, or with more
// digits than a float holds exactly; kept apart so plain marks take a short path.
const char* quickrealrest(const char* p, const char* last, bool inputends, bool negative,
                          std::uint64_t leading, std::int64_t e10, float& value);

// The most digits a quick read takes, which always fit `leading`, and the most exponent digits.
inline constexpr std::ptrdiff_t maxquickdigits = 19;
inline constexpr std::ptrdiff_t maxquickexponentdigits = 6;
// The most characters the digits and a point take.
inline constexpr std::ptrdiff_t quicklength = maxquickdigits + 1;
// Room for the longest text a quick read settles (a sign, the digits and point, 'e', a sign and
// the exponent digits: 29 characters) and the character after it.
inline constexpr std::size_t quicktextlimit = 1 + quicklength + 2 + maxquickexponentdigits + 1;

// Any number of up to seven digits, and its power of ten, is exact in a float.
inline constexpr std::ptrdiff_t exactfloatdigits = 7;
// The characters of such a number and a point: all that a read of a plain mark looks at.
inline constexpr std::ptrdiff_t plainlength = exactfloatdigits + 1;

// The sign, digits and point of a number, read in one pass.
struct quickmantissa {
  const char* stop;       // the first character after them
  std::uint64_t leading;  // the digits as an integer; wraps past 19 digits, when it is not used
  std::ptrdiff_t e10;     // minus the count of fraction digits
  std::ptrdiff_t digits;
  bool negative;
};

// Takes the sign, then digits with at most one point, up to `maxchars` characters of them. The
// text must hold a character that ends the number within its readable bytes, as the zero byte
// at the end of a stream's buffer does (see quickreal). When the character at `stop` is a
// digit, the number goes on beyond what was taken.
template <std::ptrdiff_t maxchars>
quickmantissa quickdigits(const char* p) {
  const bool negative = takesign(p);
  std::uint64_t leading = 0;
  std::ptrdiff_t taken = 0;
  for (unsigned digit = 0; taken < maxchars && (digit = decimalvalue(p[taken])) < 10; ++taken) {
    leading = leading * 10 + digit;
  }
  const std::ptrdiff_t integerdigits = taken;
  std::ptrdiff_t e10 = 0;
  if (taken < maxchars && p[taken] == '.') {
    const std::ptrdiff_t fraction = ++taken;
    for (unsigned digit = 0; taken < maxchars && (digit = decimalvalue(p[taken])) < 10; ++taken) {
      leading = leading * 10 + digit;
    }
    e10 = fraction - taken;
  }
  return {p + taken, leading, e10, integerdigits - e10, negative};
}

// Whether the number is a plain mark, complete before `last`, whose value is its digits over a
// power of ten, rounded once.
inline bool plainmark(const quickmantissa& m, const char* last) {
  return m.digits >= 1 && m.digits <= exactfloatdigits && m.stop != last &&
         !isdecimaldigit(*m.stop) && !isexponentmark(*m.stop);
}

inline float plainvalue(const quickmantissa& m) {
  const auto magnitude =
      static_cast<float>(static_cast<std::int32_t>(m.leading)) / exactpowers[-m.e10];
  return m.negative ? -magnitude : magnitude;
}

// One pass over a number of at most 19 significant digits (sign, digits with an optional
// point, optional exponent) whose end lies inside [p, last), or at `last` when `inputends`, for
// the cases an estimate settles: stores the value and returns where the number ends, or
// returns null when the text needs the full scanner, from its start. The character at `last`
// must be readable and cannot be part of a number (a stream's buffer keeps a zero byte after
// its bytes), so that the digit loops need no test for the range's end.
inline const char* quickreal(const char* p, const char* last, bool inputends, float& value) {
  const quickmantissa m = quickdigits<quicklength>(p);
  if (plainmark(m, last)) {
    value = plainvalue(m);
    return m.stop;
  }
  if (m.digits == 0 || m.digits > maxquickdigits || isdecimaldigit(*m.stop)) return nullptr;
  return quickrealrest(m.stop, last, inputends, m.negative, m.leading, m.e10, value);
}

}  // namespace numtext
