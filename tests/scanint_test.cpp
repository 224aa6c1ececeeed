#include "numtext/scanint.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "chunked.hpp"

namespace {

struct intcase {
  std::string text;
  bool ok;
  std::int16_t value;  // when ok
  std::size_t consumed;
};

std::ostream& operator<<(std::ostream& out, const intcase& c) {
  return out << '"' << c.text.substr(0, 40) << (c.text.size() > 40 ? "...\"" : "\"");
}

class IntText : public testing::TestWithParam<intcase> {};

TEST_P(IntText, ReadsValueAndStopsAtTheFirstCharacterThatCannotContinue) {
  const intcase& c = GetParam();
  const std::string text = c.text;
  const numtext::parsedint got = numtext::parseint(text.data(), text.data() + text.size());
  EXPECT_EQ(got.ok, c.ok);
  if (c.ok) {
    EXPECT_EQ(got.value, c.value);
  }
  EXPECT_EQ(static_cast<std::size_t>(got.stop - text.data()), c.consumed);
}

TEST_P(IntText, GivesTheSameResultWhenFedOneCharacterAtATime) {
  const intcase& c = GetParam();
  std::int16_t value = 12345;
  std::size_t consumed = 0;
  const bool ok = feedonebyone<numtext::intscanner>(c.text, value, consumed);
  EXPECT_EQ(ok, c.ok);
  if (c.ok) {
    EXPECT_EQ(value, c.value);
  }
  EXPECT_EQ(consumed, c.consumed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntText,
    testing::Values(
        // decimal, signs, and what stays unread
        intcase{"12abc", true, 12, 2}, intcase{"+12abc", true, 12, 3}, intcase{"-7 ", true, -7, 2},
        intcase{"3.5", true, 3, 1}, intcase{"100", true, 100, 3},
        // octal and hexadecimal
        intcase{"010", true, 8, 3}, intcase{"0777", true, 511, 4}, intcase{"0x1F", true, 31, 4},
        intcase{"0X1a", true, 26, 4}, intcase{"0x0A", true, 10, 4}, intcase{"-0x10", true, -16, 5},
        intcase{"0", true, 0, 1}, intcase{"-0", true, 0, 2},
        // a 0 before a character that is no octal digit or x is the whole number
        intcase{"08", true, 0, 1}, intcase{"0.5", true, 0, 1}, intcase{"0789", true, 7, 2},
        // low 16 bits of a value accumulated modulo 2^32
        intcase{"65537", true, 1, 5}, intcase{"40000", true, -25536, 5},
        intcase{"32768", true, -32768, 5}, intcase{"-32768", true, -32768, 6},
        intcase{"-65535", true, 1, 6}, intcase{"99999999999999999999", true, -1, 20},
        intcase{"0xFFFFFFFF0005", true, 5, 14},
        // the bytes next to the letters and digits end a hexadecimal number
        intcase{"0x1F:", true, 31, 4}, intcase{"0x1@", true, 1, 3}, intcase{"0xa[", true, 10, 3},
        intcase{"0xF`", true, 15, 3}, intcase{"0xfg", true, 15, 3}, intcase{"0x9/", true, 9, 3},
        intcase{"0x:", false, 0, 2}, intcase{"0xG", false, 0, 2},
        // long runs of leading zeros, passed over a word at a time, then the digits after them
        intcase{std::string(1000, '0') + "17", true, 15, 1002},
        intcase{std::string(1000, '0') + "8", true, 0, 1000},
        intcase{"0x" + std::string(1000, '0') + "1F", true, 31, 1004},
        intcase{"-0x" + std::string(1000, '0') + "10", true, -16, 1005},
        intcase{"0x" + std::string(1000, '0') + "FFFFFFFF0005", true, 5, 1014},
        // failures keep what they consumed
        intcase{"x", false, 0, 0}, intcase{"-x", false, 0, 1}, intcase{"+", false, 0, 1},
        intcase{"+-1", false, 0, 1}, intcase{"0x ", false, 0, 2}, intcase{"0x", false, 0, 2},
        intcase{"0xg", false, 0, 2}, intcase{".5", false, 0, 0}, intcase{" 1", false, 0, 0}));

}  // namespace
