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

// After a call on `fd` failed: true when it is to be made again, because it was interrupted or
// because the descriptor is non-blocking and is now ready for `events`.
bool retryafterfailure(int fd, short events) {
  if (wouldblock(errno)) {
    awaitready(fd, events);
    return true;
  }
  return errno == EINTR;
}

}  // namespace

long readdescriptor(int fd, char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(fd, buffer, capacity);
    if (got >= 0) return static_cast<long>(got);
    if (!retryafterfailure(fd, POLLIN)) return -1;
  }
}

long afterwritefailed(int fd) {
  return retryafterfailure(fd, POLLOUT) ? 0 : -1;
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
  pollfd ready{fd, POLLIN, 0};
  int found = 0;
  while ((found = ::poll(&ready, 1, milliseconds)) < 0 && errno == EINTR) {
  }
  return found > 0;
}

}  // namespace platform
