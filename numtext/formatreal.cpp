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

__extension__ typedef unsigned __int128 u128;

constexpr int largestfivepower = 55;  // 5^55 < 2^128; the writer needs up to 5^51

constexpr std::array<u128, largestfivepower + 1> fivepowers = [] {
  std::array<u128, largestfivepower + 1> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 5;
  return powers;
}();

constexpr std::uint64_t million = 1'000'000;

struct scaled {
  std::uint64_t whole;  // floor(m x 2^e x 10^k)
  bool halforabove;     // whether the part below that is at least one half
};

scaled scale(std::uint32_t m, int e, int k) {
  if (k < 0) {
    // m x 2^e / 10^j = m x 2^(e-j) / 5^j, with e >= 0 for every value that gets here.
    const int j = -k;
    const u128 five = fivepowers[static_cast<unsigned>(j)];
    const u128 numerator = e >= j ? u128{m} << (e - j) : u128{m};
    const u128 denominator = e >= j ? five : five << (j - e);
    const u128 remainder = numerator % denominator;
    return {static_cast<std::uint64_t>(numerator / denominator), 2 * remainder >= denominator};
  }
  // m x 10^k x 2^e = (m x 5^k) x 2^(e+k); the product m x 5^k takes up to 143 bits, held as
  // high x 2^64 + low.
  const u128 five = fivepowers[static_cast<unsigned>(k)];
  const u128 lowproduct = u128{m} * static_cast<std::uint64_t>(five);
  const u128 high = u128{m} * static_cast<std::uint64_t>(five >> 64) + (lowproduct >> 64);
  const auto low = static_cast<std::uint64_t>(lowproduct);
  const int shift = e + k;
  if (shift >= 0) return {static_cast<std::uint64_t>(((high << 64) | low) << shift), false};
  const int t = -shift;
  if (t < 64) {
    return {static_cast<std::uint64_t>((high << (64 - t)) | (low >> t)),
            ((low >> (t - 1)) & 1) != 0};
  }
  if (t == 64) return {static_cast<std::uint64_t>(high), (low >> 63) != 0};
  const int u = t - 64;
  return {u >= 128 ? 0 : static_cast<std::uint64_t>(high >> u),
          u - 1 < 128 && ((high >> (u - 1)) & 1) != 0};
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
