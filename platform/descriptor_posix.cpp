#include "platform/descriptor_posix.hpp"

#include <sys/select.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

bool wouldblock(int error) {
  return error == EAGAIN || error == EWOULDBLOCK;
}

enum class direction { input, output };

// Waits until `fd` is ready in `way`, for at most `timeout` (forever when null); whether it is.
// An error or hang-up counts as ready, so that the call made again reports it. select() rather
// than poll(), which does not work on terminals everywhere (macOS answers POLLNVAL for them);
// the descriptors waited on are the low ones of standard I/O and the terminal.
bool awaitready(int fd, direction way, timeval* timeout) {
  for (;;) {
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(fd, &ready);
    fd_set* const reading = way == direction::input ? &ready : nullptr;
    fd_set* const writing = way == direction::output ? &ready : nullptr;
    const int found = ::select(fd + 1, reading, writing, nullptr, timeout);
    if (found >= 0 || errno != EINTR) return found > 0;
  }
}

// After a call on `fd` failed: true when it is to be made again, because it was interrupted or
// because the descriptor is non-blocking and is now ready in `way`.
bool retryafterfailure(int fd, direction way) {
  if (wouldblock(errno)) {
    awaitready(fd, way, nullptr);
    return true;
  }
  return errno == EINTR;
}

}  // namespace

long readdescriptor(int fd, char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(fd, buffer, capacity);
    if (got >= 0) return static_cast<long>(got);
    if (!retryafterfailure(fd, direction::input)) return -1;
  }
}

bool retrywrite(int fd) {
  return retryafterfailure(fd, direction::output);
}

bool writedescriptor(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const long put = writesome(fd, data, size);
    if (put < 0) return false;
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

bool inputwithin(int fd, int milliseconds) {
  // An interrupted wait starts again with what Linux leaves of the time, or with all of it.
  timeval timeout{};
  timeout.tv_sec = milliseconds / 1000;
  timeout.tv_usec = static_cast<suseconds_t>(milliseconds % 1000) * 1000;
  return awaitready(fd, direction::input, &timeout);
}

pid_t foregroundof(int fd) {
  const int saved = errno;
  pid_t owner = ::tcgetpgrp(fd);
  if (owner == -1 && errno == ENOTTY) owner = 0;
  errno = saved;
  return owner;
}

}  // namespace platform
