// Files on standard input shared with the next program: each is left just after the last byte
// the program consumed; the character that ended the last number is not consumed. A Ctrl-Z in a
// file is a byte like any other, on every system: only at a console does it end the input.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "rowname.hpp"

using rows::operator<<;

struct sharedinput {
  const char* name;
  std::string file;
  std::string left;  // what the next program reads
};

inline const std::vector<sharedinput>& sharedinputs() {
  static const std::string longrest(100'000, 'z');
  static const std::vector<sharedinput> rows = {
      {"afterthelastmark", "3\n70 85.5 90 and more\nlines\n", " and more\nlines\n"},
      {"lastmarkendsthefile", "1\n5", ""},
      {"pastthefirstblock", "1\n5\n" + longrest, "\n" + longrest},
      {"afailedread", "2\n5\nabc\n", "abc\n"},
      {"countonly", "0x\n", "\n"},
      {"ctrlzafterthelastmark", "1\r\n5\r\n\x1a\r\nmore\r\n", "\r\n\x1a\r\nmore\r\n"},
      {"ctrlzatamarksplace", "2\r\n70\r\n\x1a\r\n80\r\n", "\x1a\r\n80\r\n"},
  };
  return rows;
}

inline std::string sharedinputname(const testing::TestParamInfo<sharedinput>& row) {
  return row.param.name;
}
