#include "terminalsession.hpp"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "jobshell.hpp"
#include "processstate.hpp"
#include "programcommand.hpp"
#include "ptyio.hpp"
#include "runprogram.hpp"

namespace {

// Whether a pseudo-terminal can be had here: not, for one, in a chroot without /dev/pts.
bool pseudoterminals() {
  int master = -1, slave = -1;
  if (!openterminal(master, slave)) return false;
  ::close(master);
  ::close(slave);
  return true;
}

}  // namespace

bool samemode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

bool hasmode(int fd, const termios& mode) {
  termios now{};
  return ::tcgetattr(fd, &now) == 0 && samemode(now, mode);
}

namespace {

// The flags a difference names by name; the others it gives as bits.
struct namedflag {
  int word;  // 0 input, 1 output, 2 control, 3 local
  tcflag_t flag;
  const char* name;
};

const namedflag namedflags[] = {
    {0, IXON, "IXON"},     {0, ICRNL, "ICRNL"},   {0, IXOFF, "IXOFF"}, {1, OPOST, "OPOST"},
    {1, ONLCR, "ONLCR"},   {1, ONOCR, "ONOCR"},   {2, HUPCL, "HUPCL"}, {2, CREAD, "CREAD"},
    {3, ICANON, "ICANON"}, {3, ECHO, "ECHO"},     {3, ISIG, "ISIG"},   {3, ECHOCTL, "ECHOCTL"},
    {3, IEXTEN, "IEXTEN"}, {3, TOSTOP, "TOSTOP"}, {3, ECHOE, "ECHOE"},
};

// The flags in `bits` of flag word `word`, by name where they have one.
std::string flagnames(int word, tcflag_t bits) {
  std::string names;
  for (const namedflag& f : namedflags) {
    if (f.word != word || (bits & f.flag) == 0) continue;
    names += std::string(names.empty() ? "" : " ") + f.name;
    bits &= static_cast<tcflag_t>(~f.flag);
  }
  if (bits != 0) {
    char rest[24];
    std::snprintf(rest, sizeof rest, "%s0x%lx", names.empty() ? "" : " ",
                  static_cast<unsigned long>(bits));
    names += rest;
  }
  return names;
}

}  // namespace

std::string modedifference(const termios& want, const termios& now) {
  std::string difference;
  const auto word = [&](int index, const char* name, tcflag_t a, tcflag_t b) {
    if (a == b) return;
    difference += std::string(difference.empty() ? "" : "; ") + name + ":";
    if ((b & ~a) != 0) difference += " set " + flagnames(index, b & ~a);
    if ((a & ~b) != 0) difference += " cleared " + flagnames(index, a & ~b);
  };
  word(0, "c_iflag", want.c_iflag, now.c_iflag);
  word(1, "c_oflag", want.c_oflag, now.c_oflag);
  word(2, "c_cflag", want.c_cflag, now.c_cflag);
  word(3, "c_lflag", want.c_lflag, now.c_lflag);
  for (std::size_t i = 0; i < NCCS; ++i) {
    if (want.c_cc[i] == now.c_cc[i]) continue;
    char text[64];
    std::snprintf(text, sizeof text, "%sc_cc[%zu]: %u, not %u", difference.empty() ? "" : "; ", i,
                  static_cast<unsigned>(now.c_cc[i]), static_cast<unsigned>(want.c_cc[i]));
    difference += text;
  }
  return difference;
}

std::string describestatus(int status) {
  if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    return "ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
           ::strsignal(WTERMSIG(status)) + ")";
  }
  return "status " + std::to_string(status);
}

termios waitmodeover(termios mode) {
  mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  mode.c_iflag &= static_cast<tcflag_t>(~IXON);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

void outputtonull() {
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, STDOUT_FILENO);
  ::close(null);
}

void ignorehangups() {
  ::signal(SIGHUP, SIG_IGN);
}

void ignorebackgroundreads() {
  ::signal(SIGTTIN, SIG_IGN);
}

