#include "numtext/formatreal.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>

// Written by hand rather than with std::to_chars or printf: those round an exact tie at the
// sixth decimal to even, and these texts round it up. The value is m x 2^e exactly, and every
// step below is exact integer arithmetic on it.

namespace numtext {
namespace {

// Wide unsigned integers as 32-bit limbs, least significant first: portable to every target,
// 32-bit ones included, and exact. The writer needs at most m x 5^51 < 2^143.
constexpr int limbcount = 5;
using wide = std::array<std::uint32_t, limbcount>;

constexpr int largestfivepower = 51;  // for the smallest subnormal, written with exponent -45

constexpr std::uint64_t million = 1'000'000;

constexpr wide multiplied(wide value, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : value) {
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  return value;
}

constexpr std::array<wide, largestfivepower + 1> fivepowers = [] {
  std::array<wide, largestfivepower + 1> powers{};
  powers[0][0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = multiplied(powers[k - 1], 5);
  return powers;
}();

std::uint32_t limbat(const wide& value, int index) {
  return index >= 0 && index < limbcount ? value[static_cast<std::size_t>(index)] : 0;
}

// Bit `index` of `value`; 0 beyond its top.
bool bitat(const wide& value, int index) {
  return ((limbat(value, index / 32) >> (index % 32)) & 1) != 0;
}

// The 64 bits of `value` from bit `index` up.
std::uint64_t bitsfrom(const wide& value, int index) {
  const int first = index / 32, offset = index % 32;
  const std::uint64_t low = std::uint64_t{limbat(value, first + 1)} << 32 | limbat(value, first);
  if (offset == 0) return low;
  return low >> offset | std::uint64_t{limbat(value, first + 2)} << (64 - offset);
}

wide shiftedleft(const wide& value, int bits) {
  const int whole = bits / 32, part = bits % 32;
  wide shifted{};
  for (int i = whole; i < limbcount; ++i) {
    const std::uint64_t pair =
        std::uint64_t{limbat(value, i - whole)} << 32 | limbat(value, i - whole - 1);
    shifted[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>((pair << part) >> 32);
  }
  return shifted;
}

wide halved(const wide& value) {
  wide half{};
  for (int i = 0; i < limbcount; ++i) {
    half[static_cast<std::size_t>(i)] = limbat(value, i) >> 1 | limbat(value, i + 1) << 31;
  }
  return half;
}

bool lessthan(const wide& a, const wide& b) {
  for (std::size_t i = limbcount; i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i];
  }
  return false;
}

wide minus(wide a, const wide& b) {
  std::uint64_t borrow = 0;
  for (std::size_t i = 0; i < limbcount; ++i) {
    const std::uint64_t difference = std::uint64_t{a[i]} - b[i] - borrow;
    a[i] = static_cast<std::uint32_t>(difference);
    borrow = difference >> 63;
  }
  return a;
}

struct scaled {
  std::uint64_t whole;  // floor(m x 2^e x 10^k)
  bool halforabove;     // whether the part below that is at least one half
};

// Only a scientific mantissa of a value from 10^7 up needs a division, and its whole part is
// below 10^8 (seven digits, or eight when the exponent estimate is one short) < 2^27.
constexpr int quotientbits = 27;

// The same in 64 bits, for most values: m x 5^k for k up to 17, and m x 2^e for e up to 40,
// stay below 2^64.
constexpr int narrowfivelimit = 17;
constexpr int narrowtwolimit = 40;

scaled scalenarrow(std::uint32_t m, int e, int k) {
  if (k < 0) {
    // A whole number m x 2^e divided by 10^j, with j <= 19 since the value is below 2^64.
    std::uint64_t tenpower = 1;
    for (int j = -k; j > 0; --j) tenpower *= 10;
    const std::uint64_t value = std::uint64_t{m} << e;
    const std::uint64_t remainder = value % tenpower;
    return {value / tenpower, remainder >= tenpower - remainder};
  }
  std::uint64_t product = m;
  for (int i = 0; i < k; ++i) product *= 5;
  const int shift = e + k;
  if (shift >= 0) return {product << shift, false};
  const int t = -shift;
  return {t < 64 ? product >> t : 0, t <= 64 && ((product >> (t - 1)) & 1) != 0};
}

scaled scale(std::uint32_t m, int e, int k) {
  if (k >= 0 ? k <= narrowfivelimit : e <= narrowtwolimit) return scalenarrow(m, e, k);
  const wide mantissa{m};
  if (k < 0) {
    // m x 2^e / 10^j = m x 2^(e-j) / 5^j, with e >= 0 for every value that gets here.
    const int j = -k;
    wide remainder = e >= j ? shiftedleft(mantissa, e - j) : mantissa;
    const wide& five = fivepowers[static_cast<unsigned>(j)];
    const wide denominator = e >= j ? five : shiftedleft(five, j - e);
    std::uint64_t whole = 0;
    wide part = shiftedleft(denominator, quotientbits - 1);
    for (int bit = quotientbits - 1; bit >= 0; --bit, part = halved(part)) {
      if (!lessthan(remainder, part)) {
        remainder = minus(remainder, part);
        whole |= std::uint64_t{1} << bit;
      }
    }
    return {whole, !lessthan(shiftedleft(remainder, 1), denominator)};
  }
  // m x 10^k x 2^e = (m x 5^k) x 2^(e+k).
  const wide product = multiplied(fivepowers[static_cast<unsigned>(k)], m);
  const int shift = e + k;
  if (shift >= 0) return {bitsfrom(product, 0) << shift, false};
  return {bitsfrom(product, -shift), bitat(product, -shift - 1)};
}

// floor(x log10 2), exact for |x| up to well beyond the binary32 exponents.
int floorlog10pow2(int x) {
  return (x * 78913) >> 18;
}

char* copy(const char* text, char* out) {
  while (*text != '\0') *out++ = *text++;
  return out;
}

// A point and the six decimals of `sixdigits`, without trailing zeros; nothing when all are 0.
char* writedecimals(std::uint64_t sixdigits, char* out) {
  if (sixdigits == 0) return out;
  char digits[6];
  for (int i = 5; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + sixdigits % 10);
    sixdigits /= 10;
  }
  int count = 6;
  while (digits[count - 1] == '0') --count;
  *out++ = '.';
  for (int i = 0; i < count; ++i) *out++ = digits[i];
  return out;
}

}  // namespace

char* formatreal(float value, char* out) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const unsigned biased = (bits >> 23) & 0xffu;
  const std::uint32_t fraction = bits & 0x7fffffu;
  if (biased == 0xffu) return copy(fraction != 0 ? "nan" : negative ? "-inf" : "inf", out);
  if (biased == 0 && fraction == 0) return copy("0", out);
  if (negative) *out++ = '-';

