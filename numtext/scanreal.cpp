#include "numtext/scanreal.hpp"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <limits>

#include "numtext/floatrounding.hpp"
#include "numtext/plainmark.hpp"
#include "numtext/textruns.hpp"

namespace numtext {
namespace {

// Written exponents from this on all give the same result for any text shorter than 10^12 - 46
// characters, a terabyte: the digits move the point by less than the text's length, so the
// value's power of ten stays above 38 (infinity) or below -45 (zero). Digits past it are passed
// over, so the exponent stays below 10^13 and its sum with the point's move fits 64 bits.
constexpr std::int64_t exponentlimit = 1'000'000'000'000;

// Takes the run of digits that starts at `p` into the state and returns where it ends. Leading
// zeros and the digits beyond those kept are passed over a word at a time, and past the kept
// digits only whether one is not '0' matters, which is looked for until one is found.
const char* takedigits(realscanner& s, const char* p, const char* last, bool fraction) {
  const char* const start = p;
  if (s.ndigits == 0 && *p == '0') {
    // Leading zeros only move the point.
    p = skipzeros(p, last);
    if (fraction) s.scale -= p - start;
  }
  const char* const keptstart = p;
  const char* const keptend = p + std::min<std::ptrdiff_t>(last - p, keptdigits - s.ndigits);
  p = skipdigits(p, keptend);
  const auto kept = static_cast<int>(p - keptstart);
  std::memcpy(s.digits + s.ndigits, keptstart, static_cast<std::size_t>(kept));
  s.ndigits += kept;
  if (fraction) s.scale -= kept;
  const char* end = p;
  if (p != last && isdecimaldigit(*p)) [[unlikely]] {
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

float withsign(const realscanner& s, float magnitude) {
  return s.negative ? -magnitude : magnitude;
}

}  // namespace

scanstep scan(realscanner& s, const char* p, const char* last) {
  using phase = realscanner::phase;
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
        if (s.exponent == 0 && *p == '0') p = skipzeros(p, last);  // leading zeros add nothing
        for (; p != last && isdecimaldigit(*p) && s.exponent < exponentlimit; ++p) {
          s.exponent = s.exponent * 10 + decimalvalue(*p);
        }
        if (p != last && isdecimaldigit(*p)) p = skipdigits(p, last);  // nor do digits past it
        if (p == last) return {p, scanstatus::more};
        return {p, scanstatus::done};
    }
  }
}

scanstatus finish(const realscanner& s) {
  using phase = realscanner::phase;
  const bool complete = s.at == phase::exponent ||
                        ((s.at == phase::integer || s.at == phase::fraction) && s.sawdigit);
  return complete ? scanstatus::done : scanstatus::failed;
}

// The kept digits, with a '1' after them standing for the non-zero digits dropped there, round
// exactly as the whole text does, so the conversion reads that short text. fast_float rounds
// correctly on every compiler and library; the standard library's conversion does not (GCC 11
// rejects subnormal results, libc++ has none for floats).
float scannedvalue(const realscanner& s) {
  if (s.ndigits == 0) return withsign(s, 0.0f);
  // "0.", the digits, the stand-in digit, 'e', and the exponent: a sign and up to digits10 + 1
  // digits. The digits follow a point because fast_float reads a fraction eight digits at a
  // time, and an integer part one by one.
  char text[2 + keptdigits + 2 + 1 + std::numeric_limits<std::int64_t>::digits10 + 1];
  text[0] = '0';
  text[1] = '.';
  char* end = std::copy(s.digits, s.digits + s.ndigits, text + 2);
  if (s.nonzeroafterkept) *end++ = '1';
  // The value is 0.digits x 10^(the digits' count + the power of the last kept digit).
  const std::int64_t exponent =
      s.ndigits + s.scale + (s.exponentnegative ? -s.exponent : s.exponent);
  *end++ = 'e';
  end = std::to_chars(end, text + sizeof text, exponent).ptr;
  // Nearer to zero than to the smallest subnormal gives 0; beyond the largest finite value,
  // infinity, which the read turns into the largest finite value.
  float magnitude = 0.0f;
  fast_float::from_chars(text, end, magnitude);
  return withsign(s, std::min(magnitude, std::numeric_limits<float>::max()));
}

parsedreal parsereal(const char* first, const char* last) {
  // The short way reads up to the character after a plain mark's longest text. A shorter text
  // is read from a copy that a zero byte ends.
  char head[plainlength + 1];
  const char* text = first;
  if (last - first <= plainlength) {
    const auto size = static_cast<std::size_t>(last - first);
    std::memcpy(head, first, size);
    head[size] = '\0';
    text = head;
  }
  const char* p = text;
  float value = 0;
  if (takeplainmark(p, text + (last - first), true, value))
    return {value, first + (p - text), true};
  realscanner state;
  scanstep step = scan(state, first, last);
  if (step.status == scanstatus::more) step.status = finish(state);
  return {step.status == scanstatus::done ? scannedvalue(state) : 0.0f, step.stop,
          step.status == scanstatus::done};
}

}  // namespace numtext
