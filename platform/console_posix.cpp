#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console.hpp"
#include "platform/descriptor_posix.hpp"
#include "platform/keypress.hpp"
#include "platform/standardio.hpp"

namespace platform {
namespace {

constexpr char clearandhome[] = "\x1b[H\x1b[2J";

// How long the rest of a key press may take to follow its first bytes. Terminals send a key's
// bytes together; this only has to outlast a slow line.
constexpr int restofkeymilliseconds = 100;

// Whether the wait catches `signo` to restore the mode and then end by it: every signal whose
// default action ends the process, but SIGKILL, which cannot be caught. SIGSTOP cannot be
// caught either; the others here stop the process, continue it or are ignored, and SIGTSTP,
// the stop a user types, is handled on its own.
bool restoresthenends(int signo) {
  switch (signo) {
    case SIGKILL:
    case SIGSTOP:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
    case SIGCONT:
    case SIGCHLD:
    case SIGURG:
    case SIGWINCH:
      return false;
    default:
      return true;
  }
}

// The wait's terminal state, shared with the signal handlers. Only async-signal-safe calls
// touch it from there.
struct termios savedmode;
struct termios waitmode;
struct sigaction suspendaction;
struct sigaction previous[NSIG];
sigset_t guarded;  // every signal whose handler the wait installed

void onendingsignal(int signo) {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &savedmode);
  ::signal(signo, SIG_DFL);
  ::raise(signo);  // delivered on return from the handler, ending the process as usual
}

void onsuspend(int /*signo*/) {
  const int saved = errno;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &savedmode);
  ::signal(SIGTSTP, SIG_DFL);
  ::raise(SIGTSTP);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);  // stops here until continued
  ::sigprocmask(SIG_BLOCK, &tstp, nullptr);
  ::sigaction(SIGTSTP, &suspendaction, nullptr);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &waitmode);
  errno = saved;
}

// Installs a handler for `signo` unless the caller chose to ignore it, which stays so.
void guard(int signo, const struct sigaction& action) {
  if (::sigaction(signo, nullptr, &previous[signo]) != 0) return;  // not a signal here
  if (previous[signo].sa_handler == SIG_IGN) return;
  if (::sigaction(signo, &action, nullptr) == 0) sigaddset(&guarded, signo);
}

void install() {
  struct sigaction action {};
  sigfillset(&action.sa_mask);  // no handler interrupts another
  action.sa_handler = onendingsignal;
  sigemptyset(&guarded);
  for (int signo = 1; signo < NSIG; ++signo) {
    if (restoresthenends(signo)) guard(signo, action);
  }
  suspendaction = action;
  suspendaction.sa_handler = onsuspend;
  guard(SIGTSTP, suspendaction);
}

void uninstall() {
  for (int signo = 1; signo < NSIG; ++signo) {
    if (sigismember(&guarded, signo) == 1) ::sigaction(signo, &previous[signo], nullptr);
  }
}

// Takes one key press whole, however many bytes it sends.
void readkey() {
  unsigned char key[32];
  std::size_t size = 0;
  do {
    const long got =
        readdescriptor(STDIN_FILENO, reinterpret_cast<char*>(key) + size, sizeof key - size);
    if (got <= 0) return;  // the terminal has gone
    size += static_cast<std::size_t>(got);
  } while (size < sizeof key && !holdswholekey(key, size) &&
           inputwithin(STDIN_FILENO, restofkeymilliseconds));
}

// Whether the terminal on `fd` is this process's, and the process runs in its foreground: a
// background job leaves the screen alone, and is not stopped for touching it.
bool inforeground(int fd) {
  return ::tcgetpgrp(fd) == ::getpgrp();
}

}  // namespace

void clearscreen() {
  if (outputisterminal()) {
    if (inforeground(STDOUT_FILENO)) {
      writedescriptor(STDOUT_FILENO, clearandhome, sizeof clearandhome - 1);
    }
    return;
  }
  // Output is redirected: the control bytes go to the terminal, never into the output.
  const int tty = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return;
  if (inforeground(tty)) writedescriptor(tty, clearandhome, sizeof clearandhome - 1);
  ::close(tty);
}

void waitkey() {
  if (::tcgetattr(STDIN_FILENO, &savedmode) != 0) return;  // not a terminal: nothing to wait on
  waitmode = savedmode;
  waitmode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  waitmode.c_cc[VMIN] = 1;
  waitmode.c_cc[VTIME] = 0;

  // Handlers go in before the mode changes, so no signal can find the wait mode unguarded.
  install();
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &waitmode) == 0) readkey();
  // No handler may run between the restore and the handlers' removal: one that suspended there
  // would set the wait mode again on resuming. Signals that came meanwhile are delivered after,
  // to the caller's handlers.
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &guarded, &before);
  // The restore also drops whatever is still pending, the rest of a pasted burst among it, so
  // that nothing of the key reaches the next program.
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedmode);
  uninstall();
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace platform
