#include "numtext/scanreal.hpp"

#include <charconv>
#include <limits>

namespace numtext {
namespace {

// Written exponents beyond this are all the same to the result; keeping them bounded keeps the
// arithmetic on them exact.
constexpr std::int64_t exponentlimit = 1'000'000'000'000;

bool isdigit(char c) {
  return c >= '0' && c <= '9';
}

void keep(realscan& s, char c) {
  if (s.ndigits < 19) s.leading = s.leading * 10 + static_cast<unsigned>(c - '0');
  s.digits[s.ndigits++] = c;
}

void integerdigit(realscan& s, char c) {
  s.sawdigit = true;
  if (s.ndigits == 0 && c == '0') return;
  if (s.ndigits < keptdigits) {
    keep(s, c);
  } else {
    ++s.scale;
    s.nonzeroafterkept |= c != '0';
  }
}

void fractiondigit(realscan& s, char c) {
  s.sawdigit = true;
  if (s.ndigits == 0 && c == '0') {
    --s.scale;
  } else if (s.ndigits < keptdigits) {
    keep(s, c);
    --s.scale;
  } else {
    s.nonzeroafterkept |= c != '0';
  }
}

constexpr float exactpowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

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
        if (*p == '+' || *p == '-') {
          s.negative = *p == '-';
          ++p;
        }
        s.at = phase::integer;
        break;
      case phase::integer:
        for (; p != last && isdigit(*p); ++p) integerdigit(s, *p);
        if (p == last) return {p, scanstatus::more};
        if (*p == '.') {
          ++p;
          s.at = phase::fraction;
          break;
        }
        [[fallthrough]];
      case phase::fraction:
        for (; p != last && isdigit(*p); ++p) fractiondigit(s, *p);
        if (p == last) return {p, scanstatus::more};
        if (!s.sawdigit) return {p, scanstatus::failed};
        if (*p != 'e' && *p != 'E') return {p, scanstatus::done};
        ++p;
        s.at = phase::exponentsign;
        break;
      case phase::exponentsign:
        if (*p == '+' || *p == '-') {
          s.exponentnegative = *p == '-';
          ++p;
        }
        s.at = phase::exponentfirst;
        break;
      case phase::exponentfirst:
        if (!isdigit(*p)) return {p, scanstatus::failed};
        s.at = phase::exponent;
        break;
      case phase::exponent:
        for (; p != last && isdigit(*p); ++p) {
          if (s.exponent < exponentlimit) s.exponent = s.exponent * 10 + (*p - '0');
        }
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

  // Short marks: the digits and the power of ten are exact floats, so one operation rounds
  // the exact quotient or product once.
  if (!s.nonzeroafterkept && s.ndigits <= 19 && s.leading <= (1u << 24) && e10 >= -10 &&
      e10 <= 10) {
    const float digits = static_cast<float>(s.leading);
    return withsign(s, e10 < 0 ? digits / exactpowers[-e10] : digits * exactpowers[e10]);
  }

  // Everything else goes through the library's correctly rounded conversion. A '1' after the
  // kept digits stands for the non-zero digits that followed them: it moves the value off an
  // exact halfway point in the right direction and nowhere else.
  char text[keptdigits + 1 + 1 + 24];
  char* end = text;
  for (int i = 0; i < s.ndigits; ++i) *end++ = s.digits[i];
  std::int64_t written = e10;
  if (s.nonzeroafterkept) {
    *end++ = '1';
    --written;
  }
  *end++ = 'e';
  end = std::to_chars(end, text + sizeof text, written).ptr;
  float magnitude = 0.0f;
  if (std::from_chars(text, end, magnitude).ec != std::errc{}) {
    magnitude = top > 0 ? largest : 0.0f;  // out of range on one side or the other
  }
  return withsign(s, magnitude);
}

realparse parsereal(const char* first, const char* last) {
  realscan state;
  scanstep step = scan(state, first, last);
  if (step.status == scanstatus::more) step.status = finish(state);
  return {step.status == scanstatus::done ? realvalue(state) : 0.0f, step.stop,
          step.status == scanstatus::done};
}

}  // namespace numtext
