// The rows of a parameterized test's table, each a struct with a `name`: the name of its test
// (`byname`, the last argument of INSTANTIATE_TEST_SUITE_P) and what GoogleTest prints for it.
// A test file takes the printing into the namespace of its rows with
// `using rows::operator<<;`, where GoogleTest's lookup finds it.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

namespace rows {

template <class Row>
concept named = requires(const Row& row) {
  std::string_view(row.name);
};

template <named Row>
std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << row.name;
}

// Names each row's test after the row.
struct byname {
  template <named Row>
  std::string operator()(const testing::TestParamInfo<Row>& row) const {
    return std::string(row.param.name);
  }
};

// For a table whose names are texts rather than words (such as "3.5"): each row's letters and
// digits, then its place in the table.
struct byplace {
  template <named Row>
  std::string operator()(const testing::TestParamInfo<Row>& row) const {
    std::string letters;
    for (const char c : std::string_view(row.param.name)) {
      letters += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return letters + "_" + std::to_string(row.index);
  }
};

}  // namespace rows

using rows::byname;
using rows::byplace;
