#include "numtext/scanreal.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "chunked.hpp"
#include "decimaltext.hpp"
#include "numtext/istream.hpp"
#include "realtext.hpp"
#include "textsource.hpp"

namespace {

constexpr float largest = std::numeric_limits<float>::max();
constexpr float smallest = std::numeric_limits<float>::denorm_min();

// 2^-150, halfway between 0 and the smallest subnormal, written out in full.
const std::string halfsmallest =
    "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319"
    "094181060791015625e-46";
// 3 x 2^-150, halfway between the two smallest subnormals.
const std::string threehalvessmallest =
    "2.10194769648722560638559437493487419692039291281477365763560242583468662402879090222995"
    "7282543182373046875e-45";
// 1 + 2^-24, halfway between 1 and the next float.
const std::string halfaboveone = "1.000000059604644775390625";

struct realcase {
  std::string text;
  bool ok;
  float value;  // when ok; compared bit for bit, so the sign of a zero counts
  std::size_t consumed;
};

std::ostream& operator<<(std::ostream& out, const realcase& c) {
  return out << '"' << c.text.substr(0, 60) << (c.text.size() > 60 ? "...\"" : "\"");
}

class RealText : public testing::TestWithParam<realcase> {};

TEST_P(RealText, ReadsTheNearestFloatAndStopsWhereTheNumberEnds) {
  const realcase& c = GetParam();
  const numtext::parsedreal got = numtext::parsereal(c.text.data(), c.text.data() + c.text.size());
  EXPECT_EQ(got.ok, c.ok);
  if (c.ok) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got.value), std::bit_cast<std::uint32_t>(c.value))
        << got.value << " != " << c.value;
  }
  EXPECT_EQ(static_cast<std::size_t>(got.stop - c.text.data()), c.consumed);
}

TEST_P(RealText, GivesTheSameResultWhenFedOneCharacterAtATime) {
  const realcase& c = GetParam();
  float value = 12345.0f;
  std::size_t consumed = 0;
  const bool ok = feedonebyone<numtext::realscanner>(c.text, value, consumed);
  EXPECT_EQ(ok, c.ok);
  if (c.ok) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(value), std::bit_cast<std::uint32_t>(c.value));
  }
  EXPECT_EQ(consumed, c.consumed);
}

TEST_P(RealText, GivesTheSameResultThroughAStream) {
  const realcase& c = GetParam();
  // A line break after the number, as typed, so that the stream's short way may take it.
  const std::string line = c.text + "\n";
  textsource source{line};
  numtext::istream in{source.bytes(), nullptr};
  float value = 12345.0f;
  in >> value;
  EXPECT_EQ(!in.fail(), c.ok);
  if (c.ok) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(value), std::bit_cast<std::uint32_t>(c.value));
  }
}

