/*
 * Works out exactly what a number text should read as and how a float should be written. For
 * reading, readrealreference splits the text into digits and a power of ten, nearestfloat turns
 * them into a fraction of two bignums, and nearestpositive rounds that to a float. For writing,
 * writereference splits the float into an integer times a power of two, finds its decimal exponent
 * and has roundedscaled produce the digits. Floating point serves only for first guesses and for
 * steps that are exact, so rounding is decided on integers.
 */
#include "reference.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "bignum.hpp"

namespace {

bool decimaldigit(char c) {
  return c >= '0' && c <= '9';
}
bool octaldigit(char c) {
  return c >= '0' && c <= '7';
}
bool hexdigit(char c) {
  return decimaldigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Expects a character that hexdigit accepts: whatever is not 0-9 or a-f is taken as A-F.
std::uint64_t hexvalue(char c) {
  if (decimaldigit(c)) return static_cast<std::uint64_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint64_t>(c - 'a' + 10);
  return static_cast<std::uint64_t>(c - 'A' + 10);
}

constexpr std::uint64_t twoto32 = std::uint64_t{1} << 32;
constexpr float largest = std::numeric_limits<float>::max();

// num / den >= 2^p
bool atleastpowerof2(const bignum& num, const bignum& den, int p) {
  return p >= 0 ? (den << static_cast<unsigned>(p)) <= num
                : den <= (num << static_cast<unsigned>(-p));
}

// `num` must not be zero, or the first loop would never end; nearestfloat returns early for zero.
// The bit lengths put k within one of floor(log2(num / den)), and the loops settle it.
float nearestpositive(const bignum& num, const bignum& den) {
  int k = static_cast<int>(num.bitlength()) - static_cast<int>(den.bitlength());
  while (!atleastpowerof2(num, den, k)) --k;
  while (atleastpowerof2(num, den, k + 1)) ++k;
  if (k > 127) return largest;
  // The floor of -126 keeps the shift at -149 or above, the spacing of the subnormals, so small
  // values get fewer bits in q.
  const int shift = std::max(k, -126) - 23;  // value = q x 2^shift with q below 2^24
  bignum a = num, b = den;
  if (shift >= 0) {
    b.shiftleft(static_cast<unsigned>(shift));
  } else {
    a.shiftleft(static_cast<unsigned>(-shift));
  }
  quotient q = divide(a, b);
  // Twice the remainder against the divisor tells below, at or above half without any fraction; a
  // tie goes up only from an odd q.
  const int half = compare(q.remainder << 1, b);
  if (half > 0 || (half == 0 && (q.whole & 1) != 0)) ++q.whole;
  const double exact = std::ldexp(static_cast<double>(q.whole), shift);
  // Rounding up can carry q to 2^24, which at k = 127 gives 2^128, past the largest float.
  // Otherwise the cast is exact.
  return exact > largest ? largest : static_cast<float>(exact);
}

}  // namespace

referenceint readintreference(std::string_view t) {
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  std::uint64_t value = 0;
  // A leading 0 selects octal or, with x, hexadecimal. In "08" the 8 is no octal digit, so the
  // value is 0 with one character consumed; "0x" without a hex digit fails with both consumed.
  if (i < t.size() && t[i] == '0') {
    ++i;
    if (i < t.size() && octaldigit(t[i])) {
      for (; i < t.size() && octaldigit(t[i]); ++i) value = (value * 8 + hexvalue(t[i])) % twoto32;
    } else if (i < t.size() && (t[i] == 'x' || t[i] == 'X')) {
      const std::size_t start = ++i;
      for (; i < t.size() && hexdigit(t[i]); ++i) value = (value * 16 + hexvalue(t[i])) % twoto32;
      if (i == start) return {false, i, 0};
    }
  } else {
    const std::size_t start = i;
    for (; i < t.size() && decimaldigit(t[i]); ++i) value = (value * 10 + hexvalue(t[i])) % twoto32;
    if (i == start) return {false, i, 0};
  }
  // The outer remainder maps a negated 0 back to 0 rather than 2^32.
  if (negative) value = (twoto32 - value) % twoto32;
  // Keeps the low 16 bits as two's complement: 40000 becomes 40000 - 65536 = -25536.
  const auto low = static_cast<int>(value % 65536);
  return {true, i, static_cast<std::int16_t>(low >= 32768 ? low - 65536 : low)};
}

float nearestfloat(const std::string& text, std::int64_t exponent) {
  // Leading zeros would make the length overstate the size of the number.
  const std::size_t first = text.find_first_not_of('0');
  if (first == std::string::npos) return 0.0f;
  const std::string digits = text.substr(first);
  const auto length = static_cast<std::int64_t>(digits.size());
  // The value lies in [10^(length - 1 + exponent), 10^(length + exponent)).
  if (length - 1 + exponent >= 39) return largest;  // at least 10^39
  if (length + exponent <= -46) return 0.0f;        // below 10^-46, under half of 2^-149
  bignum num = bignum::fromdecimal(digits);
  bignum den(1);
  // At most one of these loops runs: 15 with exponent -1 becomes 15 / 10. The limits above keep
  // the exponent under 39 and its negative under length + 46.
  for (std::int64_t i = 0; i < exponent; ++i) num.multiply(10);
  for (std::int64_t i = 0; i < -exponent; ++i) den.multiply(10);
  return nearestpositive(num, den);
}

referencereal readrealreference(std::string_view t) {
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  std::string digits;
  std::int64_t fractiondigits = 0;
  for (; i < t.size() && decimaldigit(t[i]); ++i) digits += t[i];
  if (i < t.size() && t[i] == '.') {
    // Digits on both sides of the point form one integer, and the count corrects the exponent
    // later: "12.5e1" is 125 x 10^(1 - 1).
    for (++i; i < t.size() && decimaldigit(t[i]); ++i, ++fractiondigits) digits += t[i];
  }
  if (digits.empty()) return {false, i, 0};
  std::string exponentdigits;
  bool exponentnegative = false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) exponentnegative = t[i++] == '-';
    for (; i < t.size() && decimaldigit(t[i]); ++i) exponentdigits += t[i];
    // An exponent without digits fails the whole number, with the e and its sign consumed; "1e+"
    // does not fall back to 1.
    if (exponentdigits.empty()) return {false, i, 0};
  }
  // With leading zeros gone, the length of the exponent shows its size, so a long run of zeros
  // before a 1 still means 1.
  const std::size_t significant = exponentdigits.find_first_not_of('0');
  const std::string exponenttext =
      significant == std::string::npos ? "0" : exponentdigits.substr(significant);
  float magnitude = 0;
  // Settled before the exponent is looked at, or a zero with a huge exponent would become the
  // largest float.
  const bool allzero = digits.find_first_not_of('0') == std::string::npos;
  if (allzero) {
    magnitude = 0;
  } else if (exponenttext.size() > 15) {
    // Far beyond any digit count a test gives: the exponent alone decides.
    magnitude = exponentnegative ? 0.0f : largest;
  } else {
    // At most 15 digits, so stoll cannot overflow.
    const std::int64_t written = std::stoll(exponenttext);
    magnitude = nearestfloat(digits, (exponentnegative ? -written : written) - fractiondigits);
  }
  // Negating a zero magnitude gives -0.0, so "-0" keeps its sign bit.
  return {true, i, negative ? -magnitude : magnitude};
}