void foregroundtoanother() {
  const pid_t holder = ::fork();
  if (holder != 0) {
    // The holder is in the foreground before the program starts.
    for (int i = 0; holder > 0 && i < deadlineseconds * 1000; ++i) {
      if (::tcgetpgrp(STDIN_FILENO) == holder) break;
      ::usleep(1000);
    }
    return;
  }
  ::setpgid(0, 0);
  ::signal(SIGTTOU, SIG_IGN);
  ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
  char byte = 0;
  while (::read(STDIN_FILENO, &byte, 1) > 0 || errno == EINTR) {
  }
  ::_exit(0);
}

bool runs(pid_t who) {
  const char state = processstate(who);
  return state != '?' && state != 'Z';
}

void Terminal::SetUp() {
  if (!pseudoterminals()) GTEST_SKIP() << "no pseudo-terminal can be opened here";
}

void Terminal::start(launch how, void (*prepare)()) {
  int pipefds[2] = {-1, -1};
  int inputfds[2] = {-1, -1};
  if (how == launch::outputpipe || how == launch::closedinput || how == launch::backgroundjob) {
    ASSERT_EQ(::pipe(pipefds), 0);
  }
  const bool pipedjob = how == launch::backgroundjob || how == launch::backgroundjobtoterminal;
  const bool background = pipedjob || how == launch::backgroundjobonterminal;
  if (how == launch::inputpipe || pipedjob) {
    ASSERT_EQ(::pipe(inputfds), 0);
    ASSERT_TRUE(writeall(inputfds[1], pipedinput.data(), pipedinput.size()));
    ::close(inputfds[1]);
  }
  int report[2] = {-1, -1};
  const bool reported = how == launch::foregroundjob || how == launch::nocontrollingterminal;
  if (reported) {
    ASSERT_EQ(::pipe(report), 0);
    ::fcntl(report[1], F_SETFD, FD_CLOEXEC);  // the job's exec closes it
  }
  // Made before the fork, so that the child only reads it.
  std::vector<std::string> words = under;
  for (std::string& word : programcommand()) words.push_back(std::move(word));
  const std::vector<char*> argv = argumentvector(words);
  pid = forkonterminal(master);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (report[0] >= 0) ::close(report[0]);
    asfromashell();
    if (prepare != nullptr) prepare();
    if (pipefds[1] >= 0) {
      ::dup2(pipefds[1], STDOUT_FILENO);
      ::close(pipefds[0]);
      ::close(pipefds[1]);
    }
    if (inputfds[0] >= 0) {
      ::dup2(inputfds[0], STDIN_FILENO);
      ::close(inputfds[0]);
    }
    if (how == launch::closedinput) ::close(STDIN_FILENO);
    if (background) runasjob(argv.data(), false, report[1]);
    if (how == launch::foregroundjob) runasjob(argv.data(), true, report[1]);
    if (how == launch::nocontrollingterminal) runwithoutcontrollingterminal(argv.data(), report[1]);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  if (pipefds[1] >= 0) {
    ::close(pipefds[1]);
    pipeout = pipefds[0];
  }
  if (inputfds[0] >= 0) ::close(inputfds[0]);
  slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  ASSERT_EQ(::tcgetattr(slave, &before), 0);
  program = pid;
  if (reported) {
    // The launcher tells the program's id.
    ::close(report[1]);
    pid_t started = 0;
    const ssize_t got = ::read(report[0], &started, sizeof started);
    if (how == launch::foregroundjob) {
      stopreports = report[0];
    } else {
      ::close(report[0]);
    }
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof started)) << "the launcher did not start it";
    ASSERT_GT(started, 0);
    program = started;
  }
  if (how == launch::foregroundjob) {
    // The job leads its own process group, which owns the terminal once it runs, unless it
    // has stopped or ended at once.
    ASSERT_TRUE(within([this] {
      const char state = processstate(program);
      return ::tcgetpgrp(master) == program || state == 'T' || state == 'Z' || state == '?';
    })) << "the job neither took the terminal nor stopped nor ended";
  }
}

