// The console on POSIX terminals: the screen cleared with two control sequences, and the final
// wait for one key, which sets the terminal's mode for it, takes the key with whatever follows
// it, and puts the user's mode back on every way out: the key, an ending signal, a stop.
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <initializer_list>

#include "platform/console.hpp"
#include "platform/descriptor_posix.hpp"
#include "platform/standardio.hpp"
#include "platform/waitburst.hpp"

namespace platform {
namespace {

// Written in one piece, which every terminal since the VT100 understands.
constexpr char clearandhome[] =
    "\x1b[H"    // CUP: the cursor to the top-left corner
    "\x1b[2J";  // ED 2: the whole screen erased

// One read takes a whole input queue of a Linux terminal (4096 bytes), so a paste is dropped in
// few calls; any size would do.
constexpr std::size_t drainbytes = 4096;

// Whether the wait catches `signo` to restore the mode and then end by it: every signal whose
// default action ends the process. The rest, named where the system has them, are left out:
// SIGKILL and SIGSTOP cannot be caught; the stops are handled on their own; SIGCONT brings the
// wait mode back; and those ignored by default end nothing (on the systems with SIGINFO, the
// BSDs and macOS, SIGIO is ignored by default too).
bool endsbydefault(int signo) {
  switch (signo) {
    case SIGKILL:
    case SIGSTOP:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
    case SIGCONT:
    case SIGCHLD:
    case SIGURG:
#if defined(SIGWINCH)
    case SIGWINCH:
#endif
#if defined(SIGINFO)
    case SIGINFO:
    case SIGIO:
#endif
      return false;
    default:
      return true;
  }
}

// Slots for every signal number. NSIG covers them on Linux and macOS; FreeBSD's real-time
// signals run past its NSIG (32) up to SIGRTMAX, below _SIG_MAXSIG.
#if defined(_SIG_MAXSIG)
constexpr int signalslots = _SIG_MAXSIG + 1;
#else
constexpr int signalslots = NSIG;
#endif

int lastsignal() {
#if defined(SIGRTMAX)
  return SIGRTMAX < signalslots ? SIGRTMAX : signalslots - 1;
#else
  return signalslots - 1;
#endif
}

// The wait's hold on the terminal, shared with the signal handlers, which touch it with
// async-signal-safe calls only. Its transitions are the functions below that name it.
struct terminalhold {
  struct termios usermode;  // what the wait puts back
  struct termios waitmode;  // the user's mode as the wait needs it
  // Whether the wait's mode belongs on the terminal: from before it is first set until the end.
  volatile sig_atomic_t active;
  // Whether the mode the program last put on the terminal is the wait's (1) or the user's (0).
  volatile sig_atomic_t waitmodeon;
  // Whether the terminal refused the wait's mode (1).
  volatile sig_atomic_t refused;
};
terminalhold hold;

struct sigaction stopaction;
struct sigaction previous[signalslots];
sigset_t guarded;  // every signal whose handler the wait installed

enum class terminalrole { foreground, background, notcontrolling };

// How the process stands to the terminal on `fd`: in its foreground or background, or apart
// from it. errno stays as it was, for the handlers.
terminalrole roleof(int fd) {
  const pid_t owner = foregroundof(fd);
  if (owner == 0) return terminalrole::notcontrolling;
  return owner == ::getpgrp() ? terminalrole::foreground : terminalrole::background;
}

// Whether the terminal on `fd` may be changed now without job control stepping in. A background
// job leaves the terminal alone, and is not stopped for it.
bool inforeground(int fd) {
  return roleof(fd) != terminalrole::background;
}

// What came of a try to set the terminal's mode.
enum class modeset { done, background, failed };

// Sets `mode` on the terminal, only from the foreground. The stops are not blocked meanwhile, so
// a move to the background in between stops the call (SIGTTOU) instead of letting it through;
// it is made again once the process runs in the foreground.
modeset setmode(const struct termios& mode, int when) {
  while (inforeground(STDIN_FILENO)) {
    if (::tcsetattr(STDIN_FILENO, when, &mode) == 0) return modeset::done;
    if (errno != EINTR) return modeset::failed;
  }
  return modeset::background;
}

bool samemode(const struct termios& a, const struct termios& b) {
  if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_cflag != b.c_cflag ||
      a.c_lflag != b.c_lflag) {
    return false;
  }
  for (std::size_t i = 0; i < NCCS; ++i) {
    if (a.c_cc[i] != b.c_cc[i]) return false;
  }
  return true;
}

// The user's mode as the wait needs it; everything else stays as the user set it.
struct termios waitmodefor(const struct termios& user) {
  struct termios mode = user;
  mode.c_lflag &= static_cast<tcflag_t>(~ICANON);  // a key, not a line, ends the read
  mode.c_lflag &= static_cast<tcflag_t>(~ECHO);    // the key is not shown
  // Without flow control Ctrl-S and Ctrl-Q are keys like any other: Ctrl-S would stop the
  // terminal's output instead of ending the wait, and leave it stopped for the next program.
  mode.c_iflag &= static_cast<tcflag_t>(~IXON);
  // ISIG stays, so that Ctrl-C and Ctrl-Z still signal; the output flags stay too. On a
  // terminal that is not the controlling one, their signals would go to whoever runs in its
  // foreground (the shell's `setsid -w`), never to the program, which would stay behind reading
  // a terminal its shell has taken back: there they are keys like any other.
  if (roleof(STDIN_FILENO) == terminalrole::notcontrolling) {
    mode.c_lflag &= static_cast<tcflag_t>(~ISIG);
  }
  mode.c_cc[VMIN] = 1;   // a read waits for one byte, whatever the user set
  mode.c_cc[VTIME] = 0;  // and for as long as it takes
  return mode;
}

// The hold's transitions. The mode on the terminal becomes the user's, the one to put back.
void adoptusermode(const struct termios& mode) {
  hold.usermode = mode;
  hold.waitmode = waitmodefor(mode);
}

modeset putwaitmode() {
  const modeset result = setmode(hold.waitmode, TCSANOW);
  if (result == modeset::done) hold.waitmodeon = 1;
  return result;
}

modeset putusermode(int when) {
  const modeset result = setmode(hold.usermode, when);
  if (result == modeset::done) hold.waitmodeon = 0;
  return result;
}

// Whether `mode`, found on the terminal, is what SIGSTOP left behind: the wait's mode, which the
// program itself put on last. A caught stop puts the user's mode back first, and after it any
// mode is one the user (or the shell) set meanwhile, the wait's own included.
bool leftbystop(const struct termios& mode) {
  return hold.waitmodeon == 1 && samemode(mode, hold.waitmode);
}

// The wait takes the terminal, from the foreground only: at its start and after every continue,
// the user's mode being the one the terminal holds then, set with `stty` while the program was
// stopped, say, whatever it is, unless the stop left it. A mode the terminal refuses is noted:
// the wait then reads in the user's mode, a line.
void taketerminal() {
  if (hold.active == 0 || !inforeground(STDIN_FILENO)) return;
  struct termios now {};
  if (::tcgetattr(STDIN_FILENO, &now) == 0 && !leftbystop(now)) adoptusermode(now);
  if (putwaitmode() == modeset::failed) hold.refused = 1;
}

void restorethenend(int signo) {
  putusermode(TCSANOW);
  ::signal(signo, SIG_DFL);
  ::raise(signo);  // delivered on return from the handler, ending the process as usual
}

// A stop, typed or sent: the user's mode goes back first, then the process stops as it would
// have. Where the kernel drops the stop (an orphaned process group: a terminal window's first
// program, or one under `script` or `screen`), the process goes on at once and the wait takes
// the terminal back, as it does after a continue.
void onstop(int signo) {
  const int saved = errno;
  putusermode(TCSANOW);
  ::signal(signo, SIG_DFL);
  ::raise(signo);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, signo);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // stops here until continued
  ::sigprocmask(SIG_BLOCK, &stop, nullptr);
  ::sigaction(signo, &stopaction, nullptr);
  taketerminal();
  errno = saved;
}

