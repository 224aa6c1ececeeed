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

}  // namespace numtext
