// The short way to the value of a plain mark: a digit first, then digits with at most one point,
// seven digits at most in all, whose value is its digits over a power of ten.
#pragma once

#include <cstddef>
#include <cstdint>

#include "numtext/binary32.hpp"
#include "numtext/characters.hpp"

namespace numtext {

// Every whole number of up to seven digits lies below 10^7 < 2^24, and every power of ten up
// to 10^7 is 2^k x 5^k with 5^7 < 2^24: both are exact floats, so one division rounds the exact
// value of such a mark once.
inline constexpr std::ptrdiff_t plaindigits = 7;
inline constexpr float exactpowers[plaindigits + 1] = {1e0f, 1e1f, 1e2f, 1e3f,
                                                       1e4f, 1e5f, 1e6f, 1e7f};
static_assert(
    [] {
      std::int64_t power = 1;
      for (std::ptrdiff_t k = 0; k <= plaindigits; ++k, power *= 10) {
        if (exactpowers[k] != static_cast<float>(power)) return false;
      }
      return power / 10 < std::int64_t{1} << binary32::significandbits;
    }(),
    "exactpowers holds 10^0 to 10^plaindigits, each an exact float");
// The characters of a plain mark: its digits and a point, all that the short way looks at.
inline constexpr std::ptrdiff_t plainlength = plaindigits + 1;

// The digits and point at the start of a number, up to `plainlength` characters of them.
struct plainmantissa {
  const char* stop;      // the first character after them
  std::uint32_t digits;  // the digits as an integer
  std::ptrdiff_t count;  // how many digits
  std::ptrdiff_t fractiondigits;
};

// Takes digits with at most one point from `p`. The text must hold a character that cannot
// continue a number within `plainlength` characters of `p`, as the zero byte after a stream's
// buffer does, so that the loops need no test for the end of the range.
inline plainmantissa takeplaindigits(const char* p) {
  std::uint32_t digits = 0;
  std::ptrdiff_t taken = 0;
  for (unsigned d = 0; taken < plainlength && (d = decimalvalue(p[taken])) < 10; ++taken) {
    digits = digits * 10 + d;
  }
  const std::ptrdiff_t integerdigits = taken;
  std::ptrdiff_t fractiondigits = 0;
  if (taken < plainlength && p[taken] == decimalpoint) {
    const std::ptrdiff_t fraction = ++taken;
    for (unsigned d = 0; taken < plainlength && (d = decimalvalue(p[taken])) < 10; ++taken) {
      digits = digits * 10 + d;
    }
    fractiondigits = taken - fraction;
  }
  return {p + taken, digits, integerdigits + fractiondigits, fractiondigits};
}

// Whether the digits taken are the whole number, and few enough for the short way. A number
// that stops at the end of what has been read may go on; the caller tells that apart.
inline bool isplainmark(const plainmantissa& m) {
  return m.count >= 1 && m.count <= plaindigits && !isdecimaldigit(*m.stop) &&
         !isexponentmark(*m.stop);
}

inline float plainvalue(const plainmantissa& m) {
  // Exact, the digits being below 2^24. Through a signed integer, which x86 converts in one
  // instruction where an unsigned one takes more (several on 32-bit x86); on Arm both cost
  // the same.
  return static_cast<float>(static_cast<std::int32_t>(m.digits)) / exactpowers[m.fractiondigits];
}

// The short way, for every reader: takes a plain mark at `p` into `value` and moves `p` past it,
// or leaves both and returns false. The text up to `end` holds a character that cannot continue
// a number within `plainlength` characters of `p`, or at `end` itself (a zero byte). A mark that
// reaches `end` is taken only where the text `holdsall` the input; in a stream's buffer, the
// next read may go on with it.
inline bool takeplainmark(const char*& p, const char* end, bool holdsall, float& value) {
  if (!isdecimaldigit(*p)) return false;
  const plainmantissa m = takeplaindigits(p);
  if (!isplainmark(m) || (m.stop == end && !holdsall)) return false;
  p = m.stop;
  value = plainvalue(m);
  return true;
}

}  // namespace numtext
