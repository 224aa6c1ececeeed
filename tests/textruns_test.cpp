// The runs that the readers pass over a word at a time end exactly where a byte-by-byte scan
// ends them, whatever the run's length and whatever byte ends it.
#include "numtext/textruns.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <string>
#include <vector>

#include "rowname.hpp"

namespace {

using rows::operator<<;

using skipper = const char* (*)(const char*, const char*);

struct run {
  const char* name;
  skipper skip;
  std::string members;  // bytes that continue the run
};

class TextRun : public testing::TestWithParam<run> {};

std::string repeat(const std::string& filler, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += filler[i % filler.size()];
  return text;
}

// Every byte value ends or continues the run at every position of runs up to twice the widest
// step and two words more, so that it falls in every word of every step, whatever the run's
// start alignment. The run is built from all of the run's members and from each member alone
// (a word of line feeds only, say, takes another path through the word test than a mixed one).
// What follows the first byte outside it matters as much: that byte again, so that a whole word
// lies outside the run; or more members, of each kind, so that the byte is the only one of its
// word outside the run. The text goes on for a widest step after that byte, so that a step
// that loads a word past it has one to load. Before the start lie two widest steps of bytes
// outside the run, or of its members, as where a reader skips from inside a longer run, so that
// a step that loaded a word behind its start would be seen.
TEST_P(TextRun, EndsAtTheFirstByteOutsideIt) {
  const run& r = GetParam();
  std::vector<std::string> fillers{r.members};
  for (char member : r.members) fillers.emplace_back(1, member);
  constexpr std::size_t longest = 2 * numtext::skipstepbytes + 2 * numtext::skipwordbytes;
  constexpr std::size_t taillength = numtext::skipstepbytes;
  constexpr std::size_t leadlength = 2 * numtext::skipstepbytes;
  for (std::size_t alignment = 0; alignment < numtext::skipwordbytes; ++alignment) {
    std::string storage(leadlength + alignment + longest + 1 + taillength, '\0');
    char* const start = storage.data() + leadlength + alignment;
    for (const bool insiderun : {false, true}) {
      for (const std::string& filler : fillers) {
        const std::string lead = insiderun ? repeat(filler, leadlength + alignment)
                                           : std::string(leadlength + alignment, '\0');
        std::copy(lead.begin(), lead.end(), storage.data());
        for (std::size_t length = 0; length <= longest; ++length) {
          const std::string text = repeat(filler, length);
          std::copy(text.begin(), text.end(), start);
          // The range's end ends the run too.
          ASSERT_EQ(r.skip(start, start + length), start + length)
              << length << " bytes of \"" << filler << "\" from alignment " << alignment;
          // Tail 0 repeats the end byte; tail k repeats filler k - 1.
          for (std::size_t tail = 0; tail <= fillers.size(); ++tail) {
            const std::string after = tail == 0 ? "" : repeat(fillers[tail - 1], taillength);
            std::copy(after.begin(), after.end(), start + length + 1);
            for (int value = 0; value < 256; ++value) {
              const char end = static_cast<char>(value);
              start[length] = end;
              if (tail == 0) std::fill_n(start + length + 1, taillength, end);
              const char* stop = r.skip(start, start + length + 1 + taillength);
              const bool member = r.members.find(end) != std::string::npos;
              const std::size_t expected = member ? length + 1 + taillength : length;
              ASSERT_EQ(static_cast<std::size_t>(stop - start), expected)
                  << "after " << length << " bytes of \"" << filler << "\" from alignment "
                  << alignment << (insiderun ? " inside a run" : "") << ", byte " << value
                  << ", then " << (tail == 0 ? "that byte again" : "\"" + fillers[tail - 1] + "\"");
            }
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, TextRun,
                         testing::Values(run{"whitespace", numtext::skipwhitespace, " \t\n\v\f\r"},
                                         run{"digits", numtext::skipdigits, "0123456789"},
                                         run{"zeros", numtext::skipzeros, "0"}),
                         byname());

// Every byte against the C library's classes in the "C" locale, an independent statement of
// what a digit and white space are.
TEST(TextCharacters, DigitsWhiteSpaceAndSigns) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  for (int value = 0; value < 256; ++value) {
    const char c = static_cast<char>(value);
    EXPECT_EQ(numtext::isdecimaldigit(c), std::isdigit(value) != 0) << value;
    EXPECT_EQ(numtext::iswhitespace(c), std::isspace(value) != 0) << value;
  }
  const char* text = "-+x";
  const char* p = text;
  EXPECT_TRUE(numtext::takesign(p));
  EXPECT_FALSE(numtext::takesign(p));
  EXPECT_FALSE(numtext::takesign(p));
  EXPECT_EQ(p, text + 2);
}

}  // namespace
