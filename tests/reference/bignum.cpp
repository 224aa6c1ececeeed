/*
 * Does exact arithmetic on unsigned integers held as 32-bit limbs, with 64-bit intermediates
 * carrying between them. The operations work in place, and most return the object so that calls
 * chain. Zero is the empty vector and the top limb is never zero; compare, bitlength and iszero
 * rely on that, so operations that can clear the top limb end with trim.
 */
#include "bignum.hpp"

#include <algorithm>
#include <stdexcept>

bignum::bignum(std::uint64_t value) {
  for (; value != 0; value >>= 32) limbs_.push_back(static_cast<std::uint32_t>(value));
}

// Takes decimal digits only, unchecked: "123" builds up as 1, 12, 123, and an empty string gives
// zero.
bignum bignum::fromdecimal(const std::string& digits) {
  bignum result;
  for (char c : digits) result.multiply(10).add(static_cast<std::uint32_t>(c - '0'));
  return result;
}

bignum& bignum::multiply(std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : limbs_) {
    // Cannot overflow: (2^32 - 1)^2 + (2^32 - 1) is still below 2^64.
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  // A factor of 0 leaves only zero limbs, which have to go.
  trim();
  return *this;
}

bignum& bignum::add(std::uint32_t term) {
  std::uint64_t carry = term;
  for (std::size_t i = 0; carry != 0; ++i) {
    // Reached when the carry runs off the top, or at once when the number is zero.
    if (i == limbs_.size()) limbs_.push_back(0);
    const std::uint64_t sum = std::uint64_t{limbs_[i]} + carry;
    limbs_[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  return *this;
}

bignum& bignum::shiftleft(unsigned bits) {
  // Limbs inserted into an empty vector would be zeros at the top.
  if (iszero()) return *this;
  limbs_.insert(limbs_.begin(), bits / 32, 0);
  const unsigned part = bits % 32;
  // Whole limbs are already moved, so a shift by 33 has 1 bit left to do. With none left, the
  // shift by 32 - part would be by 32, which is undefined for a 32-bit limb.
  if (part != 0) {
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint32_t next = limb >> (32 - part);
      limb = (limb << part) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }
  return *this;
}

bignum& bignum::subtract(const bignum& smaller) {
  // Checked before any limb changes, so a throw leaves the number intact; it also ensures that
  // `smaller` has no more limbs than this one.
  if (compare(*this, smaller) < 0) throw std::logic_error("bignum subtract below zero");
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    std::int64_t difference = std::int64_t{limbs_[i]} - borrow -
                              (i < smaller.limbs_.size() ? std::int64_t{smaller.limbs_[i]} : 0);
    borrow = difference < 0 ? 1 : 0;
    if (difference < 0) difference += std::int64_t{1} << 32;
    limbs_[i] = static_cast<std::uint32_t>(difference);
  }
  trim();
  return *this;
}

std::uint32_t bignum::divide(std::uint32_t divisor) {
  std::uint64_t remainder = 0;
  for (std::size_t i = limbs_.size(); i-- > 0;) {
    // The remainder stays below the divisor, so each partial quotient fits one limb. The divisor
    // must not be 0.
    const std::uint64_t current = (remainder << 32) | limbs_[i];
    limbs_[i] = static_cast<std::uint32_t>(current / divisor);
    remainder = current % divisor;
  }
  trim();
  return static_cast<std::uint32_t>(remainder);
}

unsigned bignum::bitlength() const {
  if (iszero()) return 0;
  unsigned bits = static_cast<unsigned>(limbs_.size() - 1) * 32;
  for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
  return bits;
}

std::string bignum::decimal() const {
  if (iszero()) return "0";
  // divide works in place, so the digits are taken from a copy; they come out lowest first.
  bignum rest = *this;
  std::string digits;
  while (!rest.iszero()) digits.push_back(static_cast<char>('0' + rest.divide(10)));
  std::reverse(digits.begin(), digits.end());
  return digits;
}

int compare(const bignum& a, const bignum& b) {
  // Without zero limbs at the top, the longer number is the larger.
  if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
  for (std::size_t i = a.limbs_.size(); i-- > 0;) {
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
  }
  return 0;
}

void bignum::trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

bignum operator<<(bignum a, unsigned bits) {
  return a.shiftleft(bits);
}

quotient divide(const bignum& a, const bignum& b) {
  if (b.iszero()) throw std::logic_error("bignum divide by zero");
  // Long division one bit at a time, from the highest bit the quotient can have.
  quotient result{0, a};
  // The quotient is below 2^(difference + 1). For 13 / 3 the lengths 4 and 2 give top 2: 12 fits
  // and leaves 1, then 6 and 3 do not, so the result is 4 remainder 1.
  const unsigned top = a.bitlength() > b.bitlength() ? a.bitlength() - b.bitlength() : 0;
  if (top >= 64) throw std::logic_error("bignum quotient beyond 64 bits");
  for (unsigned bit = top + 1; bit-- > 0;) {
    const bignum shifted = b << bit;
    if (shifted <= result.remainder) {
      result.remainder.subtract(shifted);
      result.whole |= std::uint64_t{1} << bit;
    }
  }
  return result;
}
