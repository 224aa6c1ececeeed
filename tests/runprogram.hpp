// Runs the real executable with its standard input and output on pipes.
#pragma once

#include <functional>
#include <string>

struct programrun {
  std::string output;
  int status;            // the exit status, or 128 + the signal that ended it
  long peakresidentkib;  // the child's peak resident set size
  double cpuseconds;     // the child's processor time, user and system
};

// How the pipes are handed to the program.
struct pipesetup {
  bool nonblockinginput = false;   // the program's end of its input pipe is non-blocking
  bool nonblockingoutput = false;  // the same for its output, which is also full at the start
};

// `feed` writes the program's input to the descriptor it is given; the pipe is closed after.
// With a full output, what filled it is left out of the output returned, which is read only
// after a pause, as a slow reader would.
programrun runprogram(const std::function<void(int)>& feed, pipesetup setup = {});
programrun runprogram(const std::string& input);

// Writes all of `data` to `fd`; false once the reader has gone.
bool writeall(int fd, const char* data, std::size_t size);
