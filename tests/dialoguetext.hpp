// The texts the dialogue writes, for the tests that expect them.
#pragma once

#include <string>

inline const std::string countprompt = "Enter number of Lessons : ";

// The prompt for the mark of lesson `lesson`.
inline std::string prompt(int lesson) {
  return std::to_string(lesson) + ") Enter Mark:";
}

// The prompts for marks 1 to `count`.
inline std::string prompts(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += prompt(i);
  return text;
}

// The three report lines, with the numbers as written.
inline std::string report(const std::string& average, const std::string& less,
                          const std::string& greater) {
  return "Average=" + average + "\n" + less + "% are less than average\n" + greater +
         "% are grater than average";
}

// The end of the report, after its last number: a run has written its whole report once this
// shows.
inline std::string reportending() {
  const std::string empty = report("", "", "");
  return empty.substr(empty.rfind('\n') + 1);
}

// A whole run's output: the count prompt, `count` mark prompts and the report.
inline std::string wholerun(int count, const std::string& average, const std::string& less,
                            const std::string& greater) {
  return countprompt + prompts(count) + report(average, less, greater);
}
