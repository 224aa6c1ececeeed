// The texts the dialogue writes, for the tests that expect them: the prompts, and the report on
// a run's marks as read, made by a model of the statistics that shares no code with the
// program's and written by the reference writer. The program's own statistics and writer are
// checked against literal values in their own tests.
#pragma once

#include <string>
#include <vector>

#include "numtext/formatreal.hpp"
#include "reference/reference.hpp"

inline const std::string countprompt = "Enter number of Lessons : ";

// The most marks a run asks for and reports on, as the manual promises a user: written here as
// the number itself, apart from the program's own constant, so that a change to that constant
// shows in the tests as a change a user would see.
inline constexpr int promisedcapacity = 100;

// Text as a terminal shows it, and as Windows writes it: each line feed a carriage return and a
// line feed.
inline std::string crlf(const std::string& text) {
  std::string shown;
  for (const char c : text) shown += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return shown;
}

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

// The report's lines, with its numbers as written: the one place that lists them.
inline std::string reportlines(const std::string& average, const std::string& less,
                               const std::string& greater) {
  return "Average=" + average + "\n" + less + "% are less than average\n" + greater +
         "% are grater than average";
}

// The report on `marks`, the marks as read: single precision throughout, the sum taken in
// order, and zeros for no marks.
inline std::string report(const std::vector<float>& marks) {
  const float count = static_cast<float>(marks.size());
  const auto bycount = [&](float value) { return marks.empty() ? 0.0f : value / count; };
  float sum = 0.0f;
  for (float mark : marks) sum = mark + sum;
  const float average = bycount(sum);
  int below = 0, above = 0;
  for (float mark : marks) {
    below += mark < average ? 1 : 0;
    above += mark > average ? 1 : 0;
  }
  const auto written = [](float value) { return writereference(value, numtext::decimals); };
  return reportlines(written(average), written(bycount(static_cast<float>(below) * 100.0f)),
                     written(bycount(static_cast<float>(above) * 100.0f)));
}

// The end of the report, after its last number: a run has written its whole report once this
// shows.
inline std::string reportending() {
  const std::string empty = reportlines("", "", "");
  return empty.substr(empty.rfind('\n') + 1);
}

// A whole run's output on `marks`, the marks as read: the count prompt, a prompt for each mark
// and the report.
inline std::string wholerun(const std::vector<float>& marks) {
  return countprompt + prompts(static_cast<int>(marks.size())) + report(marks);
}
