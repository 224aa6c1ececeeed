// The number text against the exact references on random inputs, drawn by RapidCheck from a
// fresh seed each run: a failing text or bit pattern shrinks to the smallest that still fails,
// and the RC_PARAMS that replays it is printed as the test program ends (tests/propertycheck.hpp).
// The inputs laid out in advance are in tests/numbersweep_test.cpp.
#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <cstdint>
#include <string>
#include <vector>

#include "propertycheck.hpp"
#include "referencechecks.hpp"

namespace {

// A text of 1 to `longest` characters drawn from `alphabet`.
rc::Gen<std::string> textsof(const std::string& alphabet, int longest) {
  return rc::gen::mapcat(anyin(1, longest + 1), [alphabet](int length) {
    return rc::gen::container<std::string>(static_cast<std::size_t>(length),
                                           rc::gen::elementOf(alphabet));
  });
}

// One value drawn from `picks` (the boundaries of a field), or any in [low, high).
rc::Gen<std::uint32_t> pickedorany(const std::vector<std::uint32_t>& picks, std::uint32_t low,
                                   std::uint32_t high) {
  return rc::gen::oneOf(rc::gen::elementOf(picks), anyin(low, high));
}

// Each case a mantissa, a boundary one or any, written at every exponent with both signs.
TEST(WriterProperty, EveryExponentWithBoundaryAndRandomMantissas) {
  const std::vector<std::uint32_t> boundaries = {0,        1,        2,        3,        0x3fffff,
                                                 0x400000, 0x400001, 0x7ffffe, 0x7fffff, 0x555555};
  checkproperty(50, 100, [&] {
    const std::uint32_t mantissa = *pickedorany(boundaries, 0, 0x800000);
    for (std::uint32_t biased = 0; biased < 255; ++biased) {
      for (std::uint32_t sign : {0u, 0x80000000u}) {
        RC_ASSERT(writedifference(frombits(sign | (biased << 23) | mantissa)) == "");
      }
    }
  });
}

TEST(IntReaderProperty, RandomTextsReadAsTheReference) {
  checkproperty(50000, 100, [] {
    RC_ASSERT(intreaddifference(*textsof("+-0123456789abcdefABCDEFxX. ", 14)) == "");
  });
}

TEST(RealReaderProperty, RandomGrammarTexts) {
  checkproperty(50000, 100,
                [] { RC_ASSERT(realreaddifference(*textsof("+-.eE0123456789 x0000", 16)) == ""); });
}

TEST(RealReaderProperty, MarkLikeTexts) {
  checkproperty(20000, 100, [] {
    std::string text = std::to_string(*anyin(0, 10000));
    if (*rc::gen::arbitrary<bool>()) text += "." + std::to_string(*anyin(0, 100000));
    if (*rc::gen::arbitrary<bool>()) text += "e" + std::to_string(*anyin(-20, 20));
    RC_ASSERT(realreaddifference(text) == "");
  });
}

// Picked and random floats, their exact midpoints, and nudged off them far out.
TEST(RealReaderProperty, HalfwayPointsExactAndNudgedFarOut) {
  const std::vector<std::uint32_t> picks = {0, 1, 2, 0x7fffff, 0x800000, 0x800001, 0x7f7ffffe};
  checkproperty(600, 100, [&] {
    const std::uint32_t bits = *pickedorany(picks, 0, 0x7f7fffff);
    const auto zeros = static_cast<std::size_t>(*anyin(1, 301));
    const auto nines = static_cast<std::size_t>(*anyin(1, 301));
    RC_ASSERT(midpointdifference(bits, zeros, nines) == "");
  });
}

// Long runs of zeros, exponents far out either way, and the edge of the subnormals.
TEST(RealReaderProperty, ZeroRunsFarExponentsAndTheSubnormalEdge) {
  checkproperty(3000, 100, [] {
    const std::string digits = std::to_string(*anyin(1, 1000000));
    const std::string zeros(static_cast<std::size_t>(*anyin(0, 400)), '0');
    const std::string exponent = std::to_string(*anyin(-500, 500));
    RC_ASSERT(realreaddifference("0." + zeros + digits + "e" + exponent) == "");
    RC_ASSERT(realreaddifference(digits + zeros + "e" + exponent) == "");
    RC_ASSERT(realreaddifference(zeros + digits + "." + zeros + "e-" +
                                 std::to_string(*anyin(0, 60))) == "");
    RC_ASSERT(realreaddifference(digits + "e-" + std::to_string(*anyin(40, 55))) == "");
  });
}

}  // namespace
