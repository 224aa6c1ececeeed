// The end-to-end table: inputs to the whole dialogue, with the marks each is read as and the
// exit status it gives; its exact output is the whole run on those marks. The same inputs also
// drive the streams in every split of their bytes.
#pragma once

#include <cctype>
#include <cstddef>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "dialoguetext.hpp"
#include "rowname.hpp"

using rows::operator<<;

struct dialogue {
  const char* name;
  std::string input;
  std::vector<float> marks;  // as read, one for each prompt
  int status;
};

// A count and the marks 1 to `count`.
inline std::string countingmarks(int count) {
  std::string text = std::to_string(count) + "\n";
  for (int i = 1; i <= count; ++i) text += std::to_string(i) + "\n";
  return text;
}

// The marks 1 to `count`.
inline std::vector<float> upto(int count) {
  std::vector<float> marks;
  for (int i = 1; i <= count; ++i) marks.push_back(static_cast<float>(i));
  return marks;
}

inline constexpr float largest = std::numeric_limits<float>::max();

// One mark, typed, and the value it is read as.
inline dialogue onemark(const char* typed, float asread, int status = 0) {
  return {typed, std::string("1\n") + typed + "\n", {asread}, status};
}

// One mark of 39 zeros after the point, then these digits: a subnormal near 5.34e-40.
inline dialogue subnormal(const char* name, const char* digits, float asread) {
  return {name, std::string("1\n.") + std::string(39, '0') + digits + "\n", {asread}, 0};
}

// A count alone: its text decides how many prompts are written; the marks, never read, stay 0.
inline dialogue countonly(const char* typed, int count, int status) {
  return {typed, std::string(typed) + "\n", std::vector<float>(static_cast<std::size_t>(count)),
          status};
}

inline const std::vector<dialogue>& dialoguetable() {
  static const std::vector<dialogue> table{
      dialogue{"typical", "3\n70\n85.5\n90\n", {70, 85.5f, 90}, 0},
      dialogue{"oneline", "3\n70 85.5 90\n", {70, 85.5f, 90}, 0},
      dialogue{"nofinallinebreak", "3\n70\n85.5\n90", {70, 85.5f, 90}, 0},
      dialogue{"octalcount", "010\n1\n2\n3\n4\n5\n6\n7\n8\n", upto(8), 0},
      dialogue{"hexcount", "0x0A\n1 2 3 4 5 6 7 8 9 10\n", upto(10), 0},
      // the count stops at the point, which the first mark then reads
      dialogue{"realcount", "3.5\n1\n2\n", {0.5f, 1, 2}, 0},
      // the first mark stops at the comma, where the second read fails
      dialogue{"decimalcomma", "3\n85,5\n90\n91\n", {85, 0, 0}, 1},
      dialogue{"negativecount", "-3\n", {}, 0}, dialogue{"zerocount", "0\n", {}, 0},
      dialogue{"markonaverage", "3\n1 2 3\n", {1, 2, 3}, 0},
      dialogue{"single", "1\n72.5\n", {72.5f}, 0},
      dialogue{"equalmarks", "2\n80\n80\n", {80, 80}, 0},
      // a count above the capacity asks for and reports on that many marks
      dialogue{"abovecapacity", countingmarks(promisedcapacity + 50), upto(promisedcapacity), 0},
      dialogue{"atcapacity", countingmarks(promisedcapacity), upto(promisedcapacity), 0},
      dialogue{"justabovecapacity", countingmarks(promisedcapacity + 1), upto(promisedcapacity), 0},
      dialogue{"empty", "", {}, 1}, dialogue{"notanumber", "three\n", {}, 1},
      dialogue{"endsmiddialogue", "3\n70\n", {70, 0, 0}, 1},
      dialogue{"overflowingsum", "2\n3e38 3e38\n", {3e38f, 3e38f}, 0},
      dialogue{"hugeandtiny", "2\n1e99\n-1e99\n", {largest, -largest}, 0}, onemark(".5", 0.5f),
      onemark("5.", 5), onemark("1e3", 1000), onemark("1E-2", 0.01f), onemark("80", 80),
      onemark("72.5", 72.5f), onemark("0.05", 0.05f), onemark("-2.5", -2.5f), onemark("-0", -0.0f),
      onemark("0.00012345", 0.00012345f), onemark("0.0001", 0.0001f), onemark("1.5e-7", 1.5e-7f),
      onemark("10000000", 1e7f), onemark("3.4028235e38", largest), onemark("1e99", largest),
      onemark("-1e99", -largest), onemark("0.9999996", 0.9999996f),
      onemark("0.0078125", 0.0078125f),
      // subnormal marks just below, at and above points halfway between two of them
      subnormal("belowhalfway",
                "53395567139095343356452615347033115736949049124942413747551444863235960841540972"
                "4102573818527162075042724609374",
                5.33955e-40f),
      subnormal("halfwaytoeven",
                "53395567139095343356452615347033115736949049124942413747551444863235960841540972"
                "4102573818527162075042724609375",
                5.339564e-40f),
      onemark("1e-40", 1e-40f), onemark("1e-45", 1e-45f), onemark("-x", 0, 1), onemark("+.y", 0, 1),
      onemark("1e ", 0, 1), onemark("abc", 0, 1), countonly("  +12abc", 12, 1),
      countonly("0x1F", 31, 1), countonly("-0x10", 0, 0), countonly("0", 0, 0),
      countonly("08", 0, 0), countonly("0x ", 0, 1), countonly("65537", 1, 1),
      countonly("40000", 0, 0)};
  return table;
}