// Every continue, after any stop (SIGSTOP among them, which cannot be caught): the wait takes
// the terminal back in the foreground; in the background the terminal is left alone until the
// job is brought back, which continues it again.
void oncontinue(int /*signo*/) {
  const int saved = errno;
  taketerminal();
  errno = saved;
}

// Installs a handler for `signo` unless the caller chose to ignore it, which stays so.
void catchone(int signo, const struct sigaction& action) {
  if (::sigaction(signo, nullptr, &previous[signo]) != 0) return;  // not a signal here
  if (previous[signo].sa_handler == SIG_IGN) return;
  if (::sigaction(signo, &action, nullptr) == 0) sigaddset(&guarded, signo);
}

void catchsignals() {
  // No handler interrupts another, but for the stops that a tcsetattr from the background
  // raises: blocked, they would let it through.
  struct sigaction action {};
  sigfillset(&action.sa_mask);
  sigdelset(&action.sa_mask, SIGTTOU);
  sigdelset(&action.sa_mask, SIGTTIN);
  action.sa_handler = restorethenend;
  sigemptyset(&guarded);
  for (int signo = 1; signo <= lastsignal(); ++signo) {
    if (endsbydefault(signo)) catchone(signo, action);
  }
  stopaction = action;
  stopaction.sa_handler = onstop;
  for (int signo : {SIGTSTP, SIGTTIN, SIGTTOU}) catchone(signo, stopaction);
  struct sigaction continueaction = action;
  continueaction.sa_handler = oncontinue;
  catchone(SIGCONT, continueaction);
}

