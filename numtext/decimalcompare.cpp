/*
 * Decides the order of two numbers without rounding, by turning both into whole numbers. The
 * digits and m are loaded into fixed arrays of limbs, then each negative exponent is moved to the
 * other side as a positive one, which leaves the order unchanged. The limbs are then compared from
 * the top.
 */
#include "numtext/decimalcompare.hpp"

namespace numtext {
namespace {

// A fixed-size unsigned integer, just big enough for one comparison: no allocation, so any
// read stays in bounded memory.
struct wideint {
  static constexpr int capacity = 24;  // 32-bit limbs, least significant first
  std::uint32_t limbs[capacity] = {};
  int size = 0;

  // Multiplies and adds in one pass; an empty number becomes the addend. A carry past the last
  // limb is dropped, so callers must stay within capacity.
  void multiply(std::uint32_t factor, std::uint32_t addend = 0) {
    std::uint64_t carry = addend;
    for (int i = 0; i < size; ++i) {
      const std::uint64_t product = std::uint64_t{limbs[i]} * factor + carry;
      limbs[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0 && size < capacity) limbs[size++] = static_cast<std::uint32_t>(carry);
  }

  void multiplypowerof10(std::int64_t exponent) {
    for (; exponent >= 9; exponent -= 9) multiply(1'000'000'000);
    static constexpr std::uint32_t small[] = {1,      10,      100,      1000,     10000,
                                              100000, 1000000, 10000000, 100000000};
    multiply(small[exponent]);
  }

  void shiftleft(int bits) {
    if (size == 0) return;
    const int whole = bits / 32, part = bits % 32;
    int top = size + whole + 1;
    if (top > capacity) top = capacity;
    // Works from the top down because the shift is in place: each limb is built from limbs at or
    // below it, not yet overwritten.
    for (int i = top - 1; i >= 0; --i) {
      const int from = i - whole;
      const std::uint64_t high = from >= 0 && from < size ? limbs[from] : 0;
      const std::uint64_t low = from - 1 >= 0 && from - 1 < size ? limbs[from - 1] : 0;
      limbs[i] = static_cast<std::uint32_t>(((high << 32 | low) << part) >> 32);
    }
    size = top;
    while (size > 0 && limbs[size - 1] == 0) --size;
  }
};

int compare(const wideint& a, const wideint& b) {
  // Sizes decide first, which is valid only while the top limb is non-zero.
  if (a.size != b.size) return a.size < b.size ? -1 : 1;
  for (int i = a.size - 1; i >= 0; --i) {
    if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace

int comparedecimal(const char* digits, int count, bool more, std::int64_t e10, std::uint64_t m,
                   int e2) {
  wideint decimal;
  for (int i = 0; i < count;) {
    std::uint32_t chunk = 0, scale = 1;
    for (int j = 0; j < 9 && i < count; ++j, ++i) {
      chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i] - '0');
      scale *= 10;
    }
    decimal.multiply(scale, chunk);
  }
  wideint binary;
  binary.limbs[0] = static_cast<std::uint32_t>(m);
  binary.limbs[1] = static_cast<std::uint32_t>(m >> 32);
  binary.size = binary.limbs[1] != 0 ? 2 : binary.limbs[0] != 0 ? 1 : 0;

  // For 15 x 10^-1 against 3 x 2^-1, the binary side becomes 3 x 10 and the decimal side 15 x 2:
  // both 30, a tie that `more` turns into 1.
  if (e10 >= 0) {
    decimal.multiplypowerof10(e10);
  } else {
    binary.multiplypowerof10(-e10);
  }
  if (e2 >= 0) {
    binary.shiftleft(e2);
  } else {
    decimal.shiftleft(-e2);
  }
  const int order = compare(decimal, binary);
  return order == 0 && more ? 1 : order;
}

}  // namespace numtext
