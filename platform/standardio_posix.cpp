#include <sys/types.h>
#include <unistd.h>

#include "platform/descriptor_posix.hpp"
#include "platform/standardio.hpp"

namespace platform {

long readinput(char* buffer, std::size_t capacity) {
  return readdescriptor(STDIN_FILENO, buffer, capacity);
}

long writeoutput(const char* data, std::size_t size) {
  return writesome(STDOUT_FILENO, data, size);
}

bool outputisterminal() {
  return ::isatty(STDOUT_FILENO) == 1;
}

void giveback(std::size_t count) {
  // Fails harmlessly on pipes and on Linux terminals, which cannot be moved back; on FreeBSD and
  // macOS it succeeds on a terminal, where the offset means nothing to any reader.
  if (count > 0) ::lseek(STDIN_FILENO, -static_cast<off_t>(count), SEEK_CUR);
}

}  // namespace platform