  const std::uint32_t m = biased != 0 ? fraction | 0x800000u : fraction;
  const int e = biased != 0 ? static_cast<int>(biased) - 150 : -149;
  // The magnitude lies in [2^top, 2^(top+1)), so its decimal exponent is estimate or one more.
  const int top = e + static_cast<int>(std::bit_width(m)) - 1;
  const int estimate = floorlog10pow2(top);

  if (estimate >= -5 && estimate <= 6) {
    const scaled fixed = scale(m, e, 6);
    if (fixed.whole >= 100 && fixed.whole < 10 * million * million) {
      const std::uint64_t rounded = fixed.whole + (fixed.halforabove ? 1 : 0);
      out = std::to_chars(out, out + realtextcapacity, rounded / million).ptr;
      return writedecimals(rounded % million, out);
    }
  }

  int exponent = estimate;
  scaled mantissa = scale(m, e, 6 - exponent);
  if (mantissa.whole >= 10 * million) mantissa = scale(m, e, 6 - ++exponent);
  std::uint64_t rounded = mantissa.whole + (mantissa.halforabove ? 1 : 0);
  if (rounded == 10 * million) {
    rounded = million;
    ++exponent;
  }
  *out++ = static_cast<char>('0' + rounded / million);
  out = writedecimals(rounded % million, out);
  *out++ = 'e';
  *out++ = exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) *out++ = '0';
  return std::to_chars(out, out + 3, magnitude).ptr;
}

}  // namespace numtext
