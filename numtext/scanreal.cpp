#include "numtext/scanreal.hpp"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <cassert>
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

// Takes the run of digits that starts at `p`, which is not `last`, into the state and returns
// where it ends. Leading zeros and the digits beyond those kept are passed over a word at a
// time, and past the kept digits only whether one is not '0' matters, which is looked for until
// one is found.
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

// The nearest float to the unsigned number text [first, last), which fast_float reads whole;
// beyond the largest finite value, that value.
float nearestfinite(const char* first, const char* last) {
  float magnitude = 0.0f;
  [[maybe_unused]] const auto read = fast_float::from_chars(first, last, magnitude);
  assert(read.ptr == last);
  return std::min(magnitude, std::numeric_limits<float>::max());
}

}  // namespace

// The grammar, once, as a run of steps that the next range resumes where this one ended.
scanstep scan(realscanner& s, const char* p, const char* last) {
  using phase = realscanner::phase;
  const auto suspend = [&s, &p](phase at) {
    s.at = at;
    return scanstep{p, scanstatus::more};
  };
  if (p == last) return {p, scanstatus::more};
  switch (s.at) {
    case phase::sign:
      s.negative = takesign(p);
      if (p == last) return suspend(phase::integer);
      [[fallthrough]];
    case phase::integer:
      p = takedigits(s, p, last, false);
      if (p == last) return suspend(phase::integer);
      if (*p == decimalpoint && ++p == last) return suspend(phase::fraction);
      [[fallthrough]];  // without a point, the fraction's digits are none
    case phase::fraction:
      p = takedigits(s, p, last, true);
      if (p == last) return suspend(phase::fraction);
      if (!s.sawdigit) return {p, scanstatus::failed};
      if (!isexponentmark(*p)) return {p, scanstatus::done};
      if (++p == last) return suspend(phase::exponentsign);
      [[fallthrough]];
    case phase::exponentsign:
      s.exponentnegative = takesign(p);
      if (p == last) return suspend(phase::exponentfirst);
      [[fallthrough]];
    case phase::exponentfirst:
      if (!isdecimaldigit(*p)) return {p, scanstatus::failed};
      [[fallthrough]];
    case phase::exponent:
      if (s.exponent == 0 && *p == '0') p = skipzeros(p, last);  // leading zeros add nothing
      for (; p != last && isdecimaldigit(*p) && s.exponent < exponentlimit; ++p) {
        s.exponent = s.exponent * 10 + decimalvalue(*p);
      }
      if (p != last && isdecimaldigit(*p)) p = skipdigits(p, last);  // nor do digits past it
      if (p == last) return suspend(phase::exponent);
      return {p, scanstatus::done};
  }
  return {p, scanstatus::failed};
}

scanstatus finish(const realscanner& s) {
  using phase = realscanner::phase;
  const bool complete = s.at == phase::exponent ||
                        ((s.at == phase::integer || s.at == phase::fraction) && s.sawdigit);
  return complete ? scanstatus::done : scanstatus::failed;
}

// The kept digits, with a '1' after them standing for the non-zero digits dropped there, round
// exactly as the whole text does, so the conversion reads that short text, never the user's.
// fast_float rounds correctly on every compiler and library; the standard library's conversion
// does not (GCC 11 rejects subnormal results, libc++ has none for floats).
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
  return withsign(s, nearestfinite(text, end));
}

namespace {

// A string as `readreal` takes it: its end ends the input.
struct stringtext {
  const char* next;
  const char* end;
  static bool holdsall() { return true; }
  static bool refill() { return false; }
  static bool atend() { return true; }
};

}  // namespace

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
  stringtext input{text, text + (last - first)};
  float value = 0.0f;
  const bool ok = readreal(input, value);
  return {value, first + (input.next - text), ok};
}

}  // namespace numtext
