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

// The text of a line of the manual's source: its escapes and font changes as the reader sees
// them.
std::string unescaped(std::string line) {
  // A word in italics stands for a value: <word>.
  line = std::regex_replace(line, std::regex("\\\\fI([^\\\\]*)\\\\fP"), "<$1>");
  for (const char* font : {"\\fB", "\\fP", "\\fR"}) line = replaced(line, font, "");
  line = replaced(line, "\\(aq", "'");
  line = replaced(line, "\\['e]", "\xC3\xA9");
  line = replaced(line, "\\(Eu", "\xE2\x82\xAC");
  line = replaced(line, "\\-", "-");
  line = replaced(line, "\\&", "");
  return replaced(line, "\\e", "\\");
}

// The manual as its reader sees it: each filled paragraph as one line, and each unfilled block
// (an example) line by line as it stands, under the heading of the section it is in.
struct manual {
  struct paragraph {
    std::string section;
    bool filled;
    std::vector<std::string> lines;  // one for a filled paragraph
  };
  std::vector<paragraph> paragraphs;

  explicit manual(const std::string& source) {
    std::string section;
    paragraph now{"", true, {}};
    const auto endparagraph = [&](bool filled) {
      if (!now.lines.empty()) paragraphs.push_back(now);
      now = paragraph{section, filled, {}};
    };
    for (const std::string& line : lines(source)) {
      if (line.rfind(".\\\"", 0) == 0) continue;
      std::string words = line;
      if (!line.empty() && line[0] == '.') {
        const std::size_t space = line.find(' ');
        const std::string macro = line.substr(1, space == std::string::npos ? space : space - 1);
        const std::string arguments = space == std::string::npos ? "" : line.substr(space + 1);
        if (macro == "SH" || macro == "SS") {
          section = replaced(arguments, "\"", "");
          endparagraph(true);
          continue;
        }
        // The font macros: .B and .I join their words with blanks, the alternating ones
        // (.BR, .RB, ...) without. Any other macro ends a paragraph; .nf and .fi start an
        // unfilled and a filled one.
        if (macro != "B" && macro != "I" && macro != "BR" && macro != "RB" && macro != "IR" &&
            macro != "RI") {
          endparagraph(macro == "nf" ? false : macro == "fi" ? true : now.filled);
          continue;
        }
        words.clear();
        std::istringstream in(arguments);
        for (std::string word; in >> std::quoted(word);) {
          words += (macro.size() == 1 && !words.empty() ? " " : "") + word;
        }
      }
      words = unescaped(words);
      if (!now.filled || now.lines.empty()) {
        now.lines.push_back(words);
      } else {
        now.lines.back() += " " + words;
      }
    }
    endparagraph(true);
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

  // The unfilled blocks of section `heading`.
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

const manual& themanual() {
  static const manual m(contents(MARKREPORT_MANUAL));
  return m;
}

// What the program writes, piped, for `input`.
std::string outputfor(const std::string& input) {
  return runprogram(input).output;
}

// The output of `command`, a document's shell command, with `markreport` standing for the
// program, run with the file at `inputpath` as standard input.
std::string shelloutput(const std::string& command, const std::string& inputpath) {
  pipesetup setup;
  setup.input = ::open(inputpath.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(setup.input, 0) << inputpath;
  const std::string line = replaced(command, "markreport", programcommandline());
  setup.shellcommand = line.c_str();
  const programrun run = runprogram([](int) {}, setup);
  ::close(setup.input);
  return run.output;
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

TEST(Documents, TheReadmesSessionIsTheProgramsDialogue) {
  checksession(readmesession(), "the README");
}

// The manual's examples: a session at a terminal, then a scripted run.
TEST(Documents, TheManualsTerminalSessionIsTheProgramsDialogue) {
  const auto examples = themanual().examples("EXAMPLES");
  ASSERT_EQ(examples.size(), 2u) << "the manual's examples are not a session and a scripted run";
  checksession(examples[0], "the manual's example session");
}

// The scripted run: its command, run through the shell, writes the lines that follow it.
TEST(Documents, TheManualsScriptedRunWritesWhatItShows) {
  const auto examples = themanual().examples("EXAMPLES");
  ASSERT_EQ(examples.size(), 2u) << "the manual's examples are not a session and a scripted run";
  const std::vector<std::string>& run = examples[1];
  ASSERT_EQ(run.at(0).rfind("$ ", 0), 0u) << "the scripted run starts with no command";
  std::string expected;
  for (std::size_t i = 1; i < run.size(); ++i) expected += run[i] + "\n";
  EXPECT_EQ(shelloutput(run[0].substr(2), "/dev/null"), expected) << run[0];
}

// `text` as a regular expression that matches it alone, with each <value> matching a number or
// nothing (a typed value, which piped input does not show).
std::regex outlinepattern(const std::string& text) {
  static const std::regex special("[\\[\\]\\\\^$.|?*+(){}]");
  const std::string escaped = std::regex_replace(text, special, "\\$&");
  return std::regex(std::regex_replace(escaped, std::regex("<[a-z]+>"), "[-+.0-9e]*"));
}

// The dialogue's outline: each line's fixed text is the program's, each <value> a number.
TEST(Documents, TheManualsOutlineOfTheDialogueIsThePrograms) {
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
TEST(Documents, TheCountsFormsReadAsTheManualSays) {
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
TEST(Documents, TheMarksFormsAndTheWrittenResultsAreThePrograms) {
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
TEST(Documents, TheManualsSharedInputCommandGivesTheRestOfTheFile) {
  static const std::regex command("\\{ markreport; cat; \\} < file");
  const std::string text = themanual().all();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, command)) << "the manual shows no shared input";
  char path[] = "/tmp/markreport-documents-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string file = "1\n70 and the rest\n";
  ASSERT_EQ(::write(fd, file.data(), file.size()), static_cast<ssize_t>(file.size()));
  ::close(fd);
  const std::string output = shelloutput(replaced(m[0].str(), "< file", ""), path);
  std::remove(path);
  const std::string rest = " and the rest\n";
  EXPECT_TRUE(output.size() >= rest.size() && output.substr(output.size() - rest.size()) == rest)
      << output;
}

// The figures the manual states are the code's: every pause in milliseconds is one of the
// wait's two, every time in seconds the drain's limit, every count of bytes a key's most, and
// each of them is stated.
TEST(Documents, TheManualStatesTheCodesFigures) {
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
