// Checks the real reader where its rounding decides: for every pair of adjacent non-negative
// binary32 values, subnormals included, and for the largest finite value with 2^128, the exact
// text of their halfway point and texts just below and just above it, each in fixed point and
// with digits and an exponent, read by parsereal and by a stream fed in parts.
//
// The halfway point of a and its upper neighbour is (2m + 1) x 2^q, with a = m x 2^(q + 1).
// Scaled by 10^places (places = -q for q < 0, else 0) it is an integer H whose decimal digits
// are the exact text; the next point's H is this one's plus a constant step. So the digits are
// stepped from point to point within a binade, and built anew, by the reference, only at the
// start of each block. The reference also reads the first point's texts of every block and
// checks the last point's digits, so that what each text must read as, and the stepping, are
// both proven against it.
//
// Usage: exhaustive_reader [STRIDE]  checks every STRIDE-th pair (default 1: all of them).
// Prints what it checked; exits 0 only when nothing differed. Run on its own: it takes minutes.
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "decimaltext.hpp"
#include "numtext/istream.hpp"
#include "numtext/scanreal.hpp"
#include "reference/reference.hpp"
#include "textsource.hpp"
#include "workerpool.hpp"

namespace {

constexpr std::uint32_t mantissabits = 23;
constexpr std::uint32_t largestbits = 0x7f7fffff;                // the largest finite value
constexpr std::uint64_t pairs = std::uint64_t{largestbits} + 1;  // its pair is with 2^128
// A block of patterns never crosses a binade (2^23 patterns), so one step serves it.
constexpr std::uint64_t block = std::uint64_t{1} << 16;

// The widest H: the smallest binade's places (150) and one integer digit; the top binade's H
// below 2^128 has 39 digits and no places.
constexpr int width = 151;

// A text for each of the six readings, with room for a sign-free number of width + 2 digits,
// a point, and an exponent.
constexpr int textcapacity = width + 16;

struct checkresult {
  std::uint64_t texts = 0;
  std::uint64_t differed = 0;
};

// H as decimal digits (values 0 to 9), right-aligned in `digit`, its first non-zero at `top`.
struct decimal {
  unsigned char digit[width];
  int top;

  void assign(const std::string& text) {  // the reference's exact text, point taken out
    std::memset(digit, 0, sizeof digit);
    int at = width;
    for (auto c = text.rbegin(); c != text.rend(); ++c) {
      if (*c != '.') digit[--at] = static_cast<unsigned char>(*c - '0');
    }
    settop(0);
  }
  void settop(int from) {
    top = from;
    while (top < width - 1 && digit[top] == 0) ++top;
  }
  void add(const decimal& step) {
    unsigned carry = 0;
    int at = width - 1;
    for (; at >= step.top; --at) {
      const unsigned sum = digit[at] + step.digit[at] + carry;
      carry = sum >= 10 ? 1 : 0;
      digit[at] = static_cast<unsigned char>(sum - carry * 10);
    }
    for (; carry != 0; --at) {
      const unsigned sum = digit[at] + carry;
      carry = sum >= 10 ? 1 : 0;
      digit[at] = static_cast<unsigned char>(sum - carry * 10);
    }
    top = std::min(top, at + 1);
    settop(top);
  }
  bool operator==(const decimal& other) const {
    return std::memcmp(digit, other.digit, sizeof digit) == 0;
  }
};

// The texts of one point: the halfway point itself, and the same with one more digit, 9 after
// a last digit one less (just below) or 1 (just above).
enum which { halfway, below, above };

// Writes H x 10^-places (with `which`'s extra digit) in fixed point; returns the end.
char* writefixed(const decimal& h, int places, which kind, char* out) {
  const int integerdigits = width - places;
  int first = std::min(h.top, integerdigits - 1);  // at least one integer digit
  first = std::max(first, 0);
  char* const start = out;
  for (int at = first; at < width; ++at) {
    if (at == integerdigits) *out++ = '.';
    *out++ = static_cast<char>('0' + h.digit[at]);
  }
  if (kind == halfway) return out;
  if (places == 0) *out++ = '.';
  if (kind == above) {
    *out++ = '1';
    return out;
  }
  onelower(start, out);
  *out++ = '9';
  return out;
}

// Writes the same value as d.ddd...e<exponent>; returns the end.
char* writescientific(const decimal& h, int places, which kind, char* out) {
  char digits[width + 1] = {};  // zeroed for GCC 11, which cannot see each is written first
  int count = 0;
  for (int at = h.top; at < width; ++at) digits[count++] = static_cast<char>('0' + h.digit[at]);
  if (kind == above) digits[count++] = '1';
  if (kind == below) {
    onelower(digits, digits + count);
    digits[count++] = '9';
  }
  const int exponent = width - 1 - places - h.top;
  *out++ = digits[0];
  if (count > 1) {
    *out++ = '.';
    std::memcpy(out, digits + 1, static_cast<std::size_t>(count - 1));
    out += count - 1;
  }
  const int written = std::snprintf(out, 8, "e%d", exponent);
  return out + written;
}

std::mutex printing;

void report(std::uint32_t bits, const char* how, const char* text, float got, float want) {
  const std::lock_guard<std::mutex> lock(printing);
  std::printf("differs: pair %08x, %s read %s as %08x, not %08x\n", static_cast<unsigned>(bits),
              how, text, std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want));
}

// The binade of the pair of `bits` and the next pattern: the binary exponent of their halfway
// point, and how many decimal places its exact text has.
struct binade {
  int q;       // the halfway point's binary exponent
  int places;  // 10^places x the halfway point is an integer
};

