#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/terminal.hpp"

namespace platform {
namespace {

constexpr char clearandhome[] = "\x1b[H\x1b[2J";

void writeall(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
}

// The wait's terminal state, shared with the signal handlers. Only async-signal-safe calls
// touch it from there.
struct termios savedmode;
struct termios waitmode;
struct sigaction suspendaction;

constexpr int endingsignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void restoremode() {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &savedmode);
}

void onendingsignal(int signo) {
  restoremode();
  ::signal(signo, SIG_DFL);
  ::raise(signo);  // delivered on return from the handler, ending the process as usual
}

void onsuspend(int) {
  const int saved = errno;
  restoremode();
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::raise(SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);  // stops here until continued
  ::sigaction(SIGTSTP, &suspendaction, nullptr);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &waitmode);
  errno = saved;
}

struct handlers {
  struct sigaction ending[sizeof endingsignals / sizeof endingsignals[0]];
  struct sigaction suspend;
};

void install(handlers& previous) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  for (int signo : endingsignals) sigaddset(&action.sa_mask, signo);
  sigaddset(&action.sa_mask, SIGTSTP);
  action.sa_handler = onendingsignal;
  for (std::size_t i = 0; i < sizeof endingsignals / sizeof endingsignals[0]; ++i) {
    ::sigaction(endingsignals[i], nullptr, &previous.ending[i]);
    // A signal the caller chose to ignore stays ignored.
    if (previous.ending[i].sa_handler != SIG_IGN) ::sigaction(endingsignals[i], &action, nullptr);
  }
  suspendaction = action;
  suspendaction.sa_handler = onsuspend;
  ::sigaction(SIGTSTP, nullptr, &previous.suspend);
  if (previous.suspend.sa_handler != SIG_IGN) ::sigaction(SIGTSTP, &suspendaction, nullptr);
}

void uninstall(const handlers& previous) {
  for (std::size_t i = 0; i < sizeof endingsignals / sizeof endingsignals[0]; ++i) {
    ::sigaction(endingsignals[i], &previous.ending[i], nullptr);
  }
  ::sigaction(SIGTSTP, &previous.suspend, nullptr);
}

}  // namespace

void clearscreen() {
  if (::isatty(STDOUT_FILENO) == 1) {
    writeall(STDOUT_FILENO, clearandhome, sizeof clearandhome - 1);
    return;
  }
  // Output is redirected: the control bytes go to the terminal, never into the output.
  const int tty = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return;
  writeall(tty, clearandhome, sizeof clearandhome - 1);
  ::close(tty);
}

void waitkey() {
  if (::tcgetattr(STDIN_FILENO, &savedmode) != 0) return;  // not a terminal: nothing to wait on
  waitmode = savedmode;
  waitmode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  waitmode.c_cc[VMIN] = 1;
  waitmode.c_cc[VTIME] = 0;

  // Handlers go in before the mode changes, so no signal can find the wait mode unguarded.
  handlers previous;
  install(previous);
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &waitmode) == 0) {
    char key;
    while (::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    restoremode();
  }
  uninstall(previous);
}

}  // namespace platform
