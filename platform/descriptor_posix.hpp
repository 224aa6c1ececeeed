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

// After a write to `fd` failed: whether to make it again, because it was interrupted, or because
// the descriptor is non-blocking and, waited on, has room again; false on a real error.
bool retrywrite(int fd);

// Writes some of the `size` bytes to `fd`: returns how many, 0 when none could be written yet
// and the call is to be made again, or -1 on an error. It keeps nothing across the system call,
// so that the caller saves nothing around it.
inline long writesome(int fd, const char* data, std::size_t size) {
  const ssize_t put = ::write(fd, data, size);
  if (put >= 0) return static_cast<long>(put);
  return retrywrite(fd) ? 0 : -1;
}

// Writes all `size` bytes to `fd`; false when that failed.
bool writedescriptor(int fd, const char* data, std::size_t size);

// Waits up to `milliseconds` for `fd` to have input; false when none came.
bool inputwithin(int fd, int milliseconds);

// The process group in the foreground of the terminal on `fd`; 0 when that terminal is apart
// from the process, not its controlling terminal (`setsid -w`), which neither job control nor
// the signals of its keys reach; -1 on another failure. errno stays as it was, for the signal
// handlers.
pid_t foregroundof(int fd);

}  // namespace platform
