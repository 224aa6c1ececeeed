// The whole dialogue through pipes: exact output bytes and exit status.
#include <gtest/gtest.h>

#include <string>

#include "runprogram.hpp"

namespace {

// The bytes a text is written as: a line feed is the platform's line break.
std::string written(const std::string& text) {
  if (!MARKREPORT_CRLF) return text;
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

const std::string countprompt = "Enter number of Lessons : ";

std::string prompts(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::to_string(i) + ") Enter Mark:";
  return text;
}

std::string report(const char* average, const char* less, const char* greater) {
  return std::string("Average=") + average + "\n" + less + "% are less than average\n" + greater +
         "% are grater than average";
}

struct dialogue {
  const char* name;
  std::string input;
  std::string output;
  int status;
};

std::ostream& operator<<(std::ostream& out, const dialogue& d) {
  return out << d.name;
}

class Dialogue : public testing::TestWithParam<dialogue> {};

TEST_P(Dialogue, WritesExactlyTheseBytesAndEndsWithThisStatus) {
  const dialogue& d = GetParam();
  const programrun run = runprogram(d.input);
  EXPECT_EQ(run.output, written(d.output));
  EXPECT_EQ(run.status, d.status);
}

const std::string hundredmarks = [] {
  std::string text = "150\n";
  for (int i = 1; i <= 150; ++i) text += std::to_string(i) + "\n";
  return text;
}();

INSTANTIATE_TEST_SUITE_P(
    Runs, Dialogue,
    testing::Values(
        dialogue{"typical", "3\n70\n85.5\n90\n",
                 countprompt + prompts(3) + report("81.833336", "33.333332", "66.666664"), 0},
        dialogue{"oneline", "3\n70 85.5 90\n",
                 countprompt + prompts(3) + report("81.833336", "33.333332", "66.666664"), 0},
        dialogue{"nofinallinebreak", "3\n70\n85.5\n90",
                 countprompt + prompts(3) + report("81.833336", "33.333332", "66.666664"), 0},
        dialogue{"octalcount", "010\n1\n2\n3\n4\n5\n6\n7\n8\n",
                 countprompt + prompts(8) + report("4.5", "50", "50"), 0},
        dialogue{"hexcount", "0x0A\n1 2 3 4 5 6 7 8 9 10\n",
                 countprompt + prompts(10) + report("5.5", "50", "50"), 0},
        dialogue{"realcount", "3.5\n1\n2\n",
                 countprompt + prompts(3) + report("1.166667", "66.666664", "33.333332"), 0},
        dialogue{"decimalcomma", "3\n85,5\n90\n91\n",
                 countprompt + prompts(3) + report("28.333334", "66.666664", "33.333332"), 1},
        dialogue{"negativecount", "-3\n", countprompt + report("0", "0", "0"), 0},
        dialogue{"zerocount", "0\n", countprompt + report("0", "0", "0"), 0},
        dialogue{"markonaverage", "3\n1 2 3\n",
                 countprompt + prompts(3) + report("2", "33.333332", "33.333332"), 0},
        dialogue{"single", "1\n72.5\n", countprompt + prompts(1) + report("72.5", "0", "0"), 0},
        dialogue{"equalmarks", "2\n80\n80\n", countprompt + prompts(2) + report("80", "0", "0"), 0},
        dialogue{"above100", hundredmarks, countprompt + prompts(100) + report("50.5", "50", "50"),
                 0},
        dialogue{"empty", "", countprompt + report("0", "0", "0"), 1},
        dialogue{"notanumber", "three\n", countprompt + report("0", "0", "0"), 1},
        dialogue{"endsmiddialogue", "3\n70\n",
                 countprompt + prompts(3) + report("23.333334", "66.666664", "33.333332"), 1},
        dialogue{"overflowingsum", "2\n3e38 3e38\n",
                 countprompt + prompts(2) + report("inf", "100", "0"), 0},
        dialogue{"hugeandtiny", "2\n1e99\n-1e99\n",
                 countprompt + prompts(2) + report("0", "50", "50"), 0}));

// One mark: the average is that mark as read, written back by the real-writing rules.
struct singlemark {
  const char* typed;
  const char* average;
  int status;
};

std::ostream& operator<<(std::ostream& out, const singlemark& m) {
  return out << m.typed;
}

class SingleMark : public testing::TestWithParam<singlemark> {};

TEST_P(SingleMark, IsReadAndWrittenBack) {
  const singlemark& m = GetParam();
  const programrun run = runprogram(std::string("1\n") + m.typed + "\n");
  EXPECT_EQ(run.output, written(countprompt + prompts(1) + report(m.average, "0", "0")));
  EXPECT_EQ(run.status, m.status);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SingleMark,
    testing::Values(
        singlemark{".5", "0.5", 0}, singlemark{"5.", "5", 0}, singlemark{"1e3", "1000", 0},
        singlemark{"1E-2", "0.01", 0}, singlemark{"80", "80", 0}, singlemark{"72.5", "72.5", 0},
        singlemark{"0.05", "0.05", 0}, singlemark{"-2.5", "-2.5", 0}, singlemark{"-0", "0", 0},
        singlemark{"0.00012345", "0.000123", 0}, singlemark{"0.0001", "1e-04", 0},
        singlemark{"1.5e-7", "1.5e-07", 0}, singlemark{"10000000", "1e+07", 0},
        singlemark{"3.4028235e38", "3.402823e+38", 0}, singlemark{"1e99", "3.402823e+38", 0},
        singlemark{"-1e99", "-3.402823e+38", 0}, singlemark{"0.9999996", "1", 0},
        singlemark{"0.0078125", "0.007813", 0}, singlemark{"-x", "0", 1}, singlemark{"+.y", "0", 1},
        singlemark{"1e ", "0", 1}, singlemark{"abc", "0", 1}));

// The count's text decides how many prompts are written; the rest of its line feeds the marks.
struct counttext {
  const char* typed;
  int prompts;
  int status;
};

std::ostream& operator<<(std::ostream& out, const counttext& c) {
  return out << c.typed;
}

class CountText : public testing::TestWithParam<counttext> {};

TEST_P(CountText, GivesThisManyPrompts) {
  const counttext& c = GetParam();
  const programrun run = runprogram(std::string(c.typed) + "\n");
  EXPECT_EQ(run.output.rfind(countprompt + prompts(c.prompts) + "Average=", 0), 0u) << run.output;
  EXPECT_EQ(run.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Texts, CountText,
                         testing::Values(counttext{"  +12abc", 12, 1}, counttext{"0x1F", 31, 1},
                                         counttext{"-0x10", 0, 0}, counttext{"0", 0, 0},
                                         counttext{"08", 0, 0}, counttext{"0x ", 0, 1},
                                         counttext{"65537", 1, 1}, counttext{"40000", 0, 0}));

}  // namespace
