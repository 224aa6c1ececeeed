// The examples of the README and the manual, read from the documents as they stand and run: a
// document whose example drifts from what the program does fails here. The manual is the one
// the build configured, with the figures it states filled in from the code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dialoguetext.hpp"
#include "platform/waitburst.hpp"
#include "runprogram.hpp"
#include "tempfile.hpp"

namespace {

std::string contents(const char* path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// A line as a reader sees it on a terminal, where the formatter shows bold as a character struck
// over itself and italic as one struck over an underscore: the characters alone, each run of
// italic, a value, as <value>.
std::string asseen(const std::string& line) {
  std::string seen;
  bool italic = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const bool struck = i + 2 < line.size() && line[i + 1] == '\b';
    const bool nowitalic = struck && line[i] == '_' && line[i + 2] != '_';
    if (nowitalic != italic) seen += nowitalic ? '<' : '>';
    italic = nowitalic;
    if (struck) i += 2;
    seen += line[i];
  }
  return italic ? seen + '>' : seen;
}

std::size_t indentof(const std::string& line) {
  const std::size_t text = line.find_first_not_of(' ');
  return text == std::string::npos ? line.size() : text;
}

// The manual as its reader sees it, formatted by mandoc as `man` shows it, lines long enough for
// most paragraphs: each filled paragraph as one line, and each example (a block indented further,
// shown as it stands) line by line, under the heading of the section or subsection it is in.
struct manual {
  // Body text starts here, and an example further in.
  static constexpr std::size_t bodyindent = 7;
  struct paragraph {
    std::string section;
    bool filled;
    std::vector<std::string> lines;  // one for a filled paragraph
  };
  std::vector<paragraph> paragraphs;

  explicit manual(const std::string& formatted) {
    std::vector<std::string> shown;
    for (const std::string& line : lines(formatted)) shown.push_back(asseen(line));
    // The first line and the last are the page's header and footer.
    while (!shown.empty() && shown.back().empty()) shown.pop_back();
    std::string section;
    std::vector<std::string> block;
    const auto endblock = [&] {
      if (block.empty()) return;
      bool example = true;
      for (const std::string& line : block) example = example && indentof(line) > bodyindent;
      paragraph p{section, !example, {}};
      for (const std::string& line : block) {
        const std::string text = line.substr(example ? indentof(block[0]) : indentof(line));
        if (example || p.lines.empty()) {
          p.lines.push_back(text);
        } else {
          p.lines.back() += " " + text;
        }
      }
      paragraphs.push_back(std::move(p));
      block.clear();
    };
    for (std::size_t i = 1; i + 1 < shown.size(); ++i) {
      const std::string& line = shown[i];
      if (line.empty()) {
        endblock();
      } else if (indentof(line) < bodyindent) {
        endblock();
        section = line.substr(indentof(line));
      } else {
        block.push_back(line);
      }
    }
    endblock();
  }

  // The paragraphs of section `heading`, filled or not, as lines.
  std::vector<std::string> section(const std::string& heading, bool filled = true) const {
    std::vector<std::string> result;
    for (const paragraph& p : paragraphs) {
      if (p.section == heading && p.filled == filled) {
        result.insert(result.end(), p.lines.begin(), p.lines.end());
      }
    }
    return result;
  }

  // The examples of section `heading`.
  std::vector<std::vector<std::string>> examples(const std::string& heading) const {
    std::vector<std::vector<std::string>> result;
    for (const paragraph& p : paragraphs) {
      if (p.section == heading && !p.filled) result.push_back(p.lines);
    }
    return result;
  }

