#include "report/statistics.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "rowname.hpp"

namespace {

using rows::operator<<;

struct statcase {
  const char* name;
  std::vector<float> marks;
  // Kept apart from marks.size() so that a row can pass a smaller, zero or negative count.
  std::int16_t n;
  // A mark equal to the average counts in neither share: 1, 2, 3 gives a third each.
  float average, less, greater;
};

class Statistics : public testing::TestWithParam<statcase> {};

// Compares zeros by sign, which float equality would ignore.
std::uint32_t bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

TEST_P(Statistics, AverageAndSharesAgainstThatAverage) {
  const statcase& c = GetParam();
  const float avr = average(c.marks.data(), c.n);
  EXPECT_EQ(bits(avr), bits(c.average)) << avr;
  EXPECT_EQ(bits(lesspercent(c.marks.data(), c.n, avr)), bits(c.less));
  EXPECT_EQ(bits(graterpercent(c.marks.data(), c.n, avr)), bits(c.greater));
}

// In "order", 16777216 + 1 rounds back to 16777216, so both ones vanish from the sum.
INSTANTIATE_TEST_SUITE_P(
    Table, Statistics,
    testing::Values(
        statcase{"typical", {70, 85.5f, 90}, 3, 245.5f / 3, 100.0f / 3, 200.0f / 3},
        statcase{"equal", {80, 80}, 2, 80, 0, 0},
        statcase{"markonaverage", {1, 2, 3}, 3, 2, 100.0f / 3, 100.0f / 3},
        statcase{"single", {42.5f}, 1, 42.5f, 0, 0},
        // a negative count gives zeros carrying a minus sign
        statcase{"negative", {1, 2, 3}, -3, -0.0f, -0.0f, -0.0f},
        statcase{"zero", {1, 2, 3}, 0, 0, 0, 0},
        // only the first n slots are read
        statcase{"prefix", {10, 20, 1e30f}, 2, 15, 50, 50},
        // the sum is rounded after each addition, in index order
        statcase{"order", {16777216, 1, 1}, 3, 16777216.0f / 3, 200.0f / 3, 100.0f / 3},
        statcase{"overflow", {3e38f, 3e38f}, 2, std::numeric_limits<float>::infinity(), 100, 0}));

}  // namespace