// Every prefix of the text, read as a range that ends there, reads as that prefix alone does:
// inside the whole text, so that a read past the range would meet the text's own digits, and in
// an allocation of exactly its size, so that the sanitizer build sees any read past the end.
TEST_P(RealText, ReadsNothingPastItsRange) {
  const std::string& text = GetParam().text;
  for (std::size_t size = 0; size <= text.size(); ++size) {
    const std::string alone = text.substr(0, size);
    const numtext::parsedreal expected = numtext::parsereal(alone.data(), alone.data() + size);
    const auto exactsize = std::make_unique<char[]>(size);
    std::memcpy(exactsize.get(), text.data(), size);
    for (const char* first : {text.data(), static_cast<const char*>(exactsize.get())}) {
      const numtext::parsedreal got = numtext::parsereal(first, first + size);
      ASSERT_EQ(got.ok, expected.ok) << "first " << size << " characters";
      ASSERT_EQ(got.stop - first, expected.stop - alone.data())
          << "first " << size << " characters";
      if (expected.ok) {
        ASSERT_EQ(std::bit_cast<std::uint32_t>(got.value),
                  std::bit_cast<std::uint32_t>(expected.value))
            << "first " << size << " characters";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, RealText,
    testing::Values(realcase{"70", true, 70.0f, 2}, realcase{"85.5", true, 85.5f, 4},
                    realcase{"+9.25x", true, 9.25f, 5}, realcase{".5", true, 0.5f, 2},
                    realcase{"5.", true, 5.0f, 2}, realcase{"1e3", true, 1000.0f, 3},
                    realcase{"1E-2", true, 0.01f, 4}, realcase{"2.5e+1", true, 25.0f, 6},
                    realcase{"-2.5", true, -2.5f, 4}, realcase{"-0", true, -0.0f, 2},
                    realcase{"0.000", true, 0.0f, 5}, realcase{"85,5", true, 85.0f, 2},
                    realcase{"1.2.3", true, 1.2f, 3}, realcase{"0x1p3", true, 0.0f, 1},
                    realcase{"1e3e4", true, 1000.0f, 3}, realcase{"007.50", true, 7.5f, 6}));

INSTANTIATE_TEST_SUITE_P(Failures, RealText,
                         testing::Values(realcase{"-x", false, 0, 1}, realcase{"+.y", false, 0, 2},
                                         realcase{".", false, 0, 1}, realcase{"-", false, 0, 1},
                                         realcase{"1e ", false, 0, 2}, realcase{"1e", false, 0, 2},
                                         realcase{"1e+", false, 0, 3},
                                         realcase{"1E-x", false, 0, 3},
                                         realcase{".e5", false, 0, 1}, realcase{"inf", false, 0, 0},
                                         realcase{"nan", false, 0, 0},
                                         realcase{",5", false, 0, 0}));

INSTANTIATE_TEST_SUITE_P(
    Rounding, RealText,
    testing::Values(
        // ties to even, and a nudge off the tie however far out it comes
        realcase{"16777217", true, 16777216.0f, 8}, realcase{"16777219", true, 16777220.0f, 8},
        realcase{"16777217.000000001", true, 16777218.0f, 18},
        realcase{halfaboveone, true, 1.0f, halfaboveone.size()},
        realcase{halfaboveone + std::string(300, '0') + "1", true, std::nextafter(1.0f, 2.0f),
                 halfaboveone.size() + 301},
        realcase{"0.1", true, 0.1f, 3}, realcase{"81.833336", true, 245.5f / 3.0f, 9},
        // overflow keeps the largest finite value and its sign
        realcase{"3.4028235e38", true, largest, 12}, realcase{"3.5e38", true, largest, 6},
        realcase{"1e99", true, largest, 4}, realcase{"-1e99", true, -largest, 5},
        realcase{"1e99999999999999999999999", true, largest, 25},
        // gradual underflow to the nearest subnormal or a signed zero
        realcase{"1e-40", true, 1e-40f, 5}, realcase{"1.4e-45", true, smallest, 7},
        realcase{halfsmallest, true, 0.0f, halfsmallest.size()},
        realcase{halfsmallest.substr(0, halfsmallest.size() - 4) + std::string(200, '0') + "1e-46",
                 true, smallest, halfsmallest.size() + 201},
        realcase{threehalvessmallest, true, 2 * smallest, threehalvessmallest.size()},
        realcase{"-1e-46", true, -0.0f, 6}, realcase{"1e-99999999999999999999999", true, 0.0f, 26},
        realcase{"0e99999999", true, 0.0f, 10},
        // long texts: digits beyond those kept still count for position and rounding
        realcase{std::string("1").append(400, '0') + "e-400", true, 1.0f, 406},
        realcase{std::string("0.").append(400, '0') + "85e402", true, 85.0f, 408},
        realcase{std::string(500, '0') + "85.5", true, 85.5f, 504},
        realcase{std::string("9").append(38, '9'), true, largest, 39},
        // twenty digits that end the text, more than a 64-bit integer holds
        realcase{"20000000502222222222", true, 2e19f, 20},
        realcase{"2000000050222222222.2", true, 2.0000001e18f, 21},
        realcase{"9999999999999999999", true, 1e19f, 19}));

// Subnormal marks, settled near halfway points: 0x5d073.5 x 2^-149 (the midpoint above
// 0x5d073), halfway below and above the smallest subnormal, and the largest subnormal with its
// neighbours and the midpoint between it and the smallest normal; each exactly, and just below
// or above.
const std::string midpoint5d073 =
    ".000000000000000000000000000000000000000533955671390953433564526153470331157369490491249424"
    "137475514448632359608415409724102573818527162075042724609375";
// The same value as `scientific` ("d.ddde-N", below 1), written in fixed point: "0.000ddd".
std::string fixedpoint(const std::string& scientific) {
  const std::size_t mark = scientific.find("e-");
  const std::string digits = scientific.substr(0, 1) + scientific.substr(2, mark - 2);
  const auto zeros = static_cast<std::size_t>(std::stoi(scientific.substr(mark + 2)) - 1);
  return "0." + std::string(zeros, '0') + digits;
}
const std::string largestsubnormal =
    "0.00000000000000000000000000000000000001175494210692441075487029444849287348827052428745893"
    "333857174530571588870475618904265502351336181163787841796875";
const std::string belowlargestsubnormal =
    "0.00000000000000000000000000000000000001175494070562594643005322352476329019835439300719699"
    "14620559735486476048149651063567944220267236232757568359375";
const std::string smallestnormal =
    "0.00000000000000000000000000000000000001175494350822287507968736537222245677818665556772087"
    "5215087517062784172594547271728515625";
const std::string abovelargestsubnormal =
    "0.00000000000000000000000000000000000001175494280757364291727882991035766513322858992758990"
    "4276829631184250030649651730385585324256680905818939208984375";

// The same text one lower in its last digit: just below an exact value that ends in 5.
std::string justbelow(std::string text) {
  onelower(text.data(), text.data() + text.size());
  return text;
}

realcase exactly(const std::string& text, std::uint32_t bits) {
  return {text, true, frombits(bits), text.size()};
}

INSTANTIATE_TEST_SUITE_P(
    Subnormals, RealText,
    testing::Values(exactly(midpoint5d073, 0x5d074), exactly(justbelow(midpoint5d073), 0x5d073),
                    exactly(midpoint5d073 + "1", 0x5d074), exactly(fixedpoint(halfsmallest), 0),
                    exactly(fixedpoint(halfsmallest) + "1", 1),
                    exactly(justbelow(fixedpoint(halfsmallest)), 0),
                    exactly(fixedpoint(threehalvessmallest), 2),
                    exactly(justbelow(fixedpoint(threehalvessmallest)), 1),
                    exactly(largestsubnormal, 0x7fffff), exactly(belowlargestsubnormal, 0x7ffffe),
                    exactly(smallestnormal, 0x800000), exactly(abovelargestsubnormal, 0x800000),
                    exactly(justbelow(abovelargestsubnormal), 0x7fffff), exactly("1e-40", 0x116c2),
                    exactly("-1e-40", 0x800116c2), exactly("1e-45", 1), exactly("7e-46", 0)));

}  // namespace