  std::string all() const {
    std::string joined;
    for (const paragraph& p : paragraphs) {
      for (const std::string& line : p.lines) joined += line + "\n";
    }
    return joined;
  }
};

// Why the manual cannot be formatted here; empty when it can.
const std::string& whynoformatter() {
  static const std::string why =
      std::system("command -v mandoc > /dev/null 2>&1") == 0
          ? std::string()
          : std::string("mandoc is not installed (Debian package mandoc) to format the manual");
  return why;
}

const manual& themanual() {
  static const manual m([] {
    pipesetup setup;
    const std::string command = "mandoc -T ascii -O width=1000 " + shellword(MARKREPORT_MANUAL);
    setup.shellcommand = command.c_str();
    return runprogram([](int) {}, setup).output;
  }());
  return m;
}

// The documents' tests; those that read the manual skip where it cannot be formatted.
class Documents : public testing::Test {
 protected:
  void SetUp() override {
    if (!whynoformatter().empty()) GTEST_SKIP() << whynoformatter();
  }
};

// What the program writes, piped, for `input`.
std::string outputfor(const std::string& input) {
  return runprogram(input).output;
}

// The output of `command`, a document's shell command, with `markreport` standing for the
// program, run with `input` as standard input.
std::string shelloutput(const std::string& command, const tempfile& input) {
  return outputon(input, replaced(command, "markreport", programcommandline()).c_str());
}

// A session at a terminal as a document shows it: each prompt followed by what was typed at it,
// the line break of the typing included, then the report. Piped, the same input gives the
// prompts without what was typed, and the report without a line break after it.
void checksession(const std::vector<std::string>& session, const char* where) {
  static const std::regex promptline("(Enter number of Lessons : |[0-9]+\\) Enter Mark:)(.*)");
  std::string input, expected;
  std::size_t reportstart = 0;
  std::smatch m;
  while (reportstart < session.size() && std::regex_match(session[reportstart], m, promptline)) {
    expected += m[1].str();
    input += m[2].str() + "\n";
    ++reportstart;
  }
  ASSERT_GT(reportstart, 0u) << where << " shows no prompt";
  ASSERT_LT(reportstart, session.size()) << where << " shows no report";
  for (std::size_t i = reportstart; i < session.size(); ++i) {
    expected += session[i] + (i + 1 < session.size() ? "\n" : "");
  }
  EXPECT_EQ(outputfor(input), expected) << where << " shows another session than the program's";
}

// The README's first block that is not marked as a language's: the session.
std::vector<std::string> readmesession() {
  std::vector<std::string> session;
  bool inblock = false, insession = false;
  for (const std::string& line : lines(contents(MARKREPORT_README))) {
    if (line.rfind("```", 0) != 0) {
      if (insession) session.push_back(line);
    } else if (inblock) {
      if (insession) break;
      inblock = false;
    } else {
      inblock = true;
      insession = line == "```";
    }
  }
  return session;
}

// The blocks of a Markdown document marked as `language`'s, each as its lines.
std::vector<std::string> codeblocks(const char* path, const std::string& language) {
  std::vector<std::string> blocks;
  std::string* block = nullptr;
  for (const std::string& line : lines(contents(path))) {
    if (line.rfind("```", 0) == 0) {
      if (block == nullptr && line == "```" + language) {
        block = &blocks.emplace_back();
      } else {
        block = nullptr;
      }
    } else if (block != nullptr) {
      *block += line + "\n";
    }
  }
  return blocks;
}

// The developer's document's worked example of a terminal test is one the suite runs, as it
// stands, in the file the document names.
TEST(Development, TheWorkedExampleIsATestOfTheSuite) {
  const std::vector<std::string> examples = codeblocks(MARKREPORT_DEVELOPMENT, "cpp");
  ASSERT_EQ(examples.size(), 1u) << "the document has no one worked example";
  const std::string suite = contents(MARKREPORT_TESTSOURCES "/terminal_signals_test.cpp");
  EXPECT_NE(suite.find(examples[0]), std::string::npos)
      << "tests/terminal_signals_test.cpp does not hold the example:\n"
      << examples[0];
}

TEST(Readme, TheSessionIsTheProgramsDialogue) {
  checksession(readmesession(), "the README");
}

// The manual's examples: a session at a terminal, then a scripted run.
TEST_F(Documents, TheManualsTerminalSessionIsTheProgramsDialogue) {
  const auto examples = themanual().examples("EXAMPLES");
  ASSERT_EQ(examples.size(), 2u) << "the manual's examples are not a session and a scripted run";
  checksession(examples[0], "the manual's example session");
}

// The scripted run: its command, run through the shell, writes the lines that follow it.
TEST_F(Documents, TheManualsScriptedRunWritesWhatItShows) {
  const auto examples = themanual().examples("EXAMPLES");
  ASSERT_EQ(examples.size(), 2u) << "the manual's examples are not a session and a scripted run";
  const std::vector<std::string>& run = examples[1];
  ASSERT_EQ(run.at(0).rfind("$ ", 0), 0u) << "the scripted run starts with no command";
  std::string expected;
  for (std::size_t i = 1; i < run.size(); ++i) expected += run[i] + "\n";
  EXPECT_EQ(shelloutput(run[0].substr(2), tempfile("")), expected) << run[0];
}

// `text` as a regular expression that matches it alone, with each <value> matching a number or
// nothing (a typed value, which piped input does not show).
std::regex outlinepattern(const std::string& text) {
  static const std::regex special("[\\[\\]\\\\^$.|?*+(){}]");
  const std::string escaped = std::regex_replace(text, special, "\\$&");
  return std::regex(std::regex_replace(escaped, std::regex("<[a-z]+>"), "[-+.0-9e]*"));
}

// The dialogue's outline: each line's fixed text is the program's, each <value> a number.
TEST_F(Documents, TheManualsOutlineOfTheDialogueIsThePrograms) {
  const auto outlines = themanual().examples("Dialogue");
  ASSERT_EQ(outlines.size(), 1u) << "the manual has no outline of the dialogue";
  std::vector<std::string> outline;
  for (const std::string& line : outlines[0]) {
    if (line != "...") outline.push_back(line);
  }
  // Piped, the prompts share the first line with the report's first.
  const std::vector<std::string> run = lines(outputfor("1\n5\n"));
  ASSERT_EQ(run.size(), 3u);
  const std::string& first = run[0];
  const std::size_t mark = first.find("1)"), report = first.find("Average");
  const std::vector<std::string> written = {first.substr(0, mark),
                                            first.substr(mark, report - mark), first.substr(report),
                                            run[1], run[2]};
  ASSERT_EQ(outline.size(), written.size()) << "the outline has other lines than the dialogue";
  for (std::size_t i = 0; i < outline.size(); ++i) {
    EXPECT_TRUE(std::regex_match(written[i], outlinepattern(outline[i])))
        << "the outline's \"" << outline[i] << "\" is not the program's \"" << written[i] << "\"";
  }
}

// Every "TEXT is VALUE" of the count's forms, every "TEXT gives VALUE", is the count the
// program takes from TEXT, as the mark prompts it then writes show.
TEST_F(Documents, TheCountsFormsReadAsTheManualSays) {
  static const std::regex form("([-+.0-9A-Za-z]+) (?:is|gives) (-?[0-9]+)");
  int forms = 0;
  for (const std::string& paragraph : themanual().section("Count")) {
    for (std::sregex_iterator m(paragraph.begin(), paragraph.end(), form), end; m != end; ++m) {
      ++forms;
      const int value = std::stoi((*m)[2].str());
      const int prompts = value < 0 ? 0 : value > promisedcapacity ? promisedcapacity : value;
      const std::string output = outputfor((*m)[1].str() + "\n");
      int written = 0;
      for (std::size_t at = output.find("Enter Mark:"); at != std::string::npos;
           at = output.find("Enter Mark:", at + 1)) {
        ++written;
      }
      EXPECT_EQ(written, prompts) << (*m)[0].str();
    }
  }
  EXPECT_GE(forms, 5) << "the manual's count forms were not found";
}

// Every "TEXT is read as VALUE" of the marks' forms, and every result the manual shows written,
// is what the program writes as the average of that one mark.
TEST_F(Documents, TheMarksFormsAndTheWrittenResultsAreThePrograms) {
  std::vector<std::pair<std::string, std::string>> cases;
  static const std::regex readas("([-+.,0-9eE]+) is read as (-?[0-9.]+)");
  for (const std::string& paragraph : themanual().section("Marks")) {
    for (std::sregex_iterator m(paragraph.begin(), paragraph.end(), readas), end; m != end; ++m) {
      cases.emplace_back((*m)[1].str(), (*m)[2].str());
    }
  }
  // The results in parentheses: each reads as itself and is written again as it stands.
  static const std::regex shown("\\(([-+.0-9e, ]+)\\)");
  for (const std::string& paragraph : themanual().section("Results")) {
    for (std::sregex_iterator m(paragraph.begin(), paragraph.end(), shown), end; m != end; ++m) {
      std::istringstream list(replaced((*m)[1].str(), ",", " "));
      for (std::string value; list >> value;) cases.emplace_back(value, value);
    }
  }
  EXPECT_GE(cases.size(), 6u) << "the manual's mark forms and results were not found";
  for (const auto& [text, average] : cases) {
    const std::string output = outputfor("1\n" + text + "\n");
    EXPECT_NE(output.find("Average=" + average + "\n"), std::string::npos)
        << text << " is said to give " << average << "; the program wrote " << output;
  }
}

// `{ markreport; cat; } < file` as the manual writes it: cat gets what the program left.
TEST_F(Documents, TheManualsSharedInputCommandGivesTheRestOfTheFile) {
  static const std::regex command("\\{ markreport; cat; \\} < file");
  const std::string text = themanual().all();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, command)) << "the manual shows no shared input";
  const std::string output =
      shelloutput(replaced(m[0].str(), "< file", ""), tempfile("1\n70 and the rest\n"));
  const std::string rest = " and the rest\n";
  EXPECT_TRUE(output.size() >= rest.size() && output.substr(output.size() - rest.size()) == rest)
      << output;
}