namespace {

// round(m x 2^e x 10^p), an exact half going up
std::uint64_t roundedscaled(std::uint64_t m, int e, int p) {
  bignum num(m), den(1);
  if (e >= 0) num.shiftleft(static_cast<unsigned>(e));
  if (e < 0) den.shiftleft(static_cast<unsigned>(-e));
  for (int i = 0; i < p; ++i) num.multiply(10);
  for (int i = 0; i < -p; ++i) den.multiply(10);
  quotient q = divide(num, den);
  // Unlike nearestpositive, a half goes up whether the quotient is odd or even: 0.03125 with p = 4
  // is 312.5 and gives 313.
  if (compare(q.remainder << 1, den) >= 0) ++q.whole;
  return q.whole;
}

// m x 2^e >= 10^E
bool atleastpowerof10(std::uint64_t m, int e, int E) {
  // Each negative power moves to the other side as a positive one, so the comparison needs no
  // division.
  bignum left(m), right(1);
  if (e >= 0) left.shiftleft(static_cast<unsigned>(e));
  if (e < 0) right.shiftleft(static_cast<unsigned>(-e));
  for (int i = 0; i < -E; ++i) left.multiply(10);
  for (int i = 0; i < E; ++i) right.multiply(10);
  return right <= left;
}

// Takes the digits after the point: "2500" gives ".25", and "0000" gives nothing, not even the
// point.
std::string stripped(std::string places) {
  while (!places.empty() && places.back() == '0') places.pop_back();
  return places.empty() ? "" : "." + places;
}

// `value` below 10^width, as `width` digits.
std::string padded(std::uint64_t value, int width) {
  std::string text = std::to_string(value);
  return std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
}

}  // namespace

