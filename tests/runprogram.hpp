// Runs the real executable with its standard input and output on pipes.
#pragma once

#include <functional>
#include <string>

struct programrun {
  std::string output;
  int status;            // the exit status, or 128 + the signal that ended it
  long peakresidentkib;  // the child's peak resident set size
};

// `feed` writes the program's input to the descriptor it is given; the pipe is closed after.
programrun runprogram(const std::function<void(int)>& feed);
programrun runprogram(const std::string& input);

// Writes all of `data` to `fd`; false once the reader has gone.
bool writeall(int fd, const char* data, std::size_t size);
