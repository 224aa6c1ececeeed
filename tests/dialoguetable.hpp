// The end-to-end table: inputs to the whole dialogue, with the exact output and exit status
// each gives. The same inputs also drive the streams in every split of their bytes.
#pragma once

#include <cctype>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "dialoguetext.hpp"

struct dialogue {
  const char* name;
  std::string input;
  std::string output;
  int status;
};

inline std::ostream& operator<<(std::ostream& out, const dialogue& d) {
  return out << d.name;
}

// A count and the marks 1 to `count`: a count above 100 is taken as 100.
inline std::string countingmarks(int count) {
  std::string text = std::to_string(count) + "\n";
  for (int i = 1; i <= count; ++i) text += std::to_string(i) + "\n";
  return text;
}

// One mark: the average is that mark as read, written back by the real-writing rules.
inline dialogue onemark(const char* typed, const char* average, int status) {
  return {typed, std::string("1\n") + typed + "\n", wholerun(1, average, "0", "0"), status};
}

// One mark of 39 zeros after the point, then these digits: a subnormal near 5.34e-40.
inline dialogue subnormal(const char* name, const char* digits, const char* average) {
  return {name, std::string("1\n.") + std::string(39, '0') + digits + "\n",
          wholerun(1, average, "0", "0"), 0};
}

// A count alone: its text decides how many prompts are written, and the marks are never read.
inline dialogue countonly(const char* typed, int count, int status) {
  return {typed, std::string(typed) + "\n", wholerun(count, "0", "0", "0"), status};
}

inline const std::vector<dialogue>& dialoguetable() {
  static const std::vector<dialogue> table{
      dialogue{"typical", "3\n70\n85.5\n90\n", wholerun(3, "81.833336", "33.333332", "66.666664"),
               0},
      dialogue{"oneline", "3\n70 85.5 90\n", wholerun(3, "81.833336", "33.333332", "66.666664"), 0},
      dialogue{"nofinallinebreak", "3\n70\n85.5\n90",
               wholerun(3, "81.833336", "33.333332", "66.666664"), 0},
      dialogue{"octalcount", "010\n1\n2\n3\n4\n5\n6\n7\n8\n", wholerun(8, "4.5", "50", "50"), 0},
      dialogue{"hexcount", "0x0A\n1 2 3 4 5 6 7 8 9 10\n", wholerun(10, "5.5", "50", "50"), 0},
      dialogue{"realcount", "3.5\n1\n2\n", wholerun(3, "1.166667", "66.666664", "33.333332"), 0},
      dialogue{"decimalcomma", "3\n85,5\n90\n91\n",
               wholerun(3, "28.333334", "66.666664", "33.333332"), 1},
      dialogue{"negativecount", "-3\n", wholerun(0, "0", "0", "0"), 0},
      dialogue{"zerocount", "0\n", wholerun(0, "0", "0", "0"), 0},
      dialogue{"markonaverage", "3\n1 2 3\n", wholerun(3, "2", "33.333332", "33.333332"), 0},
      dialogue{"single", "1\n72.5\n", wholerun(1, "72.5", "0", "0"), 0},
      dialogue{"equalmarks", "2\n80\n80\n", wholerun(2, "80", "0", "0"), 0},
      dialogue{"above100", countingmarks(150), wholerun(100, "50.5", "50", "50"), 0},
      dialogue{"just100", countingmarks(100), wholerun(100, "50.5", "50", "50"), 0},
      dialogue{"just101", countingmarks(101), wholerun(100, "50.5", "50", "50"), 0},
      dialogue{"empty", "", wholerun(0, "0", "0", "0"), 1},
      dialogue{"notanumber", "three\n", wholerun(0, "0", "0", "0"), 1},
      dialogue{"endsmiddialogue", "3\n70\n", wholerun(3, "23.333334", "66.666664", "33.333332"), 1},
      dialogue{"overflowingsum", "2\n3e38 3e38\n", wholerun(2, "inf", "100", "0"), 0},
      dialogue{"hugeandtiny", "2\n1e99\n-1e99\n", wholerun(2, "0", "50", "50"), 0},
      onemark(".5", "0.5", 0), onemark("5.", "5", 0), onemark("1e3", "1000", 0),
      onemark("1E-2", "0.01", 0), onemark("80", "80", 0), onemark("72.5", "72.5", 0),
      onemark("0.05", "0.05", 0), onemark("-2.5", "-2.5", 0), onemark("-0", "0", 0),
      onemark("0.00012345", "0.000123", 0), onemark("0.0001", "1e-04", 0),
      onemark("1.5e-7", "1.5e-07", 0), onemark("10000000", "1e+07", 0),
      onemark("3.4028235e38", "3.402823e+38", 0), onemark("1e99", "3.402823e+38", 0),
      onemark("-1e99", "-3.402823e+38", 0), onemark("0.9999996", "1", 0),
      onemark("0.0078125", "0.007813", 0),
      // subnormal marks just below, at and above points halfway between two of them
      subnormal("belowhalfway",
                "53395567139095343356452615347033115736949049124942413747551444863235960841540972"
                "4102573818527162075042724609374",
                "5.33955e-40"),
      subnormal("halfwaytoeven",
                "53395567139095343356452615347033115736949049124942413747551444863235960841540972"
                "4102573818527162075042724609375",
                "5.339564e-40"),
      onemark("1e-40", "9.999946e-41", 0), onemark("1e-45", "1.401298e-45", 0),
      onemark("-x", "0", 1), onemark("+.y", "0", 1), onemark("1e ", "0", 1), onemark("abc", "0", 1),
      countonly("  +12abc", 12, 1), countonly("0x1F", 31, 1), countonly("-0x10", 0, 0),
      countonly("0", 0, 0), countonly("08", 0, 0), countonly("0x ", 0, 1), countonly("65537", 1, 1),
      countonly("40000", 0, 0)};
  return table;
}

// A row's name as a test name: its letters and digits, then its place in the table.
inline std::string rowname(const char* name, std::size_t index) {
  std::string letters;
  for (const char* c = name; *c != '\0'; ++c) {
    letters += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  }
  return letters + "_" + std::to_string(index);
}
