// A small arbitrary-precision unsigned integer for the exact references: slow, simple, and
// sharing nothing with the program's own number code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class bignum {
 public:
  bignum() = default;
  explicit bignum(std::uint64_t value);

  static bignum fromdecimal(const std::string& digits);

  bignum& multiply(std::uint32_t factor);
  bignum& add(std::uint32_t term);
  bignum& shiftleft(unsigned bits);
  bignum& subtract(const bignum& smaller);
  // Divides in place by `divisor` and returns the remainder.
  std::uint32_t divide(std::uint32_t divisor);

  bool iszero() const { return limbs_.empty(); }
  unsigned bitlength() const;
  std::string decimal() const;

  friend int compare(const bignum& a, const bignum& b);
  friend bool operator<=(const bignum& a, const bignum& b) { return compare(a, b) <= 0; }

 private:
  void trim();
  std::vector<std::uint32_t> limbs_;  // least significant first, no zero limb at the top
};

bignum operator<<(bignum a, unsigned bits);

struct quotient {
  std::uint64_t whole;
  bignum remainder;
};

// floor(a / b) and the remainder, for quotients below 2^64.
quotient divide(const bignum& a, const bignum& b);