void releasesignals() {
  for (int signo = 1; signo <= lastsignal(); ++signo) {
    if (sigismember(&guarded, signo) == 1) ::sigaction(signo, &previous[signo], nullptr);
  }
}

// Whether the terminal on `fd` has gone (its window closed, its line hung up), after a read of
// it found the end or failed. A gone terminal answers nothing about itself; but the read of a
// pseudo-terminal whose window closes fails a moment before the hang-up that follows, so a
// terminal that still answers has gone too unless the process reads it from the background,
// where the system refuses the read (SIGTTIN ignored, an orphaned process group): that read
// failed on a terminal still there.
bool terminalgone(int fd) {
  struct termios now {};
  return ::tcgetattr(fd, &now) != 0 || roleof(fd) != terminalrole::background;
}

// After a read at the wait found the end or failed: a terminal that has gone ends the program as
// the hang-up that goes with it would end it, whichever of the two comes first (where hang-ups
// are ignored, the wait ends as after a key); on a terminal still there the read failed. Whether
// the wait may end as after a key.
bool endofinput() {
  if (!terminalgone(STDIN_FILENO)) return false;
  ::raise(SIGHUP);
  return true;
}

// Takes one key press, then drops what follows it until the terminal has been quiet for the
// pause, within the drain's limit: the rest of the key's bytes, and of a paste that arrives
// within those bounds, never reach the next program. False when a read failed.
bool takekey() {
  char bytes[drainbytes];
  long got = readdescriptor(STDIN_FILENO, bytes, sizeof bytes);
  if (got <= 0) return endofinput();  // no key can come
  const auto limit = std::chrono::steady_clock::now() + drainlimit;
  std::size_t taken = static_cast<std::size_t>(got);
  while (std::chrono::steady_clock::now() < limit &&
         inputwithin(STDIN_FILENO, drainpause(taken > keybytes, limit))) {
    got = readdescriptor(STDIN_FILENO, bytes, sizeof bytes);
    if (got <= 0) return endofinput();                              // after the key
    if (taken <= keybytes) taken += static_cast<std::size_t>(got);  // counted until a paste shows
  }
  return true;
}

// The end of the wait puts the user's mode back, dropping whatever is still pending, so that
// nothing of the key reaches the next program; whether the terminal has it. In the background
// (SIGSTOP, then `bg`) the terminal is the shell's and is left alone, but for the wait's own
// mode, left on by the stop, which only the program can take off: the change is made anyway,
// and the system stops the program for it (SIGTTOU) until it is brought back, or refuses it
// where no shell can bring it back.
bool giveterminalback() {
  for (;;) {
    const modeset result = putusermode(TCSAFLUSH);
    if (result != modeset::background) return result == modeset::done;
    struct termios now {};
    if (::tcgetattr(STDIN_FILENO, &now) != 0) return true;  // gone: there is nothing to put back
    if (!leftbystop(now)) return true;                      // the shell's mode, or the user's
    if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &hold.usermode) == 0) {
      hold.waitmodeon = 0;
      return true;
    }
    if (errno != EINTR) return false;
  }
}

}  // namespace

bool clearscreen() {
  if (outputisterminal()) {
    if (!inforeground(STDOUT_FILENO)) return true;
    return writedescriptor(STDOUT_FILENO, clearandhome, sizeof clearandhome - 1);
  }
  // Output is redirected: the control bytes go to the terminal, never into the output.
  const int tty = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return true;  // no terminal to clear
  const bool cleared =
      !inforeground(tty) || writedescriptor(tty, clearandhome, sizeof clearandhome - 1);
  ::close(tty);
  return cleared;
}

bool waitkey() {
  struct termios mode {};
  if (::tcgetattr(STDIN_FILENO, &mode) != 0) return true;  // not a terminal: nothing to wait on
  adoptusermode(mode);
  hold.waitmodeon = 0;
  hold.refused = 0;

  // Handlers go in before the mode changes, so no signal can find the wait mode unguarded.
  catchsignals();
  hold.active = 1;
  // A continue that landed inside this first mode change would find the wait's mode on before
  // the hold says the program put it there, and take it for the user's. Held back, it comes
  // after, and takes the terminal again with the hold in step. (The handlers' own takes hold
  // back every signal but the stops that let a call from the background through.)
  sigset_t continuing, mask;
  sigemptyset(&continuing);
  sigaddset(&continuing, SIGCONT);
  ::sigprocmask(SIG_BLOCK, &continuing, &mask);
  taketerminal();
  ::sigprocmask(SIG_SETMASK, &mask, nullptr);
  const bool keyread = takekey();
  // From here no handler takes the terminal again, and a stop before the restore leaves the
  // user's mode as every stop does.
  hold.active = 0;
  const bool givenback = giveterminalback();
  releasesignals();
  return keyread && givenback && hold.refused == 0;
}

}  // namespace platform