// The figures the manual states are the code's: every pause in milliseconds is one of the
// wait's two, every time in seconds the drain's limit, every count of bytes a key's most, and
// each of them is stated.
TEST_F(Documents, TheManualStatesTheCodesFigures) {
  const std::string text = themanual().all();
  const std::pair<const char*, std::set<std::string>> units[] = {
      {" ms",
       {std::to_string(platform::keypausemilliseconds),
        std::to_string(platform::pastepausemilliseconds)}},
      {" seconds", {std::to_string(platform::drainlimit.count())}},
      {" bytes have come", {std::to_string(platform::keybytes)}}};
  for (const auto& [unit, figures] : units) {
    const std::regex stated(std::string("(\\S*)") + unit + "\\b");
    std::set<std::string> found;
    for (std::sregex_iterator m(text.begin(), text.end(), stated), end; m != end; ++m) {
      EXPECT_EQ(figures.count((*m)[1].str()), 1u) << "the manual says \"" << (*m)[0].str() << "\"";
      found.insert((*m)[1].str());
    }
    EXPECT_EQ(found, figures) << "the manual does not state every figure in" << unit;
  }
  const std::string capacity = "At most " + std::to_string(promisedcapacity) + " marks";
  EXPECT_NE(text.find(capacity), std::string::npos) << "the manual does not say " << capacity;
}

}  // namespace
