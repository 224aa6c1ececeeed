// Standard input and output as bytes, for the streams `cin` and `cout`.
#pragma once

#include <cstddef>

namespace platform {

// Reads up to `capacity` bytes of standard input into `buffer`. Returns how many were read,
// 0 when input has ended, or -1 when it can no longer be read.
long readinput(char* buffer, std::size_t capacity);

// Writes some of the `size` bytes (at least one) to standard output: returns how many, 0 when
// none could be written yet and the call is to be made again, or -1 when output has failed.
// Before it answers 0, it waits until standard output can take bytes (one left non-blocking
// and full, say), so that making the call again does not spin.
long writeoutput(const char* data, std::size_t size);

// Whether standard output is an interactive terminal.
bool outputisterminal();

// Moves standard input back by the `count` bytes that were read from it but not consumed, when
// it can be moved (a file), so that whoever reads it next starts where the program stopped.
void giveback(std::size_t count);

}  // namespace platform
