#include "numtext/exactscale.hpp"

#include <array>
#include <bit>
#include <cassert>

#include "numtext/binary32.hpp"

namespace numtext {
namespace {

// The powers of ten below 1 that a result needs, its digits after the first.
constexpr int resultdecimals = scaleddigits - 1;

// 10^(resultdecimals + 45) scales the smallest subnormal, 1.4e-45, to `scaleddigits` digits.
constexpr int largestfivepower = resultdecimals - binary32::lowestdecimalexponent;

// Most values need no more than 64 bits: m x 5^k for k up to 17, and m x 2^e for e up to 40,
// stay below 2^64.
constexpr int narrowfivelimit = 17;
constexpr int narrowtwolimit = 64 - binary32::significandbits;

static_assert(integerpower(5, narrowfivelimit) < (std::uint64_t{1} << narrowtwolimit));

// base^0 to base^limit.
template <std::uint64_t base, std::size_t limit>
constexpr std::array<std::uint64_t, limit + 1> powertable() {
  std::array<std::uint64_t, limit + 1> powers{};
  for (std::size_t k = 0; k <= limit; ++k) powers[k] = integerpower(base, static_cast<int>(k));
  return powers;
}

constexpr auto narrowfivepowers = powertable<5, std::size_t{narrowfivelimit}>();

// Divisors of a whole value below 2^64: the powers of ten up to 10^19, the largest below 2^64.
constexpr int narrowtenlimit = 19;
static_assert(~std::uint64_t{0} / integerpower(10, narrowtenlimit) < 10);
constexpr auto narrowtenpowers = powertable<10, std::size_t{narrowtenlimit}>();

scaled scalenarrow(std::uint32_t m, int e, int k) {
  if (k < 0) {
    // A whole number below 2^64 divided by 10^j.
    const int j = -k;
    assert(e <= narrowtwolimit && j <= narrowtenlimit);
    const std::uint64_t tenpower = narrowtenpowers[static_cast<std::size_t>(j)];
    const std::uint64_t value = std::uint64_t{m} << e;
    const std::uint64_t remainder = value % tenpower;
    return {value / tenpower, remainder >= tenpower - remainder};
  }
  assert(k <= narrowfivelimit);
  const std::uint64_t product = m * narrowfivepowers[static_cast<std::size_t>(k)];
  const int shift = e + k;
  if (shift >= 0) return {product << shift, false};
  const int t = -shift;
  return {t < 64 ? product >> t : 0, t <= 64 && ((product >> (t - 1)) & 1) != 0};
}

// Wide unsigned integers as 32-bit limbs, least significant first, for the extremes. Four limbs
// hold every value the writer forms. A product m x 5^k is largest for the widest significand at
// the largest k its exponent brings: k = resultdecimals - floor(top x log10 2) rises by about
// 0.3 as the top bit drops by one while m, for subnormals, narrows by one bit, so the largest is
// the widest subnormal, top = -127 and k = resultdecimals + 39: (2^23 - 1) x 5^45 < 2^128
// (checked below). A division divides m x 2^e < 2^128 by 5^j x 2^26 with j <= 32,
// below 2^101.
constexpr int limbcount = 4;
using wide = std::array<std::uint32_t, limbcount>;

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

constexpr bool fitsproduct(const wide& value, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t limb : value) carry = (std::uint64_t{limb} * factor + carry) >> 32;
  return carry == 0;
}
// The widest subnormal's top bit, 2^-127.
constexpr int widestsubnormaltop = binary32::lowestexponent + binary32::fractionbits - 1;
constexpr int widestsubnormalk = resultdecimals - binary32::floorlog10pow2(widestsubnormaltop);
static_assert(fitsproduct(fivepowers[widestsubnormalk], binary32::fractionmask),
              "more digits need another limb");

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

// A division's whole part has `scaleddigits` digits, or one more when the writer's exponent
// estimate is one short: it is below 10^(scaleddigits + 1), which takes this many bits.
constexpr int quotientbits = std::bit_width(integerpower(10, scaleddigits + 1) - 1);

scaled scalewide(std::uint32_t m, int e, int k) {
  const wide mantissa{m};
  if (k < 0) {
    // m x 2^e / 10^j = m x 2^(e-j) / 5^j, by long division one quotient bit at a time.
    const int j = -k;
    assert(e >= 0 && j <= largestfivepower);
    wide remainder = e >= j ? shiftedleft(mantissa, e - j) : mantissa;
    const wide& five = fivepowers[static_cast<std::size_t>(j)];
    const wide denominator = e >= j ? five : shiftedleft(five, j - e);
    std::uint64_t whole = 0;
    wide part = shiftedleft(denominator, quotientbits - 1);
    for (int bit = quotientbits - 1; bit >= 0; --bit, part = halved(part)) {
      if (!lessthan(remainder, part)) {
        remainder = minus(remainder, part);
        whole |= std::uint64_t{1} << bit;
      }
    }
    assert(lessthan(remainder, denominator));  // the quotient fitted its bits
    return {whole, !lessthan(shiftedleft(remainder, 1), denominator)};
  }
  // m x 10^k x 2^e = (m x 5^k) x 2^(e+k).
  assert(k <= largestfivepower);
  const wide product = multiplied(fivepowers[static_cast<std::size_t>(k)], m);
  const int shift = e + k;
  if (shift >= 0) return {bitsfrom(product, 0) << shift, false};
  return {bitsfrom(product, -shift), bitat(product, -shift - 1)};
}

}  // namespace

scaled scale(std::uint32_t m, int e, int k) {
  assert(m < (std::uint32_t{1} << binary32::significandbits));
  const bool narrow = k >= 0 ? k <= narrowfivelimit : e <= narrowtwolimit;
  return narrow ? scalenarrow(m, e, k) : scalewide(m, e, k);
}

}  // namespace numtext