binade binadeof(std::uint32_t bits) {
  const std::uint32_t field = bits >> mantissabits;
  const int q = static_cast<int>(std::max<std::uint32_t>(field, 1)) - 151;
  return {q, q < 0 ? -q : 0};
}

std::uint64_t halfwaymultiple(std::uint32_t bits) {  // 2m + 1
  const std::uint32_t field = bits >> mantissabits;
  const std::uint64_t mantissa = bits & ((std::uint32_t{1} << mantissabits) - 1);
  const std::uint64_t m = field == 0 ? mantissa : mantissa | (std::uint64_t{1} << mantissabits);
  return 2 * m + 1;
}

// Checks the patterns first, first + stride, ... below `last`, all in one binade.
checkresult checkblock(std::uint64_t first, std::uint64_t last, std::uint64_t stride) {
  checkresult result;
  const binade b = binadeof(static_cast<std::uint32_t>(first));
  decimal h{}, step{};
  h.assign(exactdecimal(halfwaymultiple(static_cast<std::uint32_t>(first)), b.q));
  step.assign(exactdecimal(2 * stride, b.q));

  char texts[6][textcapacity];
  std::size_t sizes[6];
  char joined[6 * (textcapacity + 1)];
  bool firstpoint = true;
  std::uint64_t bits = first;
  for (;;) {
    const auto lower = static_cast<std::uint32_t>(bits);
    const float a = std::bit_cast<float>(lower);
    const float upper =
        lower == largestbits ? std::numeric_limits<float>::max() : std::bit_cast<float>(lower + 1);
    // Ties go to the even neighbour; 2^128, the largest finite value's, is read as that value.
    const float tie = (lower & 1) == 0 || lower == largestbits ? a : upper;
    const float want[6] = {tie, tie, a, a, upper, upper};
    for (int kind = 0; kind < 3; ++kind) {
      char* end = writefixed(h, b.places, static_cast<which>(kind), texts[2 * kind]);
      sizes[2 * kind] = static_cast<std::size_t>(end - texts[2 * kind]);
      end = writescientific(h, b.places, static_cast<which>(kind), texts[2 * kind + 1]);
      sizes[2 * kind + 1] = static_cast<std::size_t>(end - texts[2 * kind + 1]);
    }

    std::size_t joinedsize = 0;
    for (int t = 0; t < 6; ++t) {
      const numtext::parsedreal got = numtext::parsereal(texts[t], texts[t] + sizes[t]);
      texts[t][sizes[t]] = '\0';
      if (!got.ok || got.stop != texts[t] + sizes[t] ||
          std::bit_cast<std::uint32_t>(got.value) != std::bit_cast<std::uint32_t>(want[t])) {
        ++result.differed;
        report(lower, "parsereal", texts[t], got.value, want[t]);
      }
      if (firstpoint) {
        const referencereal exact = readrealreference(texts[t]);
        if (std::bit_cast<std::uint32_t>(exact.value) != std::bit_cast<std::uint32_t>(want[t])) {
          ++result.differed;
          report(lower, "the reference", texts[t], exact.value, want[t]);
        }
      }
      std::memcpy(joined + joinedsize, texts[t], sizes[t]);
      joinedsize += sizes[t];
      joined[joinedsize++] = t % 2 == 0 ? ' ' : '\n';
    }
    // The stream, handed the six texts 1 to 61 bytes per read as the point moves on, so that
    // refills fall at every place in them.
    textsource source{{joined, joinedsize}, static_cast<std::size_t>(1 + (bits / stride) % 61)};
    numtext::istream in(source.bytes(), nullptr);
    for (int t = 0; t < 6; ++t) {
      float got = -1;
      in >> got;
      if (in.fail() || std::bit_cast<std::uint32_t>(got) != std::bit_cast<std::uint32_t>(want[t])) {
        ++result.differed;
        report(lower, "the stream", texts[t], got, want[t]);
      }
    }
    result.texts += 12;
    firstpoint = false;
    if (last - bits <= stride) break;
    bits += stride;
    h.add(step);
  }
  // The stepped digits are still the exact halfway point.
  decimal exact{};
  exact.assign(exactdecimal(halfwaymultiple(static_cast<std::uint32_t>(bits)), b.q));
  if (!(exact == h)) {
    ++result.differed;
    const std::lock_guard<std::mutex> lock(printing);
    std::printf("differs: the stepped halfway point of %08x is not its exact one\n",
                static_cast<unsigned>(bits));
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t stride = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
  if (stride == 0) {
    std::fprintf(stderr, "usage: exhaustive_reader [STRIDE], STRIDE at least 1\n");
    return 2;
  }
  std::atomic<std::uint64_t> points{0}, texts{0}, differed{0};
  const auto start = std::chrono::steady_clock::now();
  const unsigned workers =
      onallcores(pairs, block, stride, [&](std::uint64_t first, std::uint64_t to) {
        const checkresult r = checkblock(first, to, stride);
        points += (to - 1 - first) / stride + 1;
        texts += r.texts;
        differed += r.differed;
      });

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string which = stride == 1 ? "all" : "one in " + std::to_string(stride);
  std::printf(
      "checked %llu of the %llu pairs (%s), %llu readings of their halfway, below and above "
      "texts, on %u threads in %.1f s: %llu differed\n",
      static_cast<unsigned long long>(points.load()), static_cast<unsigned long long>(pairs),
      which.c_str(), static_cast<unsigned long long>(texts.load()), workers, seconds,
      static_cast<unsigned long long>(differed.load()));
  return differed == 0 ? 0 : 1;
}
