// The whole dialogue over arbitrary input, in process: it ends, stays inside the mark table (the
// address sanitizer watches it), and writes exactly what an independent model of the dialogue
// writes, with the same exit status.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dialoguetext.hpp"
#include "memoryconsole.hpp"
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

// The dialogue with the program's choices (a count above the table's room is its room, and
// every mark starts at 0) and the tests' report on the marks as read.
modelrun model(std::string_view text) {
  modelinput input(text);
  std::int16_t n = 0;
  input.read(readintreference, n);
  std::vector<float> marks(static_cast<std::size_t>(std::clamp<int>(n, 0, markcapacity)));
  for (float& mark : marks) input.read(readrealreference, mark);
  return {wholerun(marks), input.failed() ? 1 : 0};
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
