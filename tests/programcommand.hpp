// How the tests start the program: its executable, behind the runner the build names for it
// (qemu-user for another architecture, Wine for Windows), if any. The runner's words are
// separated by blanks, so none of them may hold one. MARKREPORT_PROGRAM in the environment
// names another executable built for the same system to test in place of the build's own,
// such as the one a package installs.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "dialoguetext.hpp"

// True when the program runs under an emulator or another runner, so that its system calls,
// memory and processor time are partly the runner's own.
inline constexpr bool behindrunner = MARKREPORT_RUNNER[0] != '\0';

// The runner's words, then the program's path.
inline std::vector<std::string> programcommand() {
  std::vector<std::string> words;
  std::istringstream runner(MARKREPORT_RUNNER);
  for (std::string word; runner >> word;) words.push_back(word);
  const char* other = std::getenv("MARKREPORT_PROGRAM");
  words.emplace_back(other != nullptr && other[0] != '\0' ? other : MARKREPORT_PATH);
  return words;
}

// The bytes the program under test writes `text` as: a line feed is its platform's line break.
inline std::string aswritten(const std::string& text) {
  return MARKREPORT_CRLF ? crlf(text) : text;
}

// `word` quoted for `sh -c`, so that a path holding blanks, quotes or `$` is taken as it is.
inline std::string shellword(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      quoted += "'\\''";  // end the quote, a quoted quote, quote again
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// The program's command as one line for `sh -c`, each word quoted.
inline std::string programcommandline() {
  std::string line;
  for (const std::string& word : programcommand()) {
    if (!line.empty()) line += ' ';
    line += shellword(word);
  }
  return line;
}

// An argument vector for exec over `words`, which must outlive it.
inline std::vector<char*> argumentvector(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}
