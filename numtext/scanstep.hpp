// What a number scanner reports after it has looked at a run of characters.
#pragma once

namespace numtext {

enum class scanstatus : unsigned char {
  more,    // every character was taken and the number may go on: feed more, or finish
  done,    // the number is complete; `stop` is the first character after it
  failed,  // no acceptable number; `stop` is the character that could not continue it
};

struct scanstep {
  const char* stop;
  scanstatus status;
};

// Scans one number from the text that `input` holds, across as many refills as it takes.
// `Input` has the text's `next` and `end`, which the scan moves and a refill replaces;
// `refill()`, which brings the next part, false when none comes; and `atend()`, whether the
// refill that brought none met the end of the input, which ends the number there (a failed read
// ends none). True when a
// whole number was taken into `state`; `input.next` is then just after it, and otherwise at the
// character that could not continue it.
template <class Input, class Scanner>
bool scanacross(Input& input, Scanner& state) {
  for (;;) {
    const scanstep step = scan(state, input.next, input.end);
    input.next = step.stop;
    if (step.status != scanstatus::more) return step.status == scanstatus::done;
    if (!input.refill()) return input.atend() && finish(state) == scanstatus::done;
  }
}

}  // namespace numtext
