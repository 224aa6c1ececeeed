#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/descriptor_posix.hpp"
#include "platform/standardio.hpp"

namespace platform {
namespace {

// How often a read from a terminal apart from the program looks whether its launcher is still
// there: soon enough that the program is gone before the user types the next line.
constexpr int launcherwatchmilliseconds = 200;

// The process that started the program, when standard input is a terminal that is not the
// program's controlling terminal (`setsid -w markreport`); 0 otherwise. No signal of that
// terminal's keys reaches the program: Ctrl-C or Ctrl-Z at a prompt ends or stops only the
// launcher, whose shell then takes the terminal back. Taken as the program starts, before its
// first prompt, so that a launcher ended at that prompt is not taken for one that never was.
pid_t apartlauncher() {
  if (::isatty(STDIN_FILENO) != 1 || foregroundof(STDIN_FILENO) != 0) return 0;
  return ::getppid();
}

const pid_t launcher = apartlauncher();

}  // namespace

// From a terminal apart from the program, the read goes on only while the launcher does: once
// it has gone, the program ends as a hang-up ends it, and so never reads the terminal behind the
// shell. Where hang-ups are ignored, it lets the terminal go instead: its input ends there, and
// with no terminal on standard input there is no final wait either.
long readinput(char* buffer, std::size_t capacity) {
  if (launcher != 0) {
    while (!inputwithin(STDIN_FILENO, launcherwatchmilliseconds)) {
      if (::getppid() != launcher) {
        ::raise(SIGHUP);
        const int none = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (none >= 0 && none != STDIN_FILENO) {
          ::dup2(none, STDIN_FILENO);
          ::close(none);
        }
        return 0;
      }
    }
  }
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
