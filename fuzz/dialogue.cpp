// The whole dialogue over arbitrary input, in process: it ends, stays inside the mark table (the
// address sanitizer watches it), and writes exactly what an independent model of the dialogue
// writes, with the same exit status.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dialoguetext.hpp"
#include "memoryconsole.hpp"
#include "numtext/formatreal.hpp"
#include "reference/reference.hpp"
#include "report/marktable.hpp"

int markreportmain();  // the program's main, renamed for this build

namespace {

// The input as the rules read it, through the test references' readers: white space is
// skipped before each number, and once a read has failed no later read consumes or stores.
class modelinput {
 public:
  explicit modelinput(std::string_view text) : text_(text) {}

  template <class Reference, class Value>
  void read(Reference reference, Value& target) {
    if (failed_) return;
    while (at_ < text_.size() && std::string_view(" \t\n\v\f\r").find(text_[at_]) != npos) ++at_;
    if (at_ == text_.size()) {
      failed_ = true;
      return;
    }
    const auto result = reference(text_.substr(at_));
    at_ += result.consumed;
    if (result.ok) {
      target = result.value;
    } else {
      failed_ = true;
    }
  }
  bool failed() const { return failed_; }

 private:
  static constexpr std::size_t npos = std::string_view::npos;
  std::string_view text_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

struct modelrun {
  std::string output;
  int status;
};

// The dialogue with the program's choices (a count above the table's room is its room, everything
// starts at 0, a count of zero gives zeros), plain single-precision statistics and the reference
// writer.
modelrun model(std::string_view text) {
  modelinput input(text);
  std::string output = countprompt;
  std::int16_t n = 0;
  input.read(readintreference, n);
  const int count = n > markcapacity ? markcapacity : n;
  std::array<float, markcapacity> marks{};
  for (int i = 0; i < count; ++i) {
    output += prompt(i + 1);
    input.read(readrealreference, marks[static_cast<std::size_t>(i)]);
  }
  float sum = 0.0f;
  int below = 0, above = 0;
  for (int i = 0; i < count; ++i) sum = marks[static_cast<std::size_t>(i)] + sum;
  const auto bycount = [count](float value) {
    return count == 0 ? 0.0f : value / static_cast<float>(count);
  };
  const float average = bycount(sum);
  for (int i = 0; i < count; ++i) {
    below += marks[static_cast<std::size_t>(i)] < average ? 1 : 0;
    above += marks[static_cast<std::size_t>(i)] > average ? 1 : 0;
  }
  output += report(writereference(average, numtext::decimals),
                   writereference(bycount(static_cast<float>(below) * 100.0f), numtext::decimals),
                   writereference(bycount(static_cast<float>(above) * 100.0f), numtext::decimals));
  return {output, input.failed() ? 1 : 0};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  resetconsole(input);
  const int status = markreportmain();
  const modelrun expected = model(input);
  if (consoleoutput() != expected.output || status != expected.status) std::abort();
  return 0;
}
