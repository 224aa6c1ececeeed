// The runs that the readers pass over a word at a time end exactly where a byte-by-byte scan
// ends them, whatever the run's length and whatever byte ends it.
#include "numtext/textruns.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using skipper = const char* (*)(const char*, const char*);

struct run {
  const char* name;
  skipper skip;
  std::string members;  // bytes that continue the run
};

std::ostream& operator<<(std::ostream& out, const run& r) {
  return out << r.name;
}

class TextRun : public testing::TestWithParam<run> {};

std::string repeat(const std::string& filler, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += filler[i % filler.size()];
  return text;
}

// Every byte value ends or continues the run at every offset of two words and more. The run is
// built from all of the run's members and from each member alone (a word of line feeds only,
// say, takes another path through the word test than a mixed one). What follows the first byte
// outside it matters as much: more members, of each kind, so that the byte is the only one of
// its word outside the run; or that byte again, so that a whole word lies outside the run.
TEST_P(TextRun, EndsAtTheFirstByteOutsideIt) {
  const run& r = GetParam();
  std::vector<std::string> fillers{r.members};
  for (char member : r.members) fillers.emplace_back(1, member);
  constexpr std::size_t taillength = 3 * 8;  // reaches into every word a two-word step loads
  for (const std::string& filler : fillers) {
    for (std::size_t length = 0; length <= 40; ++length) {
      const std::string text = repeat(filler, length);
      for (int value = 0; value < 256; ++value) {
        const char end = static_cast<char>(value);
        const bool member = r.members.find(end) != std::string::npos;
        std::vector<std::string> tails{std::string(taillength, end)};
        for (const std::string& tail : fillers) tails.push_back(end + repeat(tail, taillength));
        for (const std::string& tail : tails) {
          const std::string whole = text + tail;
          const char* stop = r.skip(whole.data(), whole.data() + whole.size());
          const std::size_t expected = member ? whole.size() : length;
          ASSERT_EQ(static_cast<std::size_t>(stop - whole.data()), expected)
              << "after " << length << " bytes of \"" << filler << "\", byte " << value
              << ", then \"" << tail.substr(1, 8) << "...\"";
        }
      }
      // The range's end ends the run too.
      EXPECT_EQ(r.skip(text.data(), text.data() + text.size()), text.data() + text.size());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, TextRun,
                         testing::Values(run{"whitespace", numtext::skipwhitespace, " \t\n\v\f\r"},
                                         run{"digits", numtext::skipdigits, "0123456789"},
                                         run{"zeros", numtext::skipzeros, "0"}),
                         [](const testing::TestParamInfo<run>& row) {
                           return std::string(row.param.name);
                         });

TEST(TextCharacters, DigitsWhiteSpaceAndSigns) {
  for (int value = 0; value < 256; ++value) {
    const char c = static_cast<char>(value);
    EXPECT_EQ(numtext::isdecimaldigit(c), value >= '0' && value <= '9') << value;
    EXPECT_EQ(numtext::iswhitespace(c), value == ' ' || (value >= 9 && value <= 13)) << value;
  }
  const char* text = "-+x";
  const char* p = text;
  EXPECT_TRUE(numtext::takesign(p));
  EXPECT_FALSE(numtext::takesign(p));
  EXPECT_FALSE(numtext::takesign(p));
  EXPECT_EQ(p, text + 2);
}

}  // namespace
