// Runs the real executable with its standard input and output on pipes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "programcommand.hpp"

struct programrun {
  std::string output;
  int status;            // the exit status, or 128 + the signal that ended it
  long peakresidentkib;  // the child's peak resident set size
  double cpuseconds;     // the child's processor time, user and system
};

// How the program is started, and how its standard input and output are handed over.
struct pipesetup {
  bool nonblockinginput = false;   // the program's end of its input pipe is non-blocking
  bool nonblockingoutput = false;  // the same for its output, which is also full at the start
  int input = -1;   // a descriptor for standard input in place of the pipe; `feed` is not called
  int output = -1;  // a descriptor for standard output in place of the pipe; no output is read
  const char* shellcommand = nullptr;  // run by `sh -c` in place of the program
  std::vector<std::string> under;      // the words of a command that starts the program
};

// How long a run may take. A run that takes longer fails the test with what it wrote, and is
// ended, with everything it started, before the run returns; far longer than any run takes,
// and shorter than the test's own time limit.
inline constexpr int rundeadlineseconds = 60;

// `feed` writes the program's input to the descriptor it is given; the pipe is closed after.
// With a full output, what filled it is left out of the output returned, which is read only
// after a pause, as a slow reader would.
programrun runprogram(const std::function<void(int)>& feed, pipesetup setup = {});
programrun runprogram(const std::string& input);

// Writes all of `data` to `fd`; false once the reader has gone.
bool writeall(int fd, const char* data, std::size_t size);
