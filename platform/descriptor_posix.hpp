// Reads and writes on POSIX descriptors. A call that was interrupted, or that found a descriptor
// left non-blocking by someone else not ready (it is waited on), never looks like the end of
// input or an error: it is made again, or, for writesome, its caller is told to make it again.
#pragma once

#include <unistd.h>

#include <cstddef>

namespace platform {

// Reads up to `capacity` bytes from `fd`, waiting for at least one. Returns how many were
// read, 0 at the end of input, or -1 on an error.
long readdescriptor(int fd, char* buffer, std::size_t capacity);

// After a write to `fd` failed: 0 when it was interrupted, or the descriptor is non-blocking
// and is now ready again, so that the write is to be made again; -1 on a real error.
long afterwritefailed(int fd);

// Writes some of the `size` bytes to `fd`: returns how many, 0 when none could be written yet
// and the call is to be made again, or -1 on an error. Inline, and with nothing to keep across
// the system call, since a prompt costs one such call.
inline long writesome(int fd, const char* data, std::size_t size) {
  const ssize_t put = ::write(fd, data, size);
  return put >= 0 ? static_cast<long>(put) : afterwritefailed(fd);
}

// Writes all `size` bytes to `fd`; false when that failed.
bool writedescriptor(int fd, const char* data, std::size_t size);

// Waits up to `milliseconds` for `fd` to have input; false when none came.
bool inputwithin(int fd, int milliseconds);

}  // namespace platform