std::string writereference(float value, int decimals) {
  // Fixed-notation values below 10^(2 x decimals + 1) units fit 64 bits up to 9 decimals.
  if (decimals < 1 || decimals > 9) std::abort();
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // Both zeros are written without a sign, and log10 below never sees 0.
  if (value == 0) return "0";
  const std::string sign = value < 0 ? "-" : "";
  int binaryexponent = 0;
  const double fraction = std::frexp(std::fabs(static_cast<double>(value)), &binaryexponent);
  const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 24));  // exact: 24 bits
  const int e = binaryexponent - 24;

  // log10 is rounded and may miss by one near a power of ten; the exact comparisons below correct
  // it either way.
  int E = static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(value)))));
  while (!atleastpowerof10(m, e, E)) --E;
  while (atleastpowerof10(m, e, E + 1)) ++E;

  std::uint64_t unit = 1;
  for (int i = 0; i < decimals; ++i) unit *= 10;
  if (E >= -4 && E <= decimals) {
    // Counts units of the last decimal: 3.14159274 at 4 decimals gives 31416, split into 3 and
    // "1416".
    const std::uint64_t n = roundedscaled(m, e, decimals);
    return sign + std::to_string(n / unit) + stripped(padded(n % unit, decimals));
  }
  // Scaling by decimals - E leaves one digit before the point: 1234567 at 4 decimals has E = 6 and
  // gives 12346, written 1.2346e+06.
  std::uint64_t n = roundedscaled(m, e, decimals - E);
  // Rounding can add a digit: 999999.5 at 4 decimals gives 100000, which becomes 10000 with E
  // raised from 5 to 6.
  if (n == 10 * unit) {
    n = unit;
    ++E;
  }
  const std::string exponent = std::to_string(std::abs(E));
  return sign + std::to_string(n / unit) + stripped(padded(n % unit, decimals)) + "e" +
         (E < 0 ? "-" : "+") + (exponent.size() < 2 ? "0" : "") + exponent;
}

std::string exactdecimal(std::uint64_t m, int e) {
  if (e >= 0) return (bignum(m) << static_cast<unsigned>(e)).decimal();
  // m x 2^e = m x 5^-e / 10^-e
  const auto places = static_cast<std::size_t>(-e);
  // For 3 x 2^-3, 3 x 125 = 375 with 3 places; one zero is put in front so that a digit precedes
  // the point, giving 0.375. Trailing zeros stay.
  bignum scaled(m);
  for (std::size_t i = 0; i < places; ++i) scaled.multiply(5);
  std::string digits = scaled.decimal();
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  digits.insert(digits.size() - places, 1, '.');
  return digits;
}
