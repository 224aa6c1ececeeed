// Where the bytes of one key press end, on strings.
#include "platform/keypress.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

bool whole(const std::string& bytes) {
  return platform::iswholekey(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

TEST(KeyPress, TellsAWholeKeyFromTheStartOfOne) {
  struct row {
    const char* bytes;
    bool whole;
  };
  const row rows[] = {
      {"", false},
      {"q", true},
      {"\r", true},
      {"\x1b", false},  // Escape, or the start of a sequence
      {"\x1b[", false},
      {"\x1b[A", true},
      {"\x1b[15", false},
      {"\x1b[15;2", false},
      {"\x1b[15;2~", true},
      {"\x1b[[", false},  // the Linux console's F1 to F5
      {"\x1b[[A", true},
      {"\x1bO", false},
      {"\x1bOP", true},
      {"\x1bx", true},  // Alt and a letter
      {"\x1b\xc3", false},
      {"\x1b\xc3\xa9", true},
      {"\xc3", false},
      {"\xc3\xa9", true},
      {"\xe2\x82", false},
      {"\xe2\x82\xac", true},
      {"\xf0\x9f\x99", false},
      {"\xf0\x9f\x99\x82", true},
      {"\xe2q", true},  // a broken character ends where it breaks
      {"\x80", true},
      {"\x1b[\x01", true},
  };
  for (const row& r : rows) EXPECT_EQ(whole(r.bytes), r.whole) << testing::PrintToString(r.bytes);
}

// Every byte alone: a whole key, but for Escape and the lead bytes of UTF-8 characters of two
// to four bytes (0xC2 to 0xF4), whose rest is still to come.
TEST(KeyPress, EveryByteAloneIsAWholeKeyButEscapeAndTheLeadBytes) {
  for (int value = 0; value < 256; ++value) {
    const bool lead = value >= 0xc2 && value <= 0xf4;
    EXPECT_EQ(whole(std::string(1, static_cast<char>(value))), !lead && value != 0x1b) << value;
  }
}

// Every byte after "ESC [": parameter and intermediate bytes (0x20 to 0x3F) leave the sequence
// open, a final byte (0x40 to 0x7E, from '@' to '~') or any other byte ends it; '[' opens the
// Linux console's function keys. Behind a parameter byte, the same holds.
TEST(KeyPress, EveryByteAfterTheControlSequenceIntroducerOpensOrEndsIt) {
  for (int value = 0; value < 256; ++value) {
    const char c = static_cast<char>(value);
    const bool open = (value >= 0x20 && value <= 0x3f) || value == '[';
    EXPECT_EQ(whole(std::string("\x1b[") + c), !open) << value;
    EXPECT_EQ(whole(std::string("\x1b[1") + c), !(value >= 0x20 && value <= 0x3f)) << value;
  }
}

// A character of each length, from the first and the last lead byte of its range, is whole only
// with all its continuation bytes.
TEST(KeyPress, ACharacterIsWholeWithItsLastContinuationByte) {
  const struct {
    const char* lead;
    std::size_t length;
  } ranges[] = {{"\xc2", 2}, {"\xdf", 2}, {"\xe0", 3}, {"\xef", 3}, {"\xf0", 4}, {"\xf4", 4}};
  for (const auto& range : ranges) {
    std::string bytes = range.lead;
    for (std::size_t size = 1; size < range.length; ++size) {
      EXPECT_FALSE(whole(bytes)) << testing::PrintToString(bytes);
      bytes += '\x90';
    }
    EXPECT_TRUE(whole(bytes)) << testing::PrintToString(bytes);
  }
}

TEST(KeyPress, MoreBytesAfterAWholeKeyKeepItWhole) {
  for (const char* key : {"q", "\x1b[A", "\xc3\xa9", "\x1bOP"}) {
    EXPECT_TRUE(whole(std::string(key) + "echo LEAKED\n")) << testing::PrintToString(key);
  }
}

}  // namespace
