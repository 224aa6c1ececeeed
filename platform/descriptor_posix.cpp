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

// What is left of a write that one call did not finish.
bool writerest(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put >= 0) {
      data += put;
      size -= static_cast<std::size_t>(put);
    } else if (wouldblock(errno)) {
      awaitready(fd, POLLOUT);
    } else if (errno != EINTR) {
      return false;
    }
  }
  return true;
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
  // Usually one call writes it all; only then is no loop needed.
  const ssize_t put = ::write(fd, data, size);
  if (put >= 0 && static_cast<std::size_t>(put) == size) return true;
  if (put > 0) return writerest(fd, data + put, size - static_cast<std::size_t>(put));
  return writerest(fd, data, size);
}

bool inputwithin(int fd, int milliseconds) {
  pollfd ready{fd, POLLIN, 0};
  int found = 0;
  while ((found = ::poll(&ready, 1, milliseconds)) < 0 && errno == EINTR) {
  }
  return found > 0;
}

}  // namespace platform
