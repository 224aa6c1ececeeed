#include "numtext/scanint.hpp"

#include "numtext/textruns.hpp"

namespace numtext {
namespace {

// The value of a digit character in any base up to 16; 16 or more for anything else.
unsigned digitvalue(char c) {
  if (isdecimaldigit(c)) return decimalvalue(c);
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return 16;
}

}  // namespace

scanstep scan(intscanner& s, const char* p, const char* last) {
  using phase = intscanner::phase;
  for (;;) {
    // Checked again after each phase, since a sign, a 0 or an x may be the last character of a
    // run.
    if (p == last) return {p, scanstatus::more};
    switch (s.at) {
      case phase::sign:
        s.negative = takesign(p);
        s.at = phase::first;
        break;
      case phase::first:
        if (*p == '0') {
          ++p;
          s.at = phase::afterzero;
        } else if (digitvalue(*p) < 10) {
          s.at = phase::digits;
        } else {
          return {p, scanstatus::failed};
        }
        break;
      case phase::afterzero:
        // A leading 0 is a number by itself: 09 ends at the 9 with value 0, while 017 gives 15.
        if (digitvalue(*p) < 8) {
          s.base = 8;
          s.at = phase::digits;
        } else if (*p == 'x' || *p == 'X') {
          ++p;
          s.base = 16;
          s.at = phase::hexfirst;
        } else {
          return {p, scanstatus::done};
        }
        break;
      case phase::hexfirst:
        if (digitvalue(*p) >= 16) return {p, scanstatus::failed};
        s.at = phase::digits;
        break;
      case phase::digits:
        // Leading zeros add nothing, and may run for millions of characters.
        if (s.value == 0) p = skipzeros(p, last);
        // Values wrap modulo 2^32 by design.
        if (s.base == 16) {
          for (; p != last && digitvalue(*p) < 16; ++p) s.value = s.value * 16 + digitvalue(*p);
        } else {
          for (; p != last && decimalvalue(*p) < s.base; ++p) {
            s.value = s.value * s.base + decimalvalue(*p);
          }
        }
        return {p, p == last ? scanstatus::more : scanstatus::done};
    }
  }
}

scanstatus finish(const intscanner& s) {
  using phase = intscanner::phase;
  // At the end of input 0 and 12 are complete, but a bare sign or 0x is not.
  return s.at == phase::afterzero || s.at == phase::digits ? scanstatus::done : scanstatus::failed;
}

std::int16_t scannedvalue(const intscanner& s) {
  // Negating in unsigned arithmetic cannot overflow; then the low 16 bits are kept, so 70000 gives
  // 4464.
  const std::uint32_t value = s.negative ? 0u - s.value : s.value;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

parsedint parseint(const char* first, const char* last) {
  intscanner state;
  scanstep step = scan(state, first, last);
  if (step.status == scanstatus::more) step.status = finish(state);
  return {scannedvalue(state), step.stop, step.status == scanstatus::done};
}

}  // namespace numtext
