#include "numtext/formatreal.hpp"

#include <bit>
#include <cassert>
#include <charconv>
#include <cstdint>

#include "numtext/binary32.hpp"
#include "numtext/exactscale.hpp"

// Written by hand rather than with std::to_chars or printf: those round an exact tie at the
// last decimal to even, and these texts round it up. The value is m x 2^e exactly, and every
// step below is exact integer arithmetic on it: first the rounded digits and the notation, then
// their text.

namespace numtext {
namespace {

using binary32::floorlog10pow2;

// The exact scaling is built for results of the units digit and the decimals.
static_assert(scaleddigits == decimals + 1);

// Fixed notation for decimal exponents from -4 (as C's general notation) to `decimals`, where
// the significant digits of the scientific form would end.
constexpr int fixedlowest = -4;
constexpr int fixedhighest = decimals;

constexpr std::uint64_t decimalunit = integerpower(10, decimals);  // one, in last-decimal units
// fixedlowest <= E <= fixedhighest exactly when the six-decimal whole part lies in
// [10^(decimals + fixedlowest), 10^(decimals + fixedhighest + 1)).
constexpr std::uint64_t fixedwholelowest = integerpower(10, decimals + fixedlowest);
constexpr std::uint64_t fixedwholebeyond = integerpower(10, decimals + fixedhighest + 1);
static_assert(fixeddigits == fixedhighest + 1);  // below 10^(fixedhighest + 1) in fixed notation

// The digit stage's result: the magnitude rounded to `decimals` decimals, as a whole number of
// units of the last decimal. In fixed notation that is the magnitude itself, below
// 10^(2 x decimals + 1); in scientific notation the mantissa, from 10^decimals up to
// 10^(decimals + 1), and `exponent` its power of ten.
struct decimalform {
  std::uint64_t units;
  int exponent;
  bool scientific;
};

std::uint64_t roundedup(const scaled& value) {
  return value.whole + (value.halforabove ? 1 : 0);
}

decimalform todecimal(std::uint32_t m, int e) {
  // The magnitude lies in [2^top, 2^(top+1)), so its decimal exponent E is `estimate` or one
  // more, taken before rounding.
  const int top = e + static_cast<int>(std::bit_width(m)) - 1;
  const int estimate = floorlog10pow2(top);

  if (estimate >= fixedlowest - 1 && estimate <= fixedhighest) {
    const scaled fixed = scale(m, e, decimals);
    if (fixed.whole >= fixedwholelowest && fixed.whole < fixedwholebeyond) {
      return {roundedup(fixed), 0, false};
    }
  }

  // The mantissa a / 10^E, to `decimals` decimals: its whole part in units lies in
  // [10^decimals, 10^(decimals + 1)).
  int exponent = estimate;
  scaled mantissa = scale(m, e, decimals - exponent);
  if (mantissa.whole >= 10 * decimalunit) mantissa = scale(m, e, decimals - ++exponent);
  std::uint64_t units = roundedup(mantissa);
  if (units == 10 * decimalunit) {  // rounding made it 10: 1 with the next power
    units = decimalunit;
    ++exponent;
  }
  return {units, exponent, true};
}

// A text as it is, without its terminating zero.
char* writetext(const char* text, char* out) {
  while (*text != '\0') *out++ = *text++;
  return out;
}

// A point and the decimals of `fraction` (below 10^decimals), without trailing zeros; nothing
// when all are 0.
char* writedecimals(std::uint64_t fraction, char* out) {
  assert(fraction < decimalunit);
  if (fraction == 0) return out;
  char digits[decimals];
  for (int i = decimals - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  int count = decimals;
  while (digits[count - 1] == '0') --count;
  *out++ = '.';
  for (int i = 0; i < count; ++i) *out++ = digits[i];
  return out;
}

char* writedecimalform(const decimalform& form, char* out) {
  out = std::to_chars(out, out + fixeddigits, form.units / decimalunit).ptr;
  out = writedecimals(form.units % decimalunit, out);
  if (!form.scientific) return out;
  *out++ = 'e';
  *out++ = form.exponent < 0 ? '-' : '+';
  const int magnitude = form.exponent < 0 ? -form.exponent : form.exponent;
  assert(magnitude <= -binary32::lowestdecimalexponent);
  if (magnitude < 10) *out++ = '0';
  return std::to_chars(out, out + exponentdigits, magnitude).ptr;
}

}  // namespace

char* formatreal(float value, char* out) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> binary32::signshift) != 0;
  const unsigned biased = (bits >> binary32::fractionbits) & binary32::exponentmask;
  const std::uint32_t fraction = bits & binary32::fractionmask;
  if (biased == binary32::exponentmask)
    return writetext(fraction != 0 ? "nan" : negative ? "-inf" : "inf", out);
  if (biased == 0 && fraction == 0) return writetext("0", out);
  if (negative) *out++ = '-';

  const std::uint32_t m = biased != 0 ? fraction | binary32::implicitbit : fraction;
  const int e = biased != 0 ? static_cast<int>(biased) - binary32::normalexponentoffset
                            : binary32::lowestexponent;
  return writedecimalform(todecimal(m, e), out);
}

}  // namespace numtext