void Terminal::TearDown() {
  if (pid > 0 && !ended) {
    if (program > 0) ::kill(program, SIGKILL);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  // A program that has outlived its launcher, which then no longer waits for it.
  if (ended && program > 0 && program != pid && runs(program)) ::kill(program, SIGKILL);
  for (int fd : {master, slave, pipeout, stopreports}) {
    if (fd >= 0) ::close(fd);
  }
  under.clear();
  pid = program = master = slave = pipeout = stopreports = -1;
  stopstold.clear();
  ended = false;
  screen.clear();
}

void Terminal::startunder(std::vector<std::string> command) {
  under = std::move(command);
}

testing::AssertionResult Terminal::sendsignal(pid_t who, int signo) {
  if (who <= 0) return testing::AssertionFailure() << "no process to signal: " << who;
  if (::kill(who, signo) != 0) return testing::AssertionFailure() << std::strerror(errno);
  return testing::AssertionSuccess();
}

testing::AssertionResult Terminal::bg() {
  return sendsignal(pid, SIGUSR1);
}

testing::AssertionResult Terminal::fg() {
  return sendsignal(pid, SIGUSR2);
}

bool Terminal::foreground() {
  return fg() &&
         within([this] { return ::tcgetpgrp(master) == program && processstate(program) == 'S'; });
}

void Terminal::type(const std::string& text) {
  ASSERT_TRUE(writeall(master, text.data(), text.size()));
}

bool Terminal::queued(int bytes) {
  return within([this, bytes] {
    int now = 0;
    return ::ioctl(slave, FIONREAD, &now) == 0 && now == bytes;
  });
}

bool Terminal::shows(const std::string& text) {
  return readuntil(master, screen, text, deadlineseconds);
}

bool Terminal::waitingforkey() {
  return modebecomes([](const termios& now) { return (now.c_lflag & (ICANON | ECHO)) == 0; });
}

testing::AssertionResult Terminal::modeunchanged() {
  if (modebecomes([this](const termios& now) { return samemode(before, now); })) {
    return testing::AssertionSuccess();
  }
  termios now{};
  if (::tcgetattr(slave, &now) != 0) {
    return testing::AssertionFailure()
           << "the terminal's mode cannot be read: " << std::strerror(errno);
  }
  return testing::AssertionFailure() << "the terminal's mode is not the one from before the "
                                        "program: "
                                     << modedifference(before, now);
}

bool Terminal::stopped() {
  return within([this] {
    return processstate(program) == 'T' && (program == pid || ::tcgetpgrp(master) == pid);
  });
}

bool Terminal::stopsreach(int count) {
  if (stopreports < 0) {
    ADD_FAILURE() << "only a job's stops are told";
    return false;
  }
  const auto reached = [&] { return stopstold.size() >= static_cast<std::size_t>(count); };
  return within([&] {
           while (!reached() && readsome(stopreports, stopstold, 0)) {
           }
           return reached() || hasended();
         }) &&
         reached();
}

bool Terminal::hasended() {
  if (!ended && pid > 0 && ::waitpid(pid, &endstatus, WNOHANG) == pid) ended = true;
  return ended;
}

bool Terminal::stillrunning(int milliseconds) {
  pause(milliseconds);
  return !hasended();
}

int Terminal::finish() {
  for (int i = 0; i < deadlineseconds * 100 && !hasended(); ++i) readsome(master, screen, 10);
  if (!ended) {
    ADD_FAILURE() << "the program did not end (state " << processstate(program)
                  << "); the screen showed:\n"
                  << screen;
    return -1;
  }
  while (readsome(master, screen, 50)) {
  }
  return endstatus;
}

testing::AssertionResult Terminal::endswith(int expected) {
  const int status = finish();
  if (status == -1) return testing::AssertionFailure() << "it did not end";
  if (WIFEXITED(status) && WEXITSTATUS(status) == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "it " << describestatus(status) << ", not with " << expected << "; the screen showed:\n"
         << screen;
}

testing::AssertionResult Terminal::endsbysignal(int signo) {
  const int status = finish();
  if (status == -1) return testing::AssertionFailure() << "it did not end";
  const bool bylauncher = program != pid;
  if (bylauncher ? WIFEXITED(status) && WEXITSTATUS(status) == 128 + signo
                 : WIFSIGNALED(status) && WTERMSIG(status) == signo) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << (bylauncher ? "its launcher " : "it ") << describestatus(status) << ", not by signal "
         << signo << "; the screen showed:\n"
         << screen;
}

std::string Terminal::leftoverinput() {
  termios look{};
  ::tcgetattr(slave, &look);
  const termios saved = look;
  look.c_lflag &= static_cast<tcflag_t>(~ICANON);  // a partial line counts too
  look.c_cc[VMIN] = 0;
  look.c_cc[VTIME] = 0;
  ::tcsetattr(slave, TCSANOW, &look);
  const int flags = ::fcntl(slave, F_GETFL);
  ::fcntl(slave, F_SETFL, flags | O_NONBLOCK);
  std::string left;
  char buffer[256];
  for (ssize_t got; (got = ::read(slave, buffer, sizeof buffer)) > 0;) {
    left.append(buffer, static_cast<std::size_t>(got));
  }
  ::fcntl(slave, F_SETFL, flags);
  ::tcsetattr(slave, TCSANOW, &saved);
  return left;
}

testing::AssertionResult Terminal::paste(const std::string& text, std::size_t piece,
                                         int gapmilliseconds) {
  const int flags = ::fcntl(master, F_GETFL);
  ::fcntl(master, F_SETFL, flags | O_NONBLOCK);
  std::size_t sent = 0;
  std::size_t pieceend = std::min(text.size(), piece);
  auto progress = std::chrono::steady_clock::now();
  while (sent < text.size() &&
         std::chrono::steady_clock::now() - progress < std::chrono::seconds(2)) {
    if (sent == pieceend) {
      pause(gapmilliseconds);
      pieceend = std::min(text.size(), sent + piece);
    }
    const ssize_t put = ::write(master, text.data() + sent, pieceend - sent);
    if (put > 0) {
      sent += static_cast<std::size_t>(put);
      progress = std::chrono::steady_clock::now();
    } else if (put < 0 && errno != EAGAIN && errno != EINTR) {
      break;
    } else {
      fd_set readable, writable;
      FD_ZERO(&readable);
      FD_SET(master, &readable);
      writable = readable;
      timeval wait{0, 10000};
      if (::select(master + 1, &readable, &writable, nullptr, &wait) > 0 &&
          FD_ISSET(master, &readable)) {
        readsome(master, screen, 0);
      }
    }
  }
  ::fcntl(master, F_SETFL, flags);
  if (sent == text.size()) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "the terminal took " << sent << " of " << text.size()
         << " bytes, then no more; the screen showed:\n"
         << screen.substr(screen.size() - std::min<std::size_t>(screen.size(), 400));
}

void Terminal::runtothewait(bool outputredirected) {
  ASSERT_TRUE(shows(outputredirected ? clearsequence : countprompt)) << screen;
  type("0\n");
  if (!outputredirected) {
    ASSERT_TRUE(shows(reportend)) << screen;
  }
  ASSERT_TRUE(waitingforkey()) << screen;
}

void Terminal::keytakenatthewait(const std::string& key) {
  ASSERT_TRUE(sendsignal(program, SIGSTOP));
  ASSERT_TRUE(stopped()) << screen;
  type(key);
  ASSERT_TRUE(queued(static_cast<int>(key.size()))) << "the key did not reach the terminal";
  ASSERT_TRUE(foreground()) << screen;
  ASSERT_TRUE(queued(0)) << "the wait did not take the key";
}

std::string Terminal::goaway(bool linedrops) {
  if (!linedrops) {
    ::close(master);
    master = -1;
    return "";
  }
#if defined(TIOCVHANGUP)
  if (::ioctl(slave, TIOCVHANGUP) == 0) return "";
  return std::string("a terminal line cannot be hung up here: ") + std::strerror(errno) +
         (errno == EPERM ? " (it needs root)" : "");
#else
  return "this system has no call that hangs up a terminal line";
#endif
}

void Terminal::pause(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
