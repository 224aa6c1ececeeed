#include "platform/descriptor_posix.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

bool wouldblock(int error) {
  return error == EAGAIN || error == EWOULDBLOCK;
}

// Waits until `fd` is ready for `events`; an error or hang-up counts as ready, so that the
// retried call reports it.
void awaitready(int fd, short events) {
  pollfd ready{fd, events, 0};
  while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}

// Goes on from a write's result `put` until all `size` bytes from `data` are written. Kept out
// of line so that the usual single write takes a short path.
[[gnu::noinline]] bool finishwrite(int fd, const char* data, std::size_t size, ssize_t put) {
  for (;;) {
    if (put >= 0) {
      data += put;
      size -= static_cast<std::size_t>(put);
      if (size == 0) return true;
    } else if (wouldblock(errno)) {
      awaitready(fd, POLLOUT);
    } else if (errno != EINTR) {
      return false;
    }
    put = ::write(fd, data, size);
  }
}

}  // namespace

long readdescriptor(int fd, char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(fd, buffer, capacity);
    if (got >= 0) return static_cast<long>(got);
    if (wouldblock(errno)) {
      awaitready(fd, POLLIN);
    } else if (errno != EINTR) {
      return -1;
    }
  }
}

bool writedescriptor(int fd, const char* data, std::size_t size) {
  if (size == 0) return true;
  // Usually one call writes it all, and needs no loop.
  const ssize_t put = ::write(fd, data, size);
  if (put >= 0 && static_cast<std::size_t>(put) == size) return true;
  return finishwrite(fd, data, size, put);
}

bool inputwithin(int fd, int milliseconds) {
  pollfd ready{fd, POLLIN, 0};
  int found = 0;
  while ((found = ::poll(&ready, 1, milliseconds)) < 0 && errno == EINTR) {
  }
  return found > 0;
}

}  // namespace platform
