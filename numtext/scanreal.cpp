#include "numtext/scanreal.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>

#include "numtext/floatrounding.hpp"
#include "numtext/quickreal.hpp"
#include "numtext/textruns.hpp"

namespace numtext {
namespace {

// Written exponents beyond this are all the same to the result; keeping them bounded keeps the
// arithmetic on them exact.
constexpr std::int64_t exponentlimit = 1'000'000'000'000;

// Takes the run of digits that starts at `p` into the state and returns where it ends. Short
// numbers rarely get here (see quickreal), so this is built for long runs: leading zeros and the
// digits beyond those kept are passed over a word at a time, and past the kept digits only
// whether one is not '0' matters, which is looked for until one is found.
const char* takedigits(realscan& s, const char* p, const char* last, bool fraction) {
  const char* const start = p;
  if (s.ndigits == 0) {
    // Leading zeros only move the point.
    p = skipzeros(p, last);
    if (fraction) s.scale -= p - start;
  }
  const char* const keptstart = p;
  const char* const keptend = p + std::min<std::ptrdiff_t>(last - p, keptdigits - s.ndigits);
  while (p != keptend && isdecimaldigit(*p)) ++p;
  const auto kept = static_cast<int>(p - keptstart);
  std::memcpy(s.digits + s.ndigits, keptstart, static_cast<std::size_t>(kept));
  for (int i = s.ndigits; i < std::min(19, s.ndigits + kept); ++i) {
    s.leading = s.leading * 10 + decimalvalue(s.digits[i]);
  }
  s.ndigits += kept;
  if (fraction) s.scale -= kept;
  const char* end = p;
  if (p != last && isdecimaldigit(*p)) {
    if (!s.nonzeroafterkept) {
      end = skipzeros(p, last);
      s.nonzeroafterkept = end != last && isdecimaldigit(*end);
    }
    end = skipdigits(end, last);
    if (!fraction) s.scale += end - p;  // digits beyond those kept still move the point
  }
  s.sawdigit |= end != start;
  return end;
}

// Whether leading x 10^e10 is one float operation away: the digits and the power of ten are
// then exact floats, so the one operation rounds the exact value once.
bool exactinfloat(std::uint64_t leading, std::int64_t e10) {
  return leading <= (1u << 24) && e10 >= -10 && e10 <= 10;
}

float exactfloat(std::uint64_t leading, std::int64_t e10) {
  const auto digits = static_cast<float>(static_cast<std::int32_t>(leading));
  return e10 < 0 ? digits / exactpowers[-e10] : digits * exactpowers[e10];
}

// Correctly rounded doubles of 10^-65 to 10^40, the powers that a value in float range with
// up to 19 leading digits can need.
constexpr int smallestpower = -65;
constexpr double doublepowers[] = {
    1e-65, 1e-64, 1e-63, 1e-62, 1e-61, 1e-60, 1e-59, 1e-58, 1e-57, 1e-56, 1e-55, 1e-54,
    1e-53, 1e-52, 1e-51, 1e-50, 1e-49, 1e-48, 1e-47, 1e-46, 1e-45, 1e-44, 1e-43, 1e-42,
    1e-41, 1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35, 1e-34, 1e-33, 1e-32, 1e-31, 1e-30,
    1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18,
    1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,
    1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,
    1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,
    1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,  1e26,  1e27,  1e28,  1e29,  1e30,
    1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38,  1e39,  1e40,
};

// The float nearest to leading x 10^e10, worked out in double precision with a bound on its
// error, when that bound decides the rounding. The double result is within
// 2^-50 of the exact value, relatively (three roundings, and at most 10^-18 from digits beyond
// the nineteenth), so unless it lies that close to a point halfway between two floats,
// rounding it to float rounds the exact value.
std::optional<float> boundedestimate(std::uint64_t leading, std::int64_t e10) {
  if (e10 < smallestpower || e10 > 40) return std::nullopt;
  const double estimate =
      static_cast<double>(leading) * doublepowers[static_cast<std::size_t>(e10 - smallestpower)];
  if (estimate >= 0x1p+128) return std::numeric_limits<float>::max();
  if (estimate >= 0x1p-126) {
    // A normal float keeps the top 24 of the double's 53 bits; the 29 below them say how far
    // the double is from halfway. 16 units there is well beyond 2^-50.
    const auto bits = std::bit_cast<std::uint64_t>(estimate);
    const std::uint64_t below = bits & ((std::uint64_t{1} << 29) - 1);
    constexpr std::uint64_t halfway = std::uint64_t{1} << 28;
    if (below + 16 >= halfway && below <= halfway + 16) return std::nullopt;
  } else {
    // A subnormal is a whole multiple of 2^-149: how far from halfway between two of them?
    const double multiples = estimate * 0x1p+149;
    const double offhalf = multiples - std::floor(multiples) - 0.5;
    if (offhalf > -0x1p-26 && offhalf < 0x1p-26) return std::nullopt;
  }
  const auto rounded = static_cast<float>(estimate);
  return rounded > std::numeric_limits<float>::max() ? std::numeric_limits<float>::max() : rounded;
}

// The float nearest to the kept digits x 10^e10 when the estimate lies too close to a point
// halfway between two floats. The kept digits, with one non-zero digit standing for any
// non-zero digits dropped after them, round exactly as the whole text does (no binary32
// midpoint needs more significant digits than are kept), so the library's correctly rounded
// conversion decides on that short text. `top` places the value: it lies in
// [10^(top-1), 10^top).
float nearestofkept(const realscan& s, std::int64_t e10, std::int64_t top) {
  // The digits, a stand-in digit, 'e', a sign and the exponent, whose magnitude stays below
  // keptdigits + 50.
  char text[keptdigits + 8];
  char* end = std::copy(s.digits, s.digits + s.ndigits, text);
  std::int64_t exponent = e10;
  if (s.nonzeroafterkept) {
    *end++ = '1';
    --exponent;
  }
  *end++ = 'e';
  end = std::to_chars(end, text + sizeof text, exponent).ptr;
  float value = 0.0f;
  if (std::from_chars(text, end, value).ec == std::errc::result_out_of_range) {
    // Beyond the largest value, or nearer to zero than to the smallest subnormal.
    return top > 0 ? std::numeric_limits<float>::max() : 0.0f;
  }
  return value;
}

float withsign(const realscan& s, float magnitude) {
  return s.negative ? -magnitude : magnitude;
}

}  // namespace

scanstep scan(realscan& s, const char* p, const char* last) {
  using phase = realscan::phase;
  for (;;) {
    if (p == last) return {p, scanstatus::more};
    switch (s.at) {
      case phase::sign:
        s.negative = takesign(p);
        s.at = phase::integer;
        break;
      case phase::integer:
        p = takedigits(s, p, last, false);
        if (p == last) return {p, scanstatus::more};
        if (*p == '.') {
          ++p;
          s.at = phase::fraction;
          break;
        }
        [[fallthrough]];
      case phase::fraction:
        p = takedigits(s, p, last, true);
        if (p == last) return {p, scanstatus::more};
        if (!s.sawdigit) return {p, scanstatus::failed};
        if (!isexponentmark(*p)) return {p, scanstatus::done};
        ++p;
        s.at = phase::exponentsign;
        break;
      case phase::exponentsign:
        s.exponentnegative = takesign(p);
        s.at = phase::exponentfirst;
        break;
      case phase::exponentfirst:
        if (!isdecimaldigit(*p)) return {p, scanstatus::failed};
        s.at = phase::exponent;
        break;
      case phase::exponent:
        if (s.exponent == 0) p = skipzeros(p, last);  // leading zeros add nothing
        for (; p != last && isdecimaldigit(*p) && s.exponent < exponentlimit; ++p) {
          s.exponent = s.exponent * 10 + decimalvalue(*p);
        }
        p = skipdigits(p, last);  // nor do digits past the limit
        if (p == last) return {p, scanstatus::more};
        return {p, scanstatus::done};
    }
  }
}

scanstatus finish(const realscan& s) {
  using phase = realscan::phase;
  const bool complete = s.at == phase::exponent ||
                        ((s.at == phase::integer || s.at == phase::fraction) && s.sawdigit);
  return complete ? scanstatus::done : scanstatus::failed;
}

float realvalue(const realscan& s) {
  if (s.ndigits == 0) return withsign(s, 0.0f);
  const std::int64_t e10 = s.scale + (s.exponentnegative ? -s.exponent : s.exponent);
  // The value lies in [10^(top-1), 10^top).
  const std::int64_t top = s.ndigits + e10;
  constexpr float largest = std::numeric_limits<float>::max();
  if (top >= 40) return withsign(s, largest);
  if (top <= -46) return withsign(s, 0.0f);  // below half the smallest subnormal

  // With 19 digits or fewer, `leading` holds them all.
  if (s.ndigits <= 19 && exactinfloat(s.leading, e10))
    return withsign(s, exactfloat(s.leading, e10));

  const int leadingcount = s.ndigits < 19 ? s.ndigits : 19;
  const std::optional<float> estimate = boundedestimate(s.leading, e10 + s.ndigits - leadingcount);
  if (estimate) return withsign(s, *estimate);

  return withsign(s, nearestofkept(s, e10, top));
}

const char* quickrealrest(const char* p, const char* last, bool inputends, bool negative,
                          std::uint64_t leading, std::int64_t e10, float& value) {
  if (p != last && isexponentmark(*p)) {
    ++p;
    bool exponentnegative = false;
    if (p != last) exponentnegative = takesign(p);
    const char* const exponentdigits = p;
    int exponent = 0;
    for (; p != last && isdecimaldigit(*p) && p - exponentdigits < maxquickexponentdigits; ++p) {
      exponent = exponent * 10 + static_cast<int>(decimalvalue(*p));
    }
    if (p == exponentdigits || (p != last && isdecimaldigit(*p))) return nullptr;
    e10 += exponentnegative ? -exponent : exponent;
  }
  if (p == last && !inputends) return nullptr;
  float magnitude = 0.0f;
  if (leading != 0 && exactinfloat(leading, e10)) {
    magnitude = exactfloat(leading, e10);
  } else if (leading != 0) {
    const std::optional<float> estimate = boundedestimate(leading, e10);
    if (!estimate) return nullptr;
    magnitude = *estimate;
  }
  value = negative ? -magnitude : magnitude;
  return p;
}

realparse parsereal(const char* first, const char* last) {
  // The quick reader needs a terminator after its range: it reads a copy of the text's start,
  // long enough for any text it settles, and leaves longer numbers to the scanner.
  char head[quicktextlimit + 1];
  const std::size_t copied =
      std::min<std::size_t>(static_cast<std::size_t>(last - first), quicktextlimit);
  *std::copy(first, first + copied, head) = '\0';
  float value = 0.0f;
  if (const char* stop = quickreal(head, head + copied, first + copied == last, value)) {
    return {value, first + (stop - head), true};
  }
  realscan state;
  scanstep step = scan(state, first, last);
  if (step.status == scanstatus::more) step.status = finish(state);
  return {step.status == scanstatus::done ? realvalue(state) : 0.0f, step.stop,
          step.status == scanstatus::done};
}

}  // namespace numtext
