// The number text checked against the exact references on many generated inputs.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "decimaltext.hpp"
#include "numtext/formatreal.hpp"
#include "numtext/scanint.hpp"
#include "numtext/scanreal.hpp"
#include "realtext.hpp"
#include "reference/reference.hpp"

namespace {

void expectreadsasreference(const std::string& text) {
  const numtext::parsedreal got = numtext::parsereal(text.data(), text.data() + text.size());
  const referencereal want = readrealreference(text);
  ASSERT_EQ(got.ok, want.ok) << text;
  ASSERT_EQ(static_cast<std::size_t>(got.stop - text.data()), want.consumed) << text;
  if (want.ok) {
    ASSERT_EQ(bitsof(got.value), bitsof(want.value)) << text;
  }
}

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

TEST(WriterProperty, EveryExponentWithBoundaryAndRandomMantissas) {
  std::mt19937 random(20261222);
  const std::vector<std::uint32_t> boundaries = {0,        1,        2,        3,        0x3fffff,
                                                 0x400000, 0x400001, 0x7ffffe, 0x7fffff, 0x555555};
  for (std::uint32_t biased = 0; biased < 255; ++biased) {
    std::vector<std::uint32_t> mantissas = boundaries;
    for (int i = 0; i < 40; ++i) mantissas.push_back(random() & 0x7fffff);
    for (std::uint32_t mantissa : mantissas) {
      for (std::uint32_t sign : {0u, 0x80000000u}) {
        const float value = frombits(sign | (biased << 23) | mantissa);
        ASSERT_EQ(realtext(value), writereference(value, numtext::decimals))
            << std::hex << bitsof(value);
      }
    }
  }
}

TEST(WriterProperty, AroundEveryPowerOfTenAndEverySeventhDecimalTie) {
  for (int k = -45; k <= 38; ++k) {
    const float near = static_cast<float>(std::pow(10.0, k));
    for (int step = -3; step <= 3; ++step) {
      const float value =
          frombits(static_cast<std::uint32_t>(static_cast<int>(bitsof(near)) + step));
      ASSERT_EQ(realtext(value), writereference(value, numtext::decimals))
          << std::hex << bitsof(value);
    }
  }
  // x.5e-6 is a float exactly when it is a multiple of 2^-k in range: 2^-7 = 0.0078125 is one,
  // and so are its odd multiples; each is a tie at the seventh decimal.
  for (std::uint32_t odd = 1; odd < 200000; odd += 2) {
    const float value = std::ldexp(static_cast<float>(odd), -7);
    ASSERT_EQ(realtext(value), writereference(value, numtext::decimals)) << value;
  }
}

// A text of 1 to `longest` characters, each drawn from `alphabet`.
std::string randomtext(std::mt19937& random, const std::string& alphabet, std::size_t longest) {
  std::string text(1 + random() % longest, ' ');
  for (char& c : text) c = alphabet[random() % alphabet.size()];
  return text;
}

TEST(IntReaderProperty, RandomTextsReadAsTheReference) {
  std::mt19937 random(7);
  for (int n = 0; n < 50000; ++n) {
    const std::string text = randomtext(random, "+-0123456789abcdefABCDEFxX. ", 14);
    const numtext::parsedint got = numtext::parseint(text.data(), text.data() + text.size());
    const referenceint want = readintreference(text);
    ASSERT_EQ(got.ok, want.ok) << text;
    ASSERT_EQ(static_cast<std::size_t>(got.stop - text.data()), want.consumed) << text;
    if (want.ok) {
      ASSERT_EQ(got.value, want.value) << text;
    }
  }
}

TEST(RealReaderProperty, RandomGrammarTexts) {
  std::mt19937 random(11);
  for (int n = 0; n < 50000; ++n)
    expectreadsasreference(randomtext(random, "+-.eE0123456789 x0000", 16));
}

TEST(RealReaderProperty, MarkLikeTexts) {
  std::mt19937 random(13);
  for (int n = 0; n < 20000; ++n) {
    std::string text = std::to_string(random() % 10000);
    if (random() % 2 != 0) text += "." + std::to_string(random() % 100000);
    if (random() % 4 == 0) text += "e" + std::to_string(static_cast<int>(random() % 40) - 20);
    expectreadsasreference(text);
  }
}

// The exact decimal halfway point between a positive float and the next one up.
std::string halfway(std::uint32_t bits) {
  const std::uint32_t biased = bits >> 23;
  const std::uint64_t m = biased != 0 ? (bits & 0x7fffff) | 0x800000 : bits & 0x7fffff;
  const int e = biased != 0 ? static_cast<int>(biased) - 150 : -149;
  const std::string text = exactdecimal(2 * m + 1, e - 1);
  return text.find('.') == std::string::npos ? text + "." : text;
}

// The text one unit lower in its last digit, as in 0.125 -> 0.124 or 3000. -> 2999.
std::string lowered(std::string text) {
  onelower(text.data(), text.data() + text.size());
  return text;
}

// For a float and its upper neighbour, the exact midpoint between them reads as the even one;
// nudged up by `zeros` zeros and a 1 after it, as the upper one; one lower in its last digit with
// `nines` nines after it, as the lower one. Each also reads as the reference reads it.
void expectmidpointsround(std::uint32_t bits, std::size_t zeros, std::size_t nines) {
  const std::string exact = halfway(bits);
  const float below = frombits(bits), above = frombits(bits + 1);
  const float even = (bits & 1) == 0 ? below : above;
  const std::string up = exact + std::string(zeros, '0') + "1";
  const std::string down = lowered(exact) + std::string(nines, '9');
  const auto value = [](const std::string& text) {
    return bitsof(numtext::parsereal(text.data(), text.data() + text.size()).value);
  };
  EXPECT_EQ(value(exact), bitsof(even)) << exact;
  EXPECT_EQ(value(up), bitsof(above)) << up;
  EXPECT_EQ(value(down), bitsof(below)) << down;
  for (const std::string& text : {exact, up, down}) expectreadsasreference(text);
}

// Picked and random floats, nudged off the midpoint far out.
TEST(RealReaderProperty, HalfwayPointsExactAndNudgedFarOut) {
  std::mt19937 random(17);
  std::vector<std::uint32_t> picks = {0, 1, 2, 0x7fffff, 0x800000, 0x800001, 0x7f7ffffe};
  for (int n = 0; n < 600; ++n) picks.push_back(static_cast<std::uint32_t>(random() % 0x7f7fffff));
  for (std::uint32_t bits : picks) {
    const std::size_t zeros = 1 + random() % 300;
    expectmidpointsround(bits, zeros, 1 + random() % 300);
  }
}

// Strided over the subnormals, densely, and over the whole normal range, nudged in the next
// digit.
TEST(RealReaderProperty, EveryStridedMidpointRoundsToTheEvenNeighbour) {
  for (std::uint32_t bits = 0; bits < 0x800000; bits += 0x800000 / 4096 + 1) {
    expectmidpointsround(bits, 0, 1);
  }
  for (std::uint32_t bits = 0x800000; bits < 0x7f7fffff; bits += 0x7f000000 / 8192 + 7) {
    expectmidpointsround(bits, 0, 1);
  }
}

TEST(RealReaderProperty, ZeroRunsFarExponentsAndTheSubnormalEdge) {
  std::mt19937 random(19);
  for (int n = 0; n < 3000; ++n) {
    const std::string digits = std::to_string(1 + random() % 999999);
    const std::string zeros(random() % 400, '0');
    const int exponent = static_cast<int>(random() % 1000) - 500;
    expectreadsasreference("0." + zeros + digits + "e" + std::to_string(exponent));
    expectreadsasreference(digits + zeros + "e" + std::to_string(exponent));
    expectreadsasreference(zeros + digits + "." + zeros + "e-" + std::to_string(random() % 60));
    expectreadsasreference(digits + "e-" + std::to_string(40 + random() % 15));
  }
  for (const char* text : {"1e99999999999999999999", "1e-99999999999999999999", "1e+4000",
                           "123e-4000", "0e4000", "-5e-324", "1.1754942e-38", "1.1754943e-38"}) {
    expectreadsasreference(text);
  }
}

}  // namespace
