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

TEST(KeyPress, MoreBytesAfterAWholeKeyKeepItWhole) {
  for (const char* key : {"q", "\x1b[A", "\xc3\xa9", "\x1bOP"}) {
    EXPECT_TRUE(whole(std::string(key) + "echo LEAKED\n")) << testing::PrintToString(key);
  }
}

}  // namespace
