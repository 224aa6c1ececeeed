// The program under a pseudo-terminal, as a user at a terminal runs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "ptyio.hpp"
#include "runprogram.hpp"

namespace {

constexpr char clearsequence[] = "\x1b[H\x1b[2J";
constexpr char countprompt[] = "Enter number of Lessons : ";

bool samemode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Runs the program as a shell runs a foreground job: in a process group of its own that owns
// the terminal, with a parent in the same session, so that job-control stops take effect.
[[noreturn]] void runasjob() {
  const pid_t job = ::fork();
  if (job == 0) {
    ::setpgid(0, 0);
    ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    ::execl(MARKREPORT_PATH, MARKREPORT_PATH, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::signal(SIGTTOU, SIG_IGN);
  ::setpgid(job, job);
  ::tcsetpgrp(STDIN_FILENO, job);
  int status = 0;
  while (::waitpid(job, &status, 0) < 0 && errno == EINTR) {
  }
  ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

class Terminal : public testing::Test {
 protected:
  enum class launch { direct, outputpipe, asjob };

  void start(launch how = launch::direct) {
    int pipefds[2] = {-1, -1};
    if (how == launch::outputpipe) {
      ASSERT_EQ(::pipe(pipefds), 0);
    }
    pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (how == launch::asjob) runasjob();
      if (how == launch::outputpipe) ::dup2(pipefds[1], STDOUT_FILENO);
      ::execl(MARKREPORT_PATH, MARKREPORT_PATH, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (how == launch::outputpipe) {
      ::close(pipefds[1]);
      pipeout = pipefds[0];
    }
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
    program = pid;
  }

  void TearDown() override {
    if (pid > 0 && !ended) {
      ::kill(program, SIGKILL);
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    for (int fd : {master, slave, pipeout}) {
      if (fd >= 0) ::close(fd);
    }
    pid = program = master = slave = pipeout = -1;
    ended = false;
    screen.clear();
  }

  void type(const std::string& text) { ASSERT_TRUE(writeall(master, text.data(), text.size())); }

  // Polls the terminal's mode until `test` holds, for five seconds at most.
  template <class Test>
  bool modebecomes(Test test) {
    for (int i = 0; i < 500; ++i) {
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

  int finish() {
    int status = 0;
    ::waitpid(pid, &status, 0);
    ended = true;
    return status;
  }

  pid_t pid = -1;      // the child the test started
  pid_t program = -1;  // the program itself: the child, or its job when run as one
  int master = -1, slave = -1, pipeout = -1;
  bool ended = false;
  termios before{};
  std::string screen;
};

TEST_F(Terminal, ClearsFirstPromptsBeforeInputAndWaitsForAKeyWithoutEcho) {
  start();
  ASSERT_TRUE(readuntil(master, screen, countprompt));
  EXPECT_EQ(screen.rfind(clearsequence, 0), 0u) << screen;
  type("2\n");
  ASSERT_TRUE(readuntil(master, screen, "1) Enter Mark:"));
  type("70\n");
  ASSERT_TRUE(readuntil(master, screen, "2) Enter Mark:"));
  type("80\n");
  ASSERT_TRUE(readuntil(master, screen, "% are grater than average"));
  EXPECT_NE(screen.find("Average=75\r\n50% are less than average\r\n"), std::string::npos);
  ASSERT_TRUE(waitingforkey());

  const std::size_t reportend = screen.size();
  type("q");
  const int status = finish();
  while (readsome(master, screen, 100)) {
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(screen.find('q', reportend), std::string::npos) << "the key was echoed";
  EXPECT_TRUE(modeunchanged());
}

TEST_F(Terminal, TheRestOfTheLastTypedLineDoesNotAnswerTheWait) {
  start();
  ASSERT_TRUE(readuntil(master, screen, countprompt));
  type("1\n70 trailing words\n");
  ASSERT_TRUE(readuntil(master, screen, "% are grater than average"));
  ASSERT_TRUE(waitingforkey());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the program ended without a key";
  type("k");
  status = finish();
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_TRUE(modeunchanged());
}

TEST_F(Terminal, ASignalDuringTheWaitRestoresTheModeAndEndsByThatSignal) {
  for (int signo : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signo));
    TearDown();
    start();
    ASSERT_TRUE(readuntil(master, screen, countprompt));
    type("0\n");
    ASSERT_TRUE(waitingforkey());
    ASSERT_EQ(::kill(pid, signo), 0);
    const int status = finish();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signo);
    EXPECT_TRUE(modeunchanged());
  }
}

char processstate(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t name = line.rfind(')');
  return name == std::string::npos || name + 2 >= line.size() ? '?' : line[name + 2];
}

TEST_F(Terminal, CtrlZRestoresTheModeAndResumingWaitsAgain) {
  start(launch::asjob);
  ASSERT_TRUE(readuntil(master, screen, countprompt));
  program = ::tcgetpgrp(master);  // the job leads its own process group
  ASSERT_NE(program, pid);
  type("0\n");
  ASSERT_TRUE(waitingforkey());

  type("\x1a");  // the terminal turns Ctrl-Z into a stop signal for the job
  for (int i = 0; i < 500 && processstate(program) != 'T'; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(processstate(program), 'T');
  EXPECT_TRUE(modeunchanged());

  ASSERT_EQ(::kill(program, SIGCONT), 0);
  EXPECT_TRUE(waitingforkey());
  type("k");
  const int status = finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(modeunchanged());
}

TEST_F(Terminal, RedirectedOutputGetsNoControlBytesWhileTheTerminalIsCleared) {
  start(launch::outputpipe);
  ASSERT_TRUE(readuntil(master, screen, clearsequence));
  type("1\n5\nk");
  std::string output;
  while (readsome(pipeout, output, 2000)) {
  }
  finish();
  EXPECT_EQ(output,
            "Enter number of Lessons : 1) Enter Mark:Average=5\n0% are less than average\n"
            "0% are grater than average");
}

}  // namespace
