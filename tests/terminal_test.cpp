// The program under a pseudo-terminal, as a user at a terminal runs it. Every wait has its own
// deadline, and a failure shows what the screen showed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "dialoguetext.hpp"
#include "platform/waitburst.hpp"
#include "processstate.hpp"
#include "ptyio.hpp"
#include "runprogram.hpp"
#include "tempfile.hpp"

namespace {

const std::string clearsequence = "\x1b[H\x1b[2J";
const std::string reportend = reportending();
constexpr int deadlineseconds = 10;

// Text as the terminal shows it: each line feed goes out as a carriage return and a line feed.
std::string onscreen(const std::string& text) {
  std::string shown;
  for (char c : text) shown += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return shown;
}

bool samemode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// What the program inherits from a shell: default signal actions, nothing blocked, and no core
// files from the signals that would write one.
void asfromashell() {
  for (int signo = 1; signo < NSIG; ++signo) ::signal(signo, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  const rlimit nocore{0, 0};
  ::setrlimit(RLIMIT_CORE, &nocore);
}

// The command the program is started under, its arguments in front of the program's path, when
// a test puts a fault into one of its system calls; empty to start the program itself. Made
// before the fork, so that the child only reads it.
std::vector<char*> underargv;
// And the program's own command, for every other run.
std::vector<std::string> programwords = programcommand();
const std::vector<char*> programargv = argumentvector(programwords);

[[noreturn]] void runprogramhere() {
  if (!underargv.empty()) {
    ::execvp(underargv[0], underargv.data());
    ::_exit(127);
  }
  ::execvp(programargv[0], programargv.data());
  ::_exit(127);
}

// The job of the small shell below, for its handlers; 0 until it is started.
volatile pid_t shelljob = 0;
// Where the small shell tells the test its job's process id, when the test asks; closed on exec.
int jobreport = -1;

// What a shell does for `bg`: the job goes on, in the background.
void continueinbackground(int /*signo*/) {
  if (shelljob > 0) ::kill(-shelljob, SIGCONT);
}

// And for `fg`: the job gets the terminal, then goes on.
void continueinforeground(int /*signo*/) {
  if (shelljob > 0) {
    ::tcsetpgrp(STDIN_FILENO, shelljob);
    ::kill(-shelljob, SIGCONT);
  }
}

// Runs the program as a shell runs a job: in a process group of its own, with a parent in the
// same session, so that job-control stops take effect. A foreground job owns the terminal; a
// background one does not. When a foreground job stops, the parent takes the terminal back, as
// a shell does, but leaves its mode as the job left it; SIGUSR1 to the parent is then `bg`, and
// SIGUSR2 `fg`. The parent survives a hang-up, and ends with the job's status (128 plus the
// signal that ended it), or 125 if a background job stopped for touching the terminal.
[[noreturn]] void runasjob(bool foreground) {
  struct sigaction hangup {};
  ::sigaction(SIGHUP, nullptr, &hangup);  // the job's, which the caller may have set to ignore
  ::signal(SIGHUP, SIG_IGN);
  ::signal(SIGTTOU, SIG_IGN);
  const pid_t job = ::fork();
  if (job < 0) ::_exit(126);
  if (job == 0) {
    ::setpgid(0, 0);
    if (foreground) ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    ::signal(SIGTTOU, SIG_DFL);
    ::sigaction(SIGHUP, &hangup, nullptr);
    runprogramhere();
  }
  ::setpgid(job, job);
  if (foreground) ::tcsetpgrp(STDIN_FILENO, job);
  shelljob = job;
  if (jobreport >= 0) {
    (void)!::write(jobreport, &job, sizeof job);
    ::close(jobreport);
  }
  ::signal(SIGUSR1, continueinbackground);
  ::signal(SIGUSR2, continueinforeground);
  for (;;) {
    int status = 0;
    if (::waitpid(job, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      ::_exit(126);
    }
    if (WIFSTOPPED(status)) {
      if (!foreground) {
        ::kill(job, SIGKILL);
        ::_exit(125);
      }
      ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
      continue;
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
}

// Whether the process `who` is still there: neither gone nor ended and waiting to be reaped.
bool runs(pid_t who) {
  const char state = processstate(who);
  return state != '?' && state != 'Z';
}

// Whether a pseudo-terminal can be had here: not, for one, in a chroot without /dev/pts.
bool pseudoterminals() {
  int master = -1, slave = -1;
  if (!openterminal(master, slave)) return false;
  ::close(master);
  ::close(slave);
  return true;
}

// Runs the program in a new session that has no controlling terminal, its standard streams
// still on the terminal, as `setsid -w` does: no job control reaches it. The parent ends with
// the program's status, or 128 plus the signal that ended it.
[[noreturn]] void runwithoutcontrollingterminal() {
  const pid_t program = ::fork();
  if (program < 0) ::_exit(126);
  if (program == 0) {
    if (::setsid() < 0) ::_exit(126);
    runprogramhere();
  }
  if (jobreport >= 0) {
    (void)!::write(jobreport, &program, sizeof program);
    ::close(jobreport);
  }
  int status = 0;
  while (::waitpid(program, &status, 0) < 0) {
    if (errno != EINTR) ::_exit(126);
  }
  ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

class Terminal : public testing::Test {
 protected:
  // `direct` runs the program as a terminal window's first program: it leads the terminal's
  // session, so its process group is orphaned and the kernel drops the stops sent to it.
  // `inputpipe` reads `pipedinput` from a pipe, and `closedinput` starts with standard input
  // closed and its output in a pipe, each with the terminal still the controlling one. A
  // background job reads `pipedinput` and writes to a pipe, or with `backgroundjobtoterminal`
  // to the terminal.
  enum class launch {
    direct,
    outputpipe,
    inputpipe,
    closedinput,
    foregroundjob,
    backgroundjob,
    backgroundjobtoterminal,
    nocontrollingterminal
  };

  void SetUp() override {
    if (!pseudoterminals()) GTEST_SKIP() << "no pseudo-terminal can be opened here";
  }

  // Starts the program on a new terminal. `prepare` runs in the child just before, with the
  // terminal as its standard streams. Call it inside ASSERT_NO_FATAL_FAILURE, so that a failed
  // start ends the test.
  void start(launch how = launch::direct, void (*prepare)() = nullptr) {
    int pipefds[2] = {-1, -1};
    int inputfds[2] = {-1, -1};
    if (how == launch::outputpipe || how == launch::closedinput || how == launch::backgroundjob) {
      ASSERT_EQ(::pipe(pipefds), 0);
    }
    const bool background = how == launch::backgroundjob || how == launch::backgroundjobtoterminal;
    if (how == launch::inputpipe || background) {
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
    pid = forkonterminal(master);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (report[0] >= 0) ::close(report[0]);
      jobreport = report[1];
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
      if (background) runasjob(false);
      if (how == launch::foregroundjob) runasjob(true);
      if (how == launch::nocontrollingterminal) runwithoutcontrollingterminal();
      runprogramhere();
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
      ::close(report[0]);
      ASSERT_EQ(got, static_cast<ssize_t>(sizeof started)) << "the launcher did not start it";
      ASSERT_GT(started, 0);
      program = started;
    }
    if (how == launch::foregroundjob) {
      // The job leads its own process group, which owns the terminal once it runs, unless it
      // has stopped or ended at once.
      const auto settled = [this] {
        const char state = processstate(program);
        return ::tcgetpgrp(master) == program || state == 'T' || state == 'Z' || state == '?';
      };
      for (int i = 0; i < deadlineseconds * 100 && !settled(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      ASSERT_TRUE(settled()) << "the job neither took the terminal nor stopped nor ended";
    }
  }

  void TearDown() override {
    if (pid > 0 && !ended) {
      if (program > 0) ::kill(program, SIGKILL);
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    // A program that has outlived its launcher, which then no longer waits for it.
    if (ended && program > 0 && program != pid && runs(program)) ::kill(program, SIGKILL);
    for (int fd : {master, slave, pipeout}) {
      if (fd >= 0) ::close(fd);
    }
    underargv.clear();
    under.clear();
    pid = program = master = slave = pipeout = -1;
    ended = false;
    screen.clear();
  }

  // Sends `signo` to `who`, a process this test started: never to a process id that is not one
  // (kill(-1) would signal every process the test may signal, every one on the machine as root).
  testing::AssertionResult sendsignal(pid_t who, int signo) {
    if (who <= 0) return testing::AssertionFailure() << "no process to signal: " << who;
    if (::kill(who, signo) != 0) return testing::AssertionFailure() << std::strerror(errno);
    return testing::AssertionSuccess();
  }

  // The small shell's job control: `bg` and `fg`.
  testing::AssertionResult bg() { return sendsignal(pid, SIGUSR1); }
  testing::AssertionResult fg() { return sendsignal(pid, SIGUSR2); }

  void type(const std::string& text) { ASSERT_TRUE(writeall(master, text.data(), text.size())); }

  // Reads the screen until `text` shows, within the deadline.
  bool shows(const std::string& text) { return readuntil(master, screen, text, deadlineseconds); }

  // Polls the terminal's mode until `test` holds, within the deadline.
  template <class Test>
  bool modebecomes(Test test) {
    for (int i = 0; i < deadlineseconds * 100; ++i) {
      termios now{};
      if (::tcgetattr(slave, &now) == 0 && test(now)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  bool waitingforkey() {
    return modebecomes([](const termios& now) { return (now.c_lflag & (ICANON | ECHO)) == 0; });
  }

  bool modeunchanged() {
    return modebecomes([this](const termios& now) { return samemode(before, now); });
  }

  // Whether the child has ended; its status is kept for `finish`.
  bool hasended() {
    if (!ended && pid > 0 && ::waitpid(pid, &endstatus, WNOHANG) == pid) ended = true;
    return ended;
  }

  // Whether the program is still running after `milliseconds`.
  bool stillrunning(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return !hasended();
  }

  // The child's status once it has ended; -1, with the screen in the failure, if it does not end
  // within the deadline.
  int finish() {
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

  // Whether the program ends within the deadline with exit status `expected`.
  testing::AssertionResult endswith(int expected) {
    const int status = finish();
    if (status == -1) return testing::AssertionFailure() << "it did not end";
    if (!WIFEXITED(status)) {
      return testing::AssertionFailure()
             << "it ended by signal " << WTERMSIG(status) << "; the screen showed:\n"
             << screen;
    }
    if (WEXITSTATUS(status) != expected) {
      return testing::AssertionFailure()
             << "it ended with status " << WEXITSTATUS(status) << "; the screen showed:\n"
             << screen;
    }
    return testing::AssertionSuccess();
  }

  // Waits within the deadline until the program is stopped, and when it runs as a job, until
  // the shell has taken the terminal back, so that a `bg` or `fg` comes after that; whether so.
  bool stopped() {
    const auto settled = [this] {
      return processstate(program) == 'T' && (program == pid || ::tcgetpgrp(master) == pid);
    };
    for (int i = 0; i < deadlineseconds * 100 && !settled(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return settled();
  }

  // What is still queued on the terminal for the next program to read. The reads never wait,
  // whatever mode a program left running on the terminal sets meanwhile.
  std::string leftoverinput() {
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

  // Hands `text` to the program as a terminal hands over a paste: in pieces of `piece` bytes,
  // `gapmilliseconds` apart, each as fast as the terminal takes it, while what the screen shows
  // (the echo of a paste at a prompt) is read. Fails with how far it got when the terminal takes
  // nothing for two seconds: nobody reads it any more.
  testing::AssertionResult paste(const std::string& text, std::size_t piece, int gapmilliseconds) {
    const int flags = ::fcntl(master, F_GETFL);
    ::fcntl(master, F_SETFL, flags | O_NONBLOCK);
    std::size_t sent = 0;
    std::size_t pieceend = std::min(text.size(), piece);
    auto progress = std::chrono::steady_clock::now();
    while (sent < text.size() &&
           std::chrono::steady_clock::now() - progress < std::chrono::seconds(2)) {
      if (sent == pieceend) {
        std::this_thread::sleep_for(std::chrono::milliseconds(gapmilliseconds));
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

  // Answers the count prompt with 0, so that the report and the wait follow at once. Call it
  // inside ASSERT_NO_FATAL_FAILURE, like `start`.
  void runtothewait() {
    ASSERT_TRUE(shows(countprompt)) << screen;
    type("0\n");
    ASSERT_TRUE(shows(reportend)) << screen;
    ASSERT_TRUE(waitingforkey()) << screen;
  }

  // Starts the next program under `command` (its arguments; the program's path follows them).
  void startunder(std::vector<std::string> command) {
    under = std::move(command);
    for (std::string& word : programcommand()) under.push_back(std::move(word));
    underargv.clear();
    for (std::string& argument : under) underargv.push_back(argument.data());
    underargv.push_back(nullptr);
  }

  std::vector<std::string> under;
  pid_t pid = -1;      // the child the test started
  pid_t program = -1;  // the program itself: the child, or its job when run as one
  int master = -1, slave = -1, pipeout = -1;
  bool ended = false;
  int endstatus = 0;
  termios before{};
  std::string screen;
  std::string pipedinput;
};

TEST_F(Terminal, ClearsFirstPromptsBeforeInputAndWaitsForAKeyWithoutEcho) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(shows(countprompt)) << screen;
  // The clearing sequence exactly, and nothing after it but the prompt.
  EXPECT_EQ(screen.rfind(clearsequence + countprompt, 0), 0u) << screen;
  type("2\n");
  ASSERT_TRUE(shows(prompt(1))) << screen;
  type("70\n");
  ASSERT_TRUE(shows(prompt(2))) << screen;
  type("80\n");
  ASSERT_TRUE(shows(reportend)) << screen;
  EXPECT_NE(screen.find(onscreen(report({70, 80}))), std::string::npos) << screen;
  ASSERT_TRUE(waitingforkey()) << screen;

  const std::size_t end = screen.size();
  type("q");
  ASSERT_TRUE(endswith(0));
  EXPECT_EQ(screen.find('q', end), std::string::npos) << "the key was echoed";
  EXPECT_TRUE(modeunchanged());
}

// A terminal left non-blocking and full by an earlier program: the clearing sequence waits for
// room like every other write, and is not dropped.
TEST_F(Terminal, AFullNonBlockingTerminalStillGetsTheClearingSequence) {
  ASSERT_NO_FATAL_FAILURE(start(launch::direct, [] {
    ::fcntl(STDOUT_FILENO, F_SETFL, ::fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
    const std::string filler(1024, 'x');
    while (::write(STDOUT_FILENO, filler.data(), filler.size()) > 0) {
    }
  }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(shows(clearsequence + countprompt)) << screen.substr(screen.rfind('x') + 1);
  type("0\n");
  ASSERT_TRUE(shows(reportend)) << screen.substr(screen.rfind('x') + 1);
  ASSERT_TRUE(waitingforkey());
  type("k");
  ASSERT_TRUE(endswith(0));
}

TEST_F(Terminal, TheRestOfTheLastTypedLineDoesNotAnswerTheWait) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(shows(countprompt)) << screen;
  type("1\n70 trailing words\n");
  ASSERT_TRUE(shows(reportend)) << screen;
  ASSERT_TRUE(waitingforkey()) << screen;
  EXPECT_TRUE(stillrunning(200)) << "the program ended without a key";
  type("k");
  EXPECT_TRUE(endswith(0));
  EXPECT_TRUE(modeunchanged());
}

TEST_F(Terminal, AKeyTypedAheadOfTheWaitAnswersIt) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(shows(countprompt)) << screen;
  type("0\nk");
  ASSERT_TRUE(endswith(0));
  EXPECT_TRUE(modeunchanged());
  EXPECT_EQ(leftoverinput(), "");
}

// A key press is taken whole, whatever bytes it sends, and nothing of it, nor anything else
// still pending, is left for the shell.
struct keypress {
  const char* name;
  std::string bytes;
  std::string later;  // the rest of the key, sent a moment after the first part
};

std::ostream& operator<<(std::ostream& out, const keypress& k) {
  return out << k.name;
}

class WholeKey : public Terminal, public testing::WithParamInterface<keypress> {};

TEST_P(WholeKey, IsTakenWholeAndLeavesNothingQueued) {
  const keypress& key = GetParam();
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  const std::size_t end = screen.size();
  type(key.bytes);
  if (!key.later.empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    type(key.later);
  }
  ASSERT_TRUE(endswith(0));
  EXPECT_EQ(screen.substr(end), "") << "the key was echoed";
  EXPECT_TRUE(modeunchanged());
  EXPECT_EQ(leftoverinput(), "");
  // What the next program writes shows: no key left the terminal's output stopped. The write
  // does not wait, so that stopped output fails it at once.
  const std::string next = "the next program writes\n";
  const int flags = ::fcntl(slave, F_GETFL);
  ASSERT_EQ(::fcntl(slave, F_SETFL, flags | O_NONBLOCK), 0);
  const ssize_t wrote = ::write(slave, next.data(), next.size());
  ::fcntl(slave, F_SETFL, flags);
  ASSERT_EQ(wrote, static_cast<ssize_t>(next.size())) << "the terminal's output was left stopped";
  EXPECT_TRUE(shows("the next program writes")) << screen;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WholeKey,
    testing::Values(keypress{"letter", "q", ""}, keypress{"enter", "\r", ""},
                    keypress{"escape", "\x1b", ""}, keypress{"up", "\x1b[A", ""},
                    keypress{"f1", "\x1bOP", ""}, keypress{"f5", "\x1b[15~", ""},
                    keypress{"shiftf5", "\x1b[15;2~", ""}, keypress{"altx", "\x1bx", ""},
                    keypress{"eacute", "\xc3\xa9", ""}, keypress{"euro", "\xe2\x82\xac", ""},
                    keypress{"emoji", "\xf0\x9f\x99\x82", ""},
                    keypress{"burst", "xecho LEAKED\n", ""}, keypress{"upslowly", "\x1b[", "A"},
                    keypress{"eurosplit", "\xe2", "\x82\xac"},
                    // flow control's keys, which would otherwise stop and start the output
                    keypress{"ctrls", "\x13", ""}, keypress{"ctrlq", "\x11", ""},
                    keypress{"ctrlsthenkey", "\x13", "k"}),
    [](const testing::TestParamInfo<keypress>& row) { return std::string(row.param.name); });

// A paste at the wait: its first byte is the key, and the rest, however large and however it
// arrives, is dropped, none of it left for the shell to run.
struct pastedtext {
  const char* name;
  std::size_t size;
  std::size_t piece;    // handed over in pieces of this many bytes
  int gapmilliseconds;  // this far apart
};

std::ostream& operator<<(std::ostream& out, const pastedtext& p) {
  return out << p.name;
}

// Lines a shell would run, as many as make up `size` bytes.
std::string shelllines(std::size_t size) {
  std::string text;
  while (text.size() < size)
    text += "touch /tmp/markreport-pasted-" + std::to_string(text.size()) + "\n";
  text.resize(size);
  return text;
}

class Paste : public Terminal, public testing::WithParamInterface<pastedtext> {};

TEST_P(Paste, AtTheWaitLeavesNothingForTheNextProgram) {
  const pastedtext& p = GetParam();
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  const std::size_t end = screen.size();
  ASSERT_TRUE(paste(shelllines(p.size), p.piece, p.gapmilliseconds));
  ASSERT_TRUE(endswith(0));
  EXPECT_EQ(screen.substr(end), "") << "the paste was echoed";
  EXPECT_TRUE(modeunchanged());
  const std::string left = leftoverinput();
  EXPECT_EQ(left.size(), 0u) << "left for the next program: " << left.substr(0, 200);
}

INSTANTIATE_TEST_SUITE_P(Pastes, Paste,
                         testing::Values(pastedtext{"twentykib", 20 * 1024, 20 * 1024, 0},
                                         pastedtext{"onemib", 1024 * 1024, 1024 * 1024, 0},
                                         pastedtext{"tenpieces20msapart", 1000, 100, 20},
                                         // over links slower than the pause after one key
                                         pastedtext{"fivepieces150msapart", 6000, 1200, 150},
                                         pastedtext{"fourpieces600msapart", 4000, 1000, 600},
                                         // longer than the drain once took in all
                                         pastedtext{"sixseconds", 600 * 1000, 2000, 20}),
                         [](const testing::TestParamInfo<pastedtext>& row) {
                           return std::string(row.param.name);
                         });

// More marks pasted than the count asks for: the report is on the first ones, the first byte
// past them is the key, and the rest is dropped with it.
TEST_F(Terminal, MarksPastedBeyondTheCountAreDroppedAfterTheReport) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(shows(countprompt)) << screen;
  std::string marks = "3\n70\n85.5\n90\n";
  for (int mark = 4; mark <= 2000; ++mark) marks += "7\n";
  // As a terminal window hands over a paste: 512 bytes every 10 ms, so that most of it arrives
  // once the report is out.
  ASSERT_TRUE(paste(marks, 512, 10));
  ASSERT_TRUE(endswith(0));
  // The terminal echoes the paste until the wait turns echo off, in among the report's pieces;
  // the surplus marks are sevens, which the report does not hold, so that the echo can be told
  // apart from it.
  const auto withoutechoes = [](std::string text) {
    std::erase_if(text, [](char c) { return c == '7' || c == '\r' || c == '\n'; });
    return text;
  };
  const std::string expected = withoutechoes(report({70, 85.5f, 90}));
  EXPECT_NE(withoutechoes(screen).find(expected), std::string::npos) << screen;
  EXPECT_TRUE(modeunchanged());
  const std::string left = leftoverinput();
  EXPECT_EQ(left.size(), 0u) << "left for the next program: " << left.substr(0, 200);
}

// A paste whose first piece after the key is a single byte: the drain goes on through it.
TEST_F(Terminal, APasteThatGoesOnByOneByteIsDroppedWhole) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  type("k");
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  type("x");
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  ASSERT_TRUE(paste(shelllines(3000), 1000, 20));
  ASSERT_TRUE(endswith(0));
  const std::string left = leftoverinput();
  EXPECT_EQ(left.size(), 0u) << "left for the next program: " << left.substr(0, 200);
}

// After a paste, a line typed once the terminal has been quiet a while goes to the next program.
TEST_F(Terminal, ALineTypedTwoSecondsAfterAPasteReachesTheNextProgram) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  ASSERT_TRUE(paste(shelllines(3000), 1000, 100));
  std::this_thread::sleep_for(std::chrono::seconds(2));
  type("echo next\n");
  ASSERT_TRUE(endswith(0));
  EXPECT_EQ(leftoverinput(), "echo next\n");
}

// One key ends the wait as soon as the terminal has been quiet a moment, not only once the drain
// has run out of time; and what is typed once the program has ended goes to the next program.
TEST_F(Terminal, OneKeyEndsTheWaitOnceQuietAndLaterTypingReachesTheNextProgram) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  type("k");
  const auto typed = std::chrono::steady_clock::now();
  while (!hasended() && std::chrono::steady_clock::now() - typed < std::chrono::seconds(2)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(hasended()) << "the wait went on for two seconds after one key";
  ASSERT_TRUE(endswith(0));
  type("echo next\n");
  EXPECT_EQ(leftoverinput(), "echo next\n");
}

// A line typed soon after a single key, while the program may still be draining, is not taken
// for the rest of a paste: at four times the key's pause, or a second after it.
class LineAfterOneKey : public Terminal, public testing::WithParamInterface<int> {};

TEST_P(LineAfterOneKey, ReachesTheNextProgram) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  type("k");
  std::this_thread::sleep_for(std::chrono::milliseconds(GetParam()));
  type("echo next\n");
  ASSERT_TRUE(endswith(0));
  EXPECT_EQ(leftoverinput(), "echo next\n");
}

INSTANTIATE_TEST_SUITE_P(Typing, LineAfterOneKey,
                         testing::Values(4 * platform::keypausemilliseconds, 1000),
                         [](const testing::TestParamInfo<int>& row) {
                           return std::to_string(row.param) + "ms";
                         });

// A terminal that never goes quiet (a key held down, repeating every 50 ms) holds the wait no
// longer than the drain's limit. The limit is the same code on every system, and its minute
// and more is spent only where the tests run natively.
TEST_F(Terminal, AKeyHeldDownEndsTheWaitAtTheDrainsLimit) {
  if (behindrunner) GTEST_SKIP() << "the drain's limit is tested natively, not under an emulator";
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  const auto pressed = std::chrono::steady_clock::now();
  const auto giveup = pressed + platform::drainlimit + std::chrono::seconds(10);
  while (!hasended() && std::chrono::steady_clock::now() < giveup) {
    type("k");
    readsome(master, screen, 50);
  }
  const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - pressed);
  ASSERT_TRUE(hasended()) << "the wait went on while the key repeated, " << held.count() << " ms";
  EXPECT_GE(held, platform::drainlimit) << "the wait ended before its limit";
  EXPECT_LT(held, platform::drainlimit + std::chrono::seconds(3)) << "the wait ended late";
  EXPECT_TRUE(endswith(0));
  EXPECT_TRUE(modeunchanged());
}

class EndingSignal : public Terminal, public testing::WithParamInterface<int> {};

TEST_P(EndingSignal, DuringTheWaitRestoresTheModeAndEndsByThatSignal) {
  const int signo = GetParam();
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  ASSERT_GT(pid, 0);
  if (::kill(pid, signo) != 0) {
    const int error = errno;
    if (error == EINVAL && behindrunner) {
      GTEST_SKIP() << "the emulator the tests run under cannot carry signal " << signo
                   << ": qemu-user keeps the highest real-time signals for itself";
    }
    FAIL() << std::strerror(error);
  }
  const int status = finish();
  ASSERT_TRUE(WIFSIGNALED(status)) << screen;
  EXPECT_EQ(WTERMSIG(status), signo);
  EXPECT_TRUE(modeunchanged());
}

// Every catchable signal whose default action ends the process, of those this system has.
std::vector<int> endingsignals() {
  std::vector<int> signals{SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                           SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                           SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS};
#if !defined(SIGINFO)
  signals.push_back(SIGIO);  // ignored by default where SIGINFO exists
#endif
#if defined(SIGSTKFLT)
  signals.push_back(SIGSTKFLT);
#endif
#if defined(SIGPWR)
  signals.push_back(SIGPWR);
#endif
#if defined(SIGRTMIN)
  signals.insert(signals.end(), {SIGRTMIN, SIGRTMIN + 5, SIGRTMAX});
#endif
  return signals;
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, testing::ValuesIn(endingsignals()),
                         [](const testing::TestParamInfo<int>& row) {
                           return "signal" + std::to_string(row.param);
                         });

TEST_F(Terminal, ASignalTheCallerIgnoredStaysIgnoredDuringTheWait) {
  ASSERT_NO_FATAL_FAILURE(start(launch::direct, [] {
    ::signal(SIGTERM, SIG_IGN);
    ::signal(SIGUSR1, SIG_IGN);
  }));
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  ASSERT_TRUE(sendsignal(pid, SIGTERM));
  ASSERT_TRUE(sendsignal(pid, SIGUSR1));
  EXPECT_TRUE(stillrunning(200)) << "an ignored signal ended the wait";
  type("k");
  ASSERT_TRUE(endswith(0));
  EXPECT_TRUE(modeunchanged());
}

// The mode right now, compared with the one the terminal had before the program.
bool hasmode(int slave, const termios& mode) {
  termios now{};
  return ::tcgetattr(slave, &now) == 0 && samemode(now, mode);
}

// Standard output to /dev/null, for a run whose output is redirected.
void outputtonull() {
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, STDOUT_FILENO);
  ::close(null);
}

// Ctrl-Z, then `bg`: the job goes on in the background, where it leaves the terminal's mode
// alone and stops again as it reads; `fg` brings the wait back. With standard output on the
// terminal or redirected, which the foreground is never asked of.
class ContinuedInTheBackground : public Terminal, public testing::WithParamInterface<bool> {};

TEST_P(ContinuedInTheBackground, TheWaitLeavesTheModeAloneUntilFg) {
  const bool outputredirected = GetParam();
  ASSERT_NO_FATAL_FAILURE(start(launch::foregroundjob, outputredirected ? outputtonull : nullptr));
  if (outputredirected) {
    ASSERT_TRUE(shows(clearsequence)) << screen;
    type("0\n");
    ASSERT_TRUE(waitingforkey()) << screen;
  } else {
    ASSERT_NO_FATAL_FAILURE(runtothewait());
  }
  type("\x1a");
  ASSERT_TRUE(stopped()) << screen;
  ASSERT_TRUE(modeunchanged());

  ASSERT_TRUE(bg());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(hasmode(slave, before)) << "the mode was changed from the background";
  EXPECT_TRUE(stopped()) << "the job did not stop for reading the terminal in the background";

  ASSERT_TRUE(fg());
  EXPECT_TRUE(waitingforkey()) << screen;
  type("k");
  ASSERT_TRUE(endswith(0));
  EXPECT_TRUE(modeunchanged());
}

INSTANTIATE_TEST_SUITE_P(Jobs, ContinuedInTheBackground, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& row) {
                           return std::string(row.param ? "outputredirected" : "outputonterminal");
                         });

// Every stop that can be caught, typed or sent, the first and every later one: the user's mode
// goes back before the program stops, and `fg` brings the wait mode back.
struct stopcause {
  const char* name;
  int signo;  // sent with kill; 0 for Ctrl-Z typed at the terminal
};

std::ostream& operator<<(std::ostream& out, const stopcause& s) {
  return out << s.name;
}

const auto everystop =
    testing::Values(stopcause{"ctrlz", 0}, stopcause{"sigtstp", SIGTSTP},
                    stopcause{"sigttin", SIGTTIN}, stopcause{"sigttou", SIGTTOU});

std::string stopname(const testing::TestParamInfo<stopcause>& row) {
  return row.param.name;
}

class StopSignal : public Terminal, public testing::WithParamInterface<stopcause> {};

TEST_P(StopSignal, LeavesTheUsersModeAndFgWaitsAgain) {
  const stopcause& stop = GetParam();
  ASSERT_NO_FATAL_FAILURE(start(launch::foregroundjob));
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  for (int time = 1; time <= 3; ++time) {
    SCOPED_TRACE("stop " + std::to_string(time));
    if (stop.signo == 0) {
      type("\x1a");  // the terminal turns Ctrl-Z into a stop signal for the job
    } else {
      ASSERT_TRUE(sendsignal(program, stop.signo));
    }
    ASSERT_TRUE(stopped()) << screen;
    EXPECT_TRUE(hasmode(slave, before)) << "stopped in the wait mode";
    ASSERT_TRUE(fg());
    EXPECT_TRUE(waitingforkey()) << screen;
  }
  type("k");
  ASSERT_TRUE(endswith(0));
  EXPECT_TRUE(modeunchanged());
}

INSTANTIATE_TEST_SUITE_P(Stops, StopSignal, everystop, stopname);

// SIGSTOP cannot be caught: the shell puts its own mode back, as interactive shells do, and
// `fg` must bring the wait mode back all the same.
TEST_F(Terminal, AfterSIGSTOPFgBringsTheWaitModeBack) {
  ASSERT_NO_FATAL_FAILURE(start(launch::foregroundjob));
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  ASSERT_TRUE(sendsignal(program, SIGSTOP));
  ASSERT_TRUE(stopped()) << screen;
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &before), 0);
  ASSERT_TRUE(fg());
  EXPECT_TRUE(waitingforkey()) << "the wait went on with echo and line mode on";
  type("k");
  ASSERT_TRUE(endswith(0));
  EXPECT_TRUE(modeunchanged());
}

// After SIGSTOP the wait's mode is still on; a change the user makes to it while stopped, be it
// only one control character (`stty intr ^K`) or one flag (`stty -isig`), makes it the user's,
// which the end puts back.
struct leftoverchange {
  const char* name;
  void (*change)(termios&);
};

std::ostream& operator<<(std::ostream& out, const leftoverchange& c) {
  return out << c.name;
}

class AfterSIGSTOP : public Terminal, public testing::WithParamInterface<leftoverchange> {};

TEST_P(AfterSIGSTOP, AChangeToTheLeftoverModeIsTheUsers) {
  ASSERT_NO_FATAL_FAILURE(start(launch::foregroundjob));
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  ASSERT_TRUE(sendsignal(program, SIGSTOP));
  ASSERT_TRUE(stopped()) << screen;
  termios changed{};
  ASSERT_EQ(::tcgetattr(slave, &changed), 0);
  GetParam().change(changed);
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &changed), 0);
  ASSERT_TRUE(fg());
  type("k");
  ASSERT_TRUE(endswith(0));
  EXPECT_TRUE(modebecomes([&](const termios& now) { return samemode(now, changed); }))
      << "the change made while stopped was lost";
}

INSTANTIATE_TEST_SUITE_P(
    Leftovers, AfterSIGSTOP,
    testing::Values(leftoverchange{"intrctrlk", [](termios& m) { m.c_cc[VINTR] = 0x0b; }},
                    leftoverchange{"noisig",
                                   [](termios& m) { m.c_lflag &= static_cast<tcflag_t>(~ISIG); }}),
    [](const testing::TestParamInfo<leftoverchange>& row) { return std::string(row.param.name); });

// Where no job-control shell stands between the terminal and the program (a terminal window's
// first program, `script`, `screen`, `ssh -t`), its process group is orphaned and the kernel
// drops every stop but SIGSTOP: the wait goes on in its own mode, and one key ends it.
class DroppedStop : public Terminal, public testing::WithParamInterface<stopcause> {};

TEST_P(DroppedStop, LeavesTheWaitInItsModeAndOneKeyEndsIt) {
  const stopcause& stop = GetParam();
  ASSERT_NO_FATAL_FAILURE(start(launch::direct));
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  if (stop.signo == 0) {
    type("\x1a");
  } else {
    ASSERT_TRUE(sendsignal(pid, stop.signo));
  }
  ASSERT_TRUE(stillrunning(300)) << screen;
  EXPECT_NE(processstate(program), 'T') << "an orphaned process group stopped";
  EXPECT_TRUE(waitingforkey()) << "the wait went on with echo and line mode on";
  const std::size_t end = screen.size();
  type("k");
  ASSERT_TRUE(endswith(0));
  EXPECT_EQ(screen.substr(end), "") << "the key was echoed";
  EXPECT_TRUE(modeunchanged());
}

INSTANTIATE_TEST_SUITE_P(Orphaned, DroppedStop, everystop, stopname);

// Standard input a terminal that is not the session's controlling terminal (`setsid -w`): no
// job control can stop the program, so it clears the screen and the wait sets its mode. No
// signal of a key can reach it there (Ctrl-C would end only its parent, and leave it reading the
// terminal), so every key, Ctrl-C and Ctrl-Z among them, is a key that ends the wait.
class NoControllingTerminal : public Terminal, public testing::WithParamInterface<keypress> {};

TEST_P(NoControllingTerminal, ClearsAndAnyKeyEndsTheWait) {
  ASSERT_NO_FATAL_FAILURE(start(launch::nocontrollingterminal));
  ASSERT_TRUE(shows(countprompt)) << screen;
  EXPECT_EQ(screen.rfind(clearsequence + countprompt, 0), 0u) << screen;
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  const std::size_t end = screen.size();
  type(GetParam().bytes);
  ASSERT_TRUE(endswith(0));
  EXPECT_EQ(screen.substr(end), "") << "the key was echoed";
  EXPECT_TRUE(modeunchanged());
  EXPECT_EQ(leftoverinput(), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, NoControllingTerminal,
                         testing::Values(keypress{"letter", "k", ""}, keypress{"ctrlc", "\x03", ""},
                                         keypress{"ctrlz", "\x1a", ""},
                                         keypress{"ctrlbackslash", "\x1c", ""}),
                         [](const testing::TestParamInfo<keypress>& row) {
                           return std::string(row.param.name);
                         });

// Hang-ups ignored, as under `nohup` or `trap '' HUP`.
void ignorehangups() {
  ::signal(SIGHUP, SIG_IGN);
}

// There Ctrl-C at a prompt ends only the launcher (`setsid -w`), whose shell then takes the
// terminal back: the program ends too, as a hang-up would end it, or, where hang-ups are ignored,
// lets the terminal go, and leaves the user's next line to the shell.
class WithoutControllingTerminal : public Terminal, public testing::WithParamInterface<bool> {};

TEST_P(WithoutControllingTerminal, CtrlCAtAPromptEndsTheProgramWithItsLauncher) {
  ASSERT_NO_FATAL_FAILURE(
      start(launch::nocontrollingterminal, GetParam() ? ignorehangups : nullptr));
  ASSERT_TRUE(shows(countprompt)) << screen;
  type("\x03");
  const int status = finish();
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  std::this_thread::sleep_for(std::chrono::seconds(2));  // the program's watch, even emulated
  EXPECT_FALSE(runs(program)) << "the program went on without its launcher";
  const std::size_t end = screen.size();
  type("2\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  readsome(master, screen, 100);
  EXPECT_EQ(screen.find("Enter Mark", end), std::string::npos) << "the program read the line";
  EXPECT_EQ(leftoverinput(), "2\n");
}

INSTANTIATE_TEST_SUITE_P(Launchers, WithoutControllingTerminal, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& row) {
                           return std::string(row.param ? "hangupsignored" : "hangupsend");
                         });

// The mode the wait puts on over the user's `mode`: no line editing, no echo, no flow control,
// and a read that waits for one byte (stty -icanon -echo -ixon min 1 time 0); all else as the
// user set it.
termios waitmodeover(termios mode) {
  mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  mode.c_iflag &= static_cast<tcflag_t>(~IXON);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

// A mode the user sets while the program is stopped is the user's from then on, whatever it is:
// the wait takes it over after `fg`, and its end puts it back, not the mode from before the stop.
struct stoppedchange {
  const char* name;
  void (*change)(termios&);
  const char* key;        // the key that then ends the wait
  bool outputredirected;  // standard output goes to /dev/null: the mode is that of the input
};

std::ostream& operator<<(std::ostream& out, const stoppedchange& c) {
  return out << c.name;
}

class ModeSetWhileStopped : public Terminal, public testing::WithParamInterface<stoppedchange> {};

TEST_P(ModeSetWhileStopped, IsTakenOverByTheWaitAndPutBackAtItsEnd) {
  const stoppedchange& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(
      start(launch::foregroundjob, c.outputredirected ? outputtonull : nullptr));
  if (c.outputredirected) {
    ASSERT_TRUE(shows(clearsequence)) << screen;
    type("0\n");
    ASSERT_TRUE(waitingforkey()) << screen;
  } else {
    ASSERT_NO_FATAL_FAILURE(runtothewait());
  }
  type("\x1a");
  ASSERT_TRUE(stopped()) << screen;
  ASSERT_TRUE(modeunchanged());
  termios changed = before;
  c.change(changed);
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &changed), 0);
  ASSERT_TRUE(fg());
  EXPECT_TRUE(modebecomes([&](const termios& now) { return samemode(now, waitmodeover(changed)); }))
      << "the wait did not take the new mode over";
  type(c.key);
  ASSERT_TRUE(endswith(0));
  EXPECT_TRUE(modebecomes([&](const termios& now) { return samemode(now, changed); }))
      << "the mode from before the stop came back";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ModeSetWhileStopped,
    testing::Values(
        stoppedchange{"noixonintrctrlk",
                      [](termios& m) {
                        m.c_iflag &= static_cast<tcflag_t>(~IXON);
                        m.c_cc[VINTR] = 0x0b;
                      },
                      "k", false},
        stoppedchange{"intrctrlg", [](termios& m) { m.c_cc[VINTR] = 0x07; }, "k", false},
        // Without signals from keys, Ctrl-C is a key like any other.
        stoppedchange{"noisig", [](termios& m) { m.c_lflag &= static_cast<tcflag_t>(~ISIG); },
                      "\x03", false},
        stoppedchange{"thewaitsown", [](termios& m) { m = waitmodeover(m); }, "k", false},
        stoppedchange{"noixonwithoutputredirected",
                      [](termios& m) { m.c_iflag &= static_cast<tcflag_t>(~IXON); }, "k", true}),
    [](const testing::TestParamInfo<stoppedchange>& row) { return std::string(row.param.name); });

// An ending signal that arrives while another one's handler runs waits for it: the program
// restores the mode once and ends by the signal it was handling. Both are sent while it is
// stopped, so that they arrive together when it goes on; the lower-numbered one comes first.
TEST_F(Terminal, AnEndingSignalDuringAnothersHandlingWaitsForItsEnd) {
  if (behindrunner) {
    GTEST_SKIP() << "the emulator the tests run under does not keep two pending signals "
                    "apart as the kernel does (under qemu-user for riscv64 the second ends the "
                    "program every time)";
  }
  ASSERT_NO_FATAL_FAILURE(start(launch::foregroundjob));
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  type("\x1a");
  ASSERT_TRUE(stopped()) << screen;
  ASSERT_TRUE(sendsignal(program, SIGINT));
  ASSERT_TRUE(sendsignal(program, SIGTERM));
  ASSERT_TRUE(fg());
  const int status = finish();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
  EXPECT_TRUE(modeunchanged());
}

// A terminal that goes away during the wait ends the program as a hang-up does, also when the
// hang-up signal does not reach it (here its shell outlives the terminal), and where hang-ups
// are ignored the wait ends. The terminal goes away as its window is closed (the master side:
// the key read fails), or as a modem line drops (a hang-up: the key read finds the end). The
// shell ends with 128 plus the signal that ended the program.
struct hangup {
  const char* name;
  bool modemdrop;
  void (*prepare)();
  int status;
  bool afterthekey = false;  // the line goes right after the key, while the drain runs
};

std::ostream& operator<<(std::ostream& out, const hangup& h) {
  return out << h.name;
}

class HangUp : public Terminal, public testing::WithParamInterface<hangup> {};

TEST_P(HangUp, AtTheWaitEndsAsTheHangUpSignalWould) {
  const hangup& h = GetParam();
  ASSERT_NO_FATAL_FAILURE(start(launch::foregroundjob, h.prepare));
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  if (h.afterthekey) {
    type("k");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // taken, and the drain on
  }
  if (h.modemdrop) {
#if defined(TIOCVHANGUP)
    if (::ioctl(slave, TIOCVHANGUP) != 0) {
      GTEST_SKIP() << "a terminal line cannot be hung up here: " << std::strerror(errno)
                   << (errno == EPERM ? " (it needs root)" : "");
    }
#else
    GTEST_SKIP() << "this system has no call that hangs up a terminal line";
#endif
  } else {
    ::close(master);
    master = -1;
  }
  const int status = finish();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), h.status);
}

INSTANTIATE_TEST_SUITE_P(
    Hangups, HangUp,
    testing::Values(hangup{"windowclosed", false, nullptr, 128 + SIGHUP},
                    hangup{"windowclosedunderNohup", false, ignorehangups, 0},
                    hangup{"linedropped", true, nullptr, 128 + SIGHUP},
                    hangup{"linedroppedunderNohup", true, ignorehangups, 0},
                    // the drain ends at once too, not at its limit
                    hangup{"linedroppedafterthekeyunderNohup", true, ignorehangups, 0, true}),
    [](const testing::TestParamInfo<hangup>& row) { return std::string(row.param.name); });

// A stop that lands while the wait is ending must not bring the wait mode back on resuming. The
// Ctrl-Z follows the key at delays that sweep the end of the wait.
TEST_F(Terminal, CtrlZRightAfterTheKeyLeavesTheModeRestored) {
  for (int trial = 0; trial < 60; ++trial) {
    const auto delay = std::chrono::microseconds(trial % 30 * 3);
    SCOPED_TRACE("trial " + std::to_string(trial) + ", Ctrl-Z " + std::to_string(delay.count()) +
                 " us after the key");
    TearDown();
    ASSERT_NO_FATAL_FAILURE(start(launch::foregroundjob));
    ASSERT_NO_FATAL_FAILURE(runtothewait());
    type("k");
    for (const auto from = std::chrono::steady_clock::now();
         std::chrono::steady_clock::now() - from < delay;) {
    }
    type("\x1a");
    // Either the job stops (before, during or after the end of the wait) or it has ended.
    for (int i = 0; i < deadlineseconds * 1000 && !hasended(); ++i) {
      if (processstate(program) == 'T') break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!hasended()) {
      ASSERT_TRUE(stopped()) << screen;
      EXPECT_TRUE(modeunchanged()) << "stopped in the wait mode";
      ASSERT_TRUE(fg());
      // The stop flushed the terminal's input: if the key went with it, the wait goes on.
      if (stillrunning(50) && processstate(program) == 'S' && waitingforkey()) type("k");
    }
    ASSERT_TRUE(endswith(0));
    ASSERT_TRUE(modeunchanged()) << "the wait mode was left behind";
  }
}

TEST_F(Terminal, TheWholeReportIsInAPipedOutputBeforeTheWait) {
  ASSERT_NO_FATAL_FAILURE(start(launch::outputpipe));
  ASSERT_TRUE(shows(clearsequence)) << screen;
  std::string output;
  ASSERT_TRUE(readuntil(pipeout, output, countprompt, deadlineseconds)) << output;
  type("1\n");
  ASSERT_TRUE(readuntil(pipeout, output, prompt(1), deadlineseconds)) << output;
  type("5\n");
  ASSERT_TRUE(readuntil(pipeout, output, reportend, deadlineseconds)) << output;
  ASSERT_TRUE(waitingforkey()) << screen;
  type("k");
  ASSERT_TRUE(endswith(0));
  while (readsome(pipeout, output, 100)) {
  }
  // The clearing went to the terminal, not into the output.
  EXPECT_EQ(output, wholerun({5}));
}

TEST_F(Terminal, ABackgroundRunLeavesTheTerminalAlone) {
  // With tostop, a background job that writes to the terminal is stopped.
  pipedinput = "1\n5\n";
  ASSERT_NO_FATAL_FAILURE(start(launch::backgroundjob, [] {
    termios mode{};
    ::tcgetattr(STDIN_FILENO, &mode);
    mode.c_lflag |= TOSTOP;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  }));
  std::string output;
  const int status = finish();
  while (readsome(pipeout, output, 100)) {
  }
  ASSERT_TRUE(WIFEXITED(status)) << screen;
  EXPECT_NE(WEXITSTATUS(status), 125) << "stopped for touching the terminal";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(screen.find(clearsequence), std::string::npos) << screen;
  EXPECT_EQ(output, wholerun({5}));
}

// In the background with its output on the terminal, the program writes its dialogue there but
// never clears the screen it does not own.
TEST_F(Terminal, ABackgroundRunWritingToTheTerminalDoesNotClearIt) {
  pipedinput = "1\n5\n";
  ASSERT_NO_FATAL_FAILURE(start(launch::backgroundjobtoterminal));
  ASSERT_TRUE(endswith(0));
  EXPECT_EQ(screen, countprompt + prompts(1) + onscreen(report({5})));
}

// Input from a pipe, output on the terminal: the screen is cleared through standard output, and
// the wait, with no terminal to read a key from, returns at once.
TEST_F(Terminal, InputFromAPipeStillClearsTheScreenAndEndsWithoutAKey) {
  pipedinput = "1\n5\n";
  ASSERT_NO_FATAL_FAILURE(start(launch::inputpipe));
  ASSERT_TRUE(endswith(0));
  EXPECT_EQ(screen, clearsequence + countprompt + prompts(1) + onscreen(report({5})));
}

// Standard input closed: the terminal that the clearing is written to is opened as descriptor
// 0, and is still the terminal; the reads then fail.
TEST_F(Terminal, WithStandardInputClosedTheTerminalIsStillCleared) {
  ASSERT_NO_FATAL_FAILURE(start(launch::closedinput));
  ASSERT_TRUE(endswith(1));
  EXPECT_EQ(screen, clearsequence);
  std::string output;
  while (readsome(pipeout, output, 100)) {
  }
  EXPECT_EQ(output, wholerun({}));
}

// After `stty min 0` a read of the terminal returns at once when nothing was typed; the wait
// still waits for a key, and puts that setting back.
TEST_F(Terminal, TheWaitWaitsForAKeyWhateverMinimumTheUserSet) {
  ASSERT_NO_FATAL_FAILURE(start(launch::direct, [] {
    termios mode{};
    ::tcgetattr(STDIN_FILENO, &mode);
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  }));
  ASSERT_TRUE(shows(countprompt)) << screen;
  ASSERT_EQ(::tcgetattr(slave, &before), 0);  // the mode as the program found it
  ASSERT_EQ(before.c_cc[VMIN], 0);
  type("0\n");
  ASSERT_TRUE(shows(reportend)) << screen;
  ASSERT_TRUE(waitingforkey()) << screen;
  EXPECT_TRUE(stillrunning(300)) << "the wait ended without a key";
  type("k");
  ASSERT_TRUE(endswith(0));
  EXPECT_TRUE(modeunchanged());
}

// A key whose bytes fill the key buffer and go on past it: the buffer's bytes are taken, the rest
// is dropped with everything pending, and nothing is written past the buffer (which the
// sanitizer build would report).
TEST_F(Terminal, AKeyLongerThanTheKeyBufferIsTakenAndTheRestDropped) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  type("\x1b");
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  std::string burst = "[";
  while (burst.size() < 40) burst += "1;";
  type(burst);
  ASSERT_TRUE(endswith(0));
  EXPECT_TRUE(modeunchanged());
  EXPECT_EQ(leftoverinput(), "");
}

// Faults put into one system call of the program with strace: the call is found in a first,
// traced run, by a text its line shows, then a second run makes that call fail or come up short.
// Each time the program must go on as if nothing had happened; where the final restore fails for
// good (`restorefails`), it must still end at once, leaving the terminal as the failure did.
enum class exercise { keyatthewait, clearing, lonescape, escapethenrest, restorefails };

struct systemfault {
  const char* name;
  const char* traced;  // what strace traces to find the call: a system call's name, or /regex
  const char* marker;  // a text in that call's line of the trace
  const char* fault;   // what strace makes of the call
  exercise run;
  std::size_t clearshown = 0;  // for `clearing`: where the clearing sequence starts to show
};

std::ostream& operator<<(std::ostream& out, const systemfault& f) {
  return out << f.name;
}

// Why strace cannot put faults in here; empty when it can.
const std::string& whynostrace() {
  static const std::string why = [] {
    if (std::system("command -v strace > /dev/null 2>&1") != 0) {
      return std::string("strace is not installed (Debian package strace)");
    }
    if (std::system("strace -o /dev/null true > /dev/null 2>&1") != 0) {
      return std::string("strace cannot trace here: ptrace is not allowed");
    }
    return std::string();
  }();
  return why;
}

// A system call as a trace shows it: its line, and its name with its place among the calls of
// that name as strace counts them, "<name>:when=<place>", as an injection names it.
struct tracedcall {
  std::string line;
  std::string name;
  int place;
  std::string call;
};

std::vector<tracedcall> tracedcalls(const std::string& tracefile) {
  std::ifstream trace(tracefile);
  std::map<std::string, int> seen;
  std::vector<tracedcall> calls;
  for (std::string line; std::getline(trace, line);) {
    const std::size_t open = line.find('(');
    if (open == std::string::npos || open == 0 ||
        !std::isalpha(static_cast<unsigned char>(line[0]))) {
      continue;
    }
    std::string name = line.substr(0, open);
    const int place = ++seen[name];
    std::string call = name + ":when=" + std::to_string(place);
    calls.push_back({std::move(line), std::move(name), place, std::move(call)});
  }
  return calls;
}

// How many ioctls a try at the terminal's mode makes, up to `call`, the mode's ioctl: the try
// starts with the look at the foreground (TIOCGPGRP), and the C library may look at the mode
// between; a try made again makes them all again.
int ioctlsatry(const std::string& tracefile, const std::string& call) {
  int look = 0;
  for (const tracedcall& c : tracedcalls(tracefile)) {
    if (c.line.find("TIOCGPGRP") != std::string::npos) look = c.place;
    if (c.call == call) return c.place - look + 1;
  }
  return 1;
}

// The first call in the trace whose line holds `marker`; empty when there is none.
std::string findcall(const std::string& tracefile, const std::string& marker) {
  for (const tracedcall& c : tracedcalls(tracefile)) {
    if (c.line.find(marker) != std::string::npos) return c.call;
  }
  return "";
}

class SystemFault : public Terminal, public testing::WithParamInterface<systemfault> {
 protected:
  // Runs the program under `command` through the row's exercise, checking what it shows; the
  // clearing sequence shows from its byte `clearshown` on.
  void exerciseunder(std::vector<std::string> command, std::size_t clearshown) {
    const systemfault& f = GetParam();
    startunder(std::move(command));
    ASSERT_NO_FATAL_FAILURE(start());
    if (f.run == exercise::clearing) {
      ASSERT_TRUE(shows(countprompt)) << screen;
      EXPECT_EQ(screen, clearsequence.substr(clearshown) + countprompt)
          << testing::PrintToString(screen);
    }
    ASSERT_NO_FATAL_FAILURE(runtothewait());
    if (f.run == exercise::lonescape || f.run == exercise::escapethenrest) {
      type("\x1b");
      if (f.run == exercise::escapethenrest) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        type("[A");
      }
    } else {
      type("k");
    }
    ASSERT_TRUE(endswith(0));
    if (f.run == exercise::restorefails) return;
    EXPECT_TRUE(modeunchanged()) << "the terminal was left in another mode";
    EXPECT_EQ(leftoverinput(), "") << "part of the key was left for the shell";
  }
};

// The sanitizer build's leak check cannot run under a tracer, and would fail the program's end.
constexpr const char* noleakcheck = "ASAN_OPTIONS=detect_leaks=0";

TEST_P(SystemFault, TheProgramGoesOnAsIfTheCallHadGoneThrough) {
  if (!whynostrace().empty()) GTEST_SKIP() << whynostrace();
  const systemfault& f = GetParam();
  const tempfile trace("");
  const std::string& tracefile = trace.path;
  {
    SCOPED_TRACE("the traced run, without the fault");
    ASSERT_NO_FATAL_FAILURE(exerciseunder(
        {"strace", "-o", tracefile, "-E", noleakcheck, "-e", std::string("trace=") + f.traced}, 0));
  }
  const std::string call = findcall(tracefile, f.marker);
  // A failure for good fails the call and every try of it again, not the calls between.
  const std::string again =
      f.run == exercise::restorefails ? "+" + std::to_string(ioctlsatry(tracefile, call)) : "";
  ASSERT_NE(call, "") << "no traced call shows " << f.marker;
  TearDown();
  SCOPED_TRACE(std::string("with ") + call + again + ":" + f.fault);
  const std::string name = call.substr(0, call.find(':'));
  const std::string when = call.substr(call.find(':') + 1) + again;
  ASSERT_NO_FATAL_FAILURE(
      exerciseunder({"strace", "-o", "/dev/null", "-E", noleakcheck, "-e", "trace=" + name, "-e",
                     "inject=" + name + ":" + f.fault + ":" + when},
                    f.clearshown));
}

INSTANTIATE_TEST_SUITE_P(
    Injected, SystemFault,
    testing::Values(
        // The wait's mode set, and the user's put back, each interrupted by a signal.
        systemfault{"waitmodeinterrupted", "ioctl", "TCSETS,", "error=EINTR",
                    exercise::keyatthewait},
        systemfault{"restoreinterrupted", "ioctl", "TCSETSF", "error=EINTR",
                    exercise::keyatthewait},
        // The restore failing for good (the terminal gone bad): tried once, not for ever.
        systemfault{"restorefails", "ioctl", "TCSETSF", "error=EIO", exercise::restorefails},
        // A continue that lands as the wait's mode goes on, or as the user's goes back: the
        // mode on the terminal then is the program's own, not one the user set.
        systemfault{"continueatwaitmode", "ioctl", "TCSETS,", "signal=SIGCONT",
                    exercise::keyatthewait},
        systemfault{"continueatrestore", "ioctl", "TCSETSF", "signal=SIGCONT",
                    exercise::keyatthewait},
        // The clearing sequence (7 bytes) taken 3 or 6 bytes at a time: the rest follows.
        systemfault{"clearingtakes3", "write", "\"\\33[H\\33[2J\"", "retval=3", exercise::clearing,
                    3},
        systemfault{"clearingtakes6", "write", "\"\\33[H\\33[2J\"", "retval=6", exercise::clearing,
                    6},
        // A write that takes nothing is made again, not taken for a failure: the clearing's,
        // and the stream's.
        systemfault{"clearingtakesnothing", "write", "\"\\33[H\\33[2J\"", "retval=0",
                    exercise::clearing, 0},
        systemfault{"prompttakesnothing", "write", "\"Enter number", "retval=0", exercise::clearing,
                    0},
        // The wait for the terminal to go quiet after the key interrupted: with nothing more to
        // come, and with the rest of the key on its way.
        systemfault{"restofkeyinterruptedidle", "/select", "(", "error=EINTR", exercise::lonescape},
        systemfault{"restofkeyinterrupted", "/select", "(", "error=EINTR",
                    exercise::escapethenrest}),
    [](const testing::TestParamInfo<systemfault>& row) { return std::string(row.param.name); });

// A fault in one of the terminal calls around a stop, at the wait of a job that is stopped with
// Ctrl-Z and brought back with `fg` twice: the stops that leave the terminal in the user's mode
// still do, and the end puts the user's mode back.
struct stopfault {
  const char* name;
  const char* fault;  // what strace makes of the call
  // The call, found in a trace of the run without the fault.
  std::string (*call)(const std::vector<tracedcall>&);
  // Whether the first stop keeps the wait's mode: the fault takes away its restore.
  bool firststopinwaitmode;
  // Whether the fault stops the job again as `fg` brings it back: it is then sent on with `bg`,
  // and must leave the terminal alone there until it is brought back again.
  bool stopsatfg;
};

std::ostream& operator<<(std::ostream& out, const stopfault& f) {
  return out << f.name;
}

// Whether the call sets a mode at once (TCSETS; the end's restore is TCSETSF) with line mode
// on: the user's, as a stop puts it back, or without: the wait's.
bool setsmode(const tracedcall& c, bool linemode) {
  return c.line.find("TCSETS, ") != std::string::npos &&
         (c.line.find("ICANON") != std::string::npos) == linemode;
}

// The `nth` stop's restore of the user's mode.
template <int nth>
std::string stoprestore(const std::vector<tracedcall>& calls) {
  int seen = 0;
  for (const tracedcall& c : calls) {
    if (setsmode(c, true) && ++seen == nth) return c.call;
  }
  return "";
}

// The last look at the foreground before the wait's mode is set again after the first stop:
// the job has been found in the foreground, and is about to set the mode.
std::string lookbeforeretake(const std::vector<tracedcall>& calls) {
  std::string look;
  int waitmodes = 0;
  for (const tracedcall& c : calls) {
    if (c.line.find("TIOCGPGRP") != std::string::npos) look = c.call;
    if (setsmode(c, false) && ++waitmodes == 2) return look;
  }
  return "";
}

class FaultAtAStop : public Terminal, public testing::WithParamInterface<stopfault> {
 protected:
  // `fg`, then waits within the deadline until the job runs in the foreground: the wait's mode
  // may be on already, and a key typed before would go to the shell.
  bool foreground() {
    if (!fg()) return false;
    const auto back = [this] {
      return ::tcgetpgrp(master) == program && processstate(program) != 'T';
    };
    for (int i = 0; i < deadlineseconds * 100 && !back(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return back();
  }

  // The run under `command`; `faulty` when the row's fault is in.
  void stopstwice(std::vector<std::string> command, bool faulty) {
    const stopfault& f = GetParam();
    startunder(std::move(command));
    ASSERT_NO_FATAL_FAILURE(start(launch::foregroundjob));
    ASSERT_NO_FATAL_FAILURE(runtothewait());
    for (int time = 1; time <= 2; ++time) {
      SCOPED_TRACE("stop " + std::to_string(time));
      type("\x1a");
      ASSERT_TRUE(stopped()) << screen;
      if (faulty && f.firststopinwaitmode && time == 1) {
        EXPECT_FALSE(hasmode(slave, before)) << "the fault did not take the restore away";
      } else {
        EXPECT_TRUE(hasmode(slave, before)) << "stopped in the wait mode";
      }
      if (faulty && f.stopsatfg && time == 1) {
        ASSERT_TRUE(fg());
        // The shell continues the job first: until then, the stop seen is the one before.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(stopped()) << "the fault did not stop the job at `fg`";
        termios atstop{};
        ASSERT_EQ(::tcgetattr(slave, &atstop), 0);
        ASSERT_TRUE(bg());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(hasmode(slave, atstop)) << "the mode was changed from the background";
        ASSERT_TRUE(stopped()) << "the job did not stop for the terminal in the background";
      }
      ASSERT_TRUE(foreground()) << screen;
      EXPECT_TRUE(waitingforkey()) << screen;
    }
    type("k");
    ASSERT_TRUE(endswith(0));
    EXPECT_TRUE(modeunchanged()) << "the terminal was left in another mode";
  }
};

TEST_P(FaultAtAStop, LeavesTheUsersModeAtTheStopsAndTheEnd) {
  if (behindrunner) GTEST_SKIP() << "strace traces the emulator, not the program, there";
  if (!whynostrace().empty()) GTEST_SKIP() << whynostrace();
  const stopfault& f = GetParam();
  const tempfile trace("");
  const std::string& tracefile = trace.path;
  {
    SCOPED_TRACE("the traced run, without the fault");
    // strace -DD: the tracer apart, so that the shell's job is the program itself.
    ASSERT_NO_FATAL_FAILURE(stopstwice(
        {"strace", "-DD", "-o", tracefile, "-E", noleakcheck, "-e", "trace=ioctl"}, false));
  }
  const std::string call = f.call(tracedcalls(tracefile));
  ASSERT_NE(call, "") << "the trace does not show the call";
  TearDown();
  SCOPED_TRACE(std::string("with ") + call + ":" + f.fault);
  const std::string when = call.substr(call.find(':') + 1);
  ASSERT_NO_FATAL_FAILURE(
      stopstwice({"strace", "-DD", "-o", "/dev/null", "-E", noleakcheck, "-e", "trace=ioctl", "-e",
                  std::string("inject=ioctl:") + f.fault + ":" + when},
                 true));
}

INSTANTIATE_TEST_SUITE_P(
    Injected, FaultAtAStop,
    testing::Values(
        // The first stop's restore fails: the terminal keeps the wait's mode while stopped,
        // which `fg` finds as the program left it, not as a mode the user set.
        stopfault{"restorefails", "error=EIO", stoprestore<1>, true, false},
        // A continue as a stop puts the user's mode back, the first or a later one: the stop
        // goes on in the user's mode, and the continue takes the terminal after it.
        stopfault{"continueatfirstrestore", "signal=SIGCONT", stoprestore<1>, false, false},
        stopfault{"continueatsecondrestore", "signal=SIGCONT", stoprestore<2>, false, false},
        // SIGSTOP once `fg` has found the job in the foreground, then `bg`: the wait's mode is
        // not set from the background.
        stopfault{"stopbeforeretake", "signal=SIGSTOP", lookbeforeretake, false, true}),
    [](const testing::TestParamInfo<stopfault>& row) { return std::string(row.param.name); });

}  // namespace

namespace {

// A signal delivered at every system call of a typical run (a count of 2, the marks 70 and
// 85.5, the key `k`), one run for each call, by strace as a job-control shell runs it: whatever
// call it lands on, the terminal ends in the user's mode, the status is the one the manual gives,
// and a signal that ends nothing leaves the run's output whole. A stop is brought back with `fg`
// 0.2 s after it. Run as a terminal window's first program, its process group is orphaned, and
// the kernel drops the stops.
struct signalsweep {
  const char* name;
  const char* signal;     // as strace names it
  int status;             // the run's status
  bool outputredirected;  // standard output to /dev/null; the terminal has the input alone
  bool orphaned = false;  // run as the terminal's first program, not as a shell's job
};

std::ostream& operator<<(std::ostream& out, const signalsweep& s) {
  return out << s.name;
}

// Every call in the trace at `tracefile`, from the program's first look at the terminal (the
// clearing's) to its exit: before it, the C library starts up, and a signal finds the process as
// any other.
std::vector<std::string> everycall(const std::string& tracefile) {
  std::vector<std::string> calls;
  bool started = false;
  for (const tracedcall& c : tracedcalls(tracefile)) {
    started = started || c.name == "ioctl";
    if (started && c.name != "exit_group") calls.push_back(c.call);
  }
  return calls;
}

// The process tracing `who`, as Linux tells it; 0 when none is seen.
pid_t tracerof(pid_t who) {
  std::ifstream status("/proc/" + std::to_string(who) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("TracerPid:", 0) == 0) return static_cast<pid_t>(std::stol(line.substr(10)));
  }
  return 0;
}

class SignalAtEveryCall : public Terminal, public testing::WithParamInterface<signalsweep> {
 protected:
  // Reads the screen until `done`, bringing the job back 0.2 s after each stop; whether `done`
  // came within the deadline.
  bool until(const std::function<bool()>& done) {
    for (int i = 0; i < deadlineseconds * 100; ++i) {
      if (tracer == 0 && !ended) tracer = tracerof(program);
      if (done()) return true;
      // Only a shell's job is brought back: the first program has no shell to do it.
      if (!GetParam().orphaned && !ended && processstate(program) == 'T' &&
          ::tcgetpgrp(master) == pid) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (!fg()) return false;
      }
      readsome(master, screen, 10);
    }
    return done();
  }

  bool showsnow(const std::string& text) {
    return hasended() || screen.find(text) != std::string::npos;
  }

  bool inwaitmode() {
    termios now{};
    // Echo and line mode go off for the wait only, after the report.
    return hasended() ||
           (::tcgetattr(slave, &now) == 0 && (now.c_lflag & (ICANON | ECHO)) == 0 &&
            (GetParam().outputredirected || screen.find(reportend) != std::string::npos));
  }

  // One run of the dialogue under `command`, checked against `expected`, the status; `where`
  // names the call in the failures.
  void rundialogue(std::vector<std::string> command, int expected, const std::string& where) {
    SCOPED_TRACE(where);
    const signalsweep& s = GetParam();
    startunder(std::move(command));
    ASSERT_NO_FATAL_FAILURE(start(s.orphaned ? launch::direct : launch::foregroundjob,
                                  s.outputredirected ? outputtonull : nullptr));
    if (s.outputredirected) {
      type("2\n70\n85.5\n");
    } else {
      const std::pair<std::string, std::string> steps[] = {
          {countprompt, "2\n"}, {prompt(1), "70\n"}, {prompt(2), "85.5\n"}};
      for (const auto& step : steps) {
        ASSERT_TRUE(until([&] { return showsnow(step.first); })) << screen;
        if (!ended) type(step.second);
      }
    }
    ASSERT_TRUE(until([&] { return inwaitmode(); })) << screen;
    if (!ended) type("k");
    ASSERT_TRUE(until([&] { return hasended(); })) << "the run did not end: " << screen;
    // The tracer, apart from the job, goes with it (where the run was seen traced).
    EXPECT_TRUE(tracer == 0 || until([&] { return !runs(tracer); }))
        << "the tracer " << tracer << " is left";
    tracer = 0;
    const int status = WIFEXITED(endstatus) ? WEXITSTATUS(endstatus) : -1;
    EXPECT_EQ(status, expected) << screen;
    EXPECT_TRUE(hasmode(slave, before)) << "the terminal was left in another mode";
    if (expected == 0 && !s.outputredirected) {
      std::string shown = screen;
      std::erase(shown, '\r');
      EXPECT_NE(shown.find(report({70, 85.5f})), std::string::npos) << screen;
    }
    TearDown();
  }

  pid_t tracer = 0;  // the run's tracer, once seen
};

TEST_P(SignalAtEveryCall, LeavesTheUsersModeAndTheManualsStatus) {
  if (behindrunner) GTEST_SKIP() << "strace traces the emulator, not the program, there";
  if (!whynostrace().empty()) GTEST_SKIP() << whynostrace();
  const signalsweep& s = GetParam();
  const tempfile trace("");
  const std::string& tracefile = trace.path;
  // strace -DD: the tracer apart, so that the shell's job is the program itself.
  ASSERT_NO_FATAL_FAILURE(rundialogue({"strace", "-DD", "-o", tracefile, "-E", noleakcheck}, 0,
                                      "the traced run, without a signal"));
  const std::vector<std::string> calls = everycall(tracefile);
  ASSERT_GT(calls.size(), 20u) << "the trace shows too few calls";
  for (const std::string& call : calls) {
    const std::size_t colon = call.find(':');
    const std::string name = call.substr(0, colon);
    const std::string inject = name + ":signal=" + s.signal + call.substr(colon);
    ASSERT_NO_FATAL_FAILURE(rundialogue({"strace", "-DD", "-o", "/dev/null", "-E", noleakcheck,
                                         "-e", "trace=" + name, "-e", "inject=" + inject},
                                        s.status, std::string(s.signal) + " at " + call));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sweep, SignalAtEveryCall,
    testing::Values(signalsweep{"sigcont", "SIGCONT", 0, false},
                    signalsweep{"sigtstp", "SIGTSTP", 0, false},
                    signalsweep{"sigterm", "SIGTERM", 128 + SIGTERM, false},
                    signalsweep{"sigcontoutputredirected", "SIGCONT", 0, true},
                    signalsweep{"sigtstpoutputredirected", "SIGTSTP", 0, true},
                    signalsweep{"sigtermoutputredirected", "SIGTERM", 128 + SIGTERM, true},
                    signalsweep{"sigtstporphaned", "SIGTSTP", 0, false, true}),
    [](const testing::TestParamInfo<signalsweep>& row) { return std::string(row.param.name); });

}  // namespace
