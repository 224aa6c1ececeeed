// The number text against the exact references over inputs laid out in advance: the writer's
// reference at both ends of the decimals it takes, every power of ten and every seventh-decimal
// tie, strided midpoints over the whole range, and texts at the edges of the range. The random
// draws over the same references are in tests/property_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "referencechecks.hpp"

namespace {

// The writer's reference takes the decimals as a parameter, so that it stands for any count the
// writer may take: its rules at the ends of the range it accepts, by hand.
struct decimalscase {
  float value;
  int decimals;
  const char* text;
};

TEST(WriterReference, FollowsTheRulesForAnyDecimals) {
  const decimalscase cases[] = {
      {1234567.0f, 4, "1.2346e+06"},  // exponent 6, beyond 4: scientific
      {1234567.0f, 9, "1234567"},     // within 9: fixed
      {0.03125f, 4, "0.0313"},        // an exact half rounds up
      {0.03125f, 9, "0.03125"},
      {1e-5f, 4, "1e-05"},       // 9.99999974e-06: the mantissa rounds up to 10
      {0.1f, 9, "0.100000001"},  // 0.100000001490116...
      {3.14159274f, 4, "3.1416"},
      {-2.5f, 1, "-2.5"},
      {99999.5f, 4, "99999.5"},  // exponent 4, the last fixed one
      {999999.5f, 4, "1e+06"},   // exponent 5: scientific, rounded to 1
  };
  for (const decimalscase& c : cases) {
    EXPECT_EQ(writereference(c.value, c.decimals), c.text) << c.value << " at " << c.decimals;
  }
}

TEST(WriterSweep, AroundEveryPowerOfTenAndEverySeventhDecimalTie) {
  for (int k = -45; k <= 38; ++k) {
    const float near = static_cast<float>(std::pow(10.0, k));
    for (int step = -3; step <= 3; ++step) {
      const float value =
          frombits(static_cast<std::uint32_t>(static_cast<int>(bitsof(near)) + step));
      ASSERT_EQ(writedifference(value), "");
    }
  }
  // x.5e-6 is a float exactly when it is a multiple of 2^-k in range: 2^-7 = 0.0078125 is one,
  // and so are its odd multiples; each is a tie at the seventh decimal.
  for (std::uint32_t odd = 1; odd < 200000; odd += 2) {
    const float value = std::ldexp(static_cast<float>(odd), -7);
    ASSERT_EQ(writedifference(value), "");
  }
}

// Strided over the subnormals, densely, and over the whole normal range, nudged in the next
// digit.
TEST(RealReaderSweep, EveryStridedMidpointRoundsToTheEvenNeighbour) {
  for (std::uint32_t bits = 0; bits < 0x800000; bits += 0x800000 / 4096 + 1) {
    ASSERT_EQ(midpointdifference(bits, 0, 1), "");
  }
  for (std::uint32_t bits = 0x800000; bits < 0x7f7fffff; bits += 0x7f000000 / 8192 + 7) {
    ASSERT_EQ(midpointdifference(bits, 0, 1), "");
  }
}

TEST(RealReaderSweep, TextsAtTheEdgesOfTheRange) {
  for (const char* text : {"1e99999999999999999999", "1e-99999999999999999999", "1e+4000",
                           "123e-4000", "0e4000", "-5e-324", "1.1754942e-38", "1.1754943e-38"}) {
    EXPECT_EQ(realreaddifference(text), "");
  }
}

}  // namespace
