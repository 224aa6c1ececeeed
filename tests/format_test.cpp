#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "numtext/formatint.hpp"
#include "numtext/formatreal.hpp"
#include "realtext.hpp"

namespace {

std::string inttext(std::int16_t value) {
  char text[numtext::inttextcapacity];
  return {text, numtext::formatint(value, text)};
}

struct realwriting {
  float value;
  const char* text;
};

// GoogleTest prints a failing row through this. The bit pattern tells neighbouring floats apart:
// 0.0078125 and the next float up would both print as 0.0078125 at a stream's default precision.
std::ostream& operator<<(std::ostream& out, const realwriting& c) {
  return out << std::bit_cast<std::uint32_t>(c.value) << " -> " << c.text;
}

class RealWriting : public testing::TestWithParam<realwriting> {};

TEST_P(RealWriting, WritesSixDecimalsOfTheExactValue) {
  EXPECT_EQ(realtext(GetParam().value), GetParam().text);
}

constexpr float largest = std::numeric_limits<float>::max();
constexpr float infinity = std::numeric_limits<float>::infinity();

// Zeros and magnitudes from 1e-4 to below 1e7 are fixed, judged by the float's exact value. The
// expected digits are the float's too, not the quotient's: 200/3 is stored as about 66.666664.
INSTANTIATE_TEST_SUITE_P(
    Fixed, RealWriting,
    testing::Values(realwriting{80.0f, "80"}, realwriting{72.5f, "72.5"},
                    realwriting{0.05f, "0.05"}, realwriting{-2.5f, "-2.5"}, realwriting{-0.0f, "0"},
                    realwriting{0.0f, "0"}, realwriting{245.5f / 3.0f, "81.833336"},
                    realwriting{100.0f / 3.0f, "33.333332"},
                    realwriting{200.0f / 3.0f, "66.666664"}, realwriting{0.00012345f, "0.000123"},
                    realwriting{std::nextafter(0.0001f, 1.0f), "0.0001"},
                    realwriting{0.9999996f, "1"},
                    // an exact tie at the seventh decimal goes up
                    realwriting{0.0078125f, "0.007813"}, realwriting{-0.0078125f, "-0.007813"},
                    // and its neighbours, just off the tie, do not
                    realwriting{std::nextafter(0.0078125f, 0.0f), "0.007812"},
                    realwriting{std::nextafter(0.0078125f, 1.0f), "0.007813"},
                    realwriting{9999999.0f, "9999999"}, realwriting{8388607.5f, "8388607.5"},
                    // the exponent is taken before rounding, so this stays fixed
                    realwriting{std::nextafter(1e7f, 0.0f), "9999999"}));

// The float 0.0001f lies just below 1e-4, at about 9.99999975e-05, so it is scientific. Its
// mantissa rounds up to 10, which must carry into the exponent to give 1e-04.
INSTANTIATE_TEST_SUITE_P(
    Scientific, RealWriting,
    testing::Values(realwriting{0.0001f, "1e-04"}, realwriting{1.5e-7f, "1.5e-07"},
                    realwriting{10000000.0f, "1e+07"}, realwriting{largest, "3.402823e+38"},
                    realwriting{-largest, "-3.402823e+38"}, realwriting{1e-5f, "1e-05"},
                    realwriting{123456789.0f, "1.234568e+08"},
                    realwriting{16777216.0f, "1.677722e+07"},
                    realwriting{std::numeric_limits<float>::denorm_min(), "1.401298e-45"},
                    realwriting{std::numeric_limits<float>::min(), "1.175494e-38"},
                    // subnormals, from their exact values; the mantissa's trailing zero dropped
                    realwriting{1e-40f, "9.999946e-41"}, realwriting{5.33955e-40f, "5.33955e-40"},
                    realwriting{1e-10f, "1e-10"}, realwriting{1e38f, "1e+38"},
                    realwriting{5e-7f, "5e-07"},
                    // a tie at the mantissa's seventh decimal goes up
                    realwriting{10000005.0f, "1.000001e+07"},
                    // the largest float below 1e21 has a mantissa of 9.99999949...
                    realwriting{std::nextafter(1e21f, 0.0f), "9.999999e+20"}));

// Comparing texts lets NaN have a row, since a NaN never equals itself as a value.
INSTANTIATE_TEST_SUITE_P(
    NonFinite, RealWriting,
    testing::Values(realwriting{infinity, "inf"}, realwriting{-infinity, "-inf"},
                    realwriting{std::numeric_limits<float>::quiet_NaN(), "nan"}));

TEST(IntWriting, WritesPlainDecimal) {
  EXPECT_EQ(inttext(0), "0");
  EXPECT_EQ(inttext(100), "100");
  EXPECT_EQ(inttext(-3), "-3");
  EXPECT_EQ(inttext(32767), "32767");
  // The lowest value has no positive counterpart in 16 bits, so negating it in that type would not
  // give its digits.
  EXPECT_EQ(inttext(-32768), "-32768");
}

// Every value, so that both short paths and their edges (9, 10, 99, 100, the negatives) count.
TEST(IntWriting, MatchesTheLibrarysTextForEveryValue) {
  // The counter is wider than the type under test, because a 16-bit one could never pass 32767 to
  // end the loop.
  for (int value = -32768; value <= 32767; ++value) {
    ASSERT_EQ(inttext(static_cast<std::int16_t>(value)), std::to_string(value)) << value;
  }
}

}  // namespace
