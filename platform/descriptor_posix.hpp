// Whole reads and writes on POSIX descriptors. Interrupted calls are retried, and a descriptor
// left non-blocking by someone else is waited on until it is ready, so neither ever looks like
// the end of input or an error.
#pragma once

#include <cstddef>

namespace platform {

// Reads up to `capacity` bytes from `fd`, waiting for at least one. Returns how many were
// read, 0 at the end of input, or -1 on an error.
long readdescriptor(int fd, char* buffer, std::size_t capacity);

// Writes all `size` bytes to `fd`; false when that failed.
bool writedescriptor(int fd, const char* data, std::size_t size);

// Waits up to `milliseconds` for `fd` to have input; false when none came.
bool inputwithin(int fd, int milliseconds);

}  // namespace platform
