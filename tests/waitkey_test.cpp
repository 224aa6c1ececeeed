// The key wait on a pseudo-terminal, in a child process: it leaves every signal's action as it
// found it, whatever the caller had set.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/console.hpp"
#include "ptyio.hpp"

namespace {

void noted(int /*signo*/) {}

// Each signal gets an action of its own: ignored, or `noted` with the signal itself in its mask,
// so that an action put back from another signal's slot shows.
struct sigaction actionfor(int signo) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  if (signo % 3 == 0) {
    action.sa_handler = SIG_IGN;
  } else {
    action.sa_handler = noted;
    sigaddset(&action.sa_mask, signo);
  }
  return action;
}

// The highest signal number: the real-time signals run up to SIGRTMAX where there are any.
#if defined(SIGRTMAX)
const int lastsignal = SIGRTMAX;
#else
constexpr int lastsignal = NSIG - 1;
#endif

bool catchable(int signo) {
  return signo != SIGKILL && signo != SIGSTOP;
}

// In the child: sets every action, waits for the key, and ends with the first signal whose
// action changed, or 0.
[[noreturn]] void waitwithactions() {
  sigset_t set;  // the signals whose action could be set (the C library keeps a few for itself)
  sigemptyset(&set);
  for (int signo = 1; signo <= lastsignal; ++signo) {
    if (!catchable(signo)) continue;
    const struct sigaction action = actionfor(signo);
    if (::sigaction(signo, &action, nullptr) == 0) sigaddset(&set, signo);
  }
  platform::waitkey();
  for (int signo = 1; signo <= lastsignal; ++signo) {
    if (sigismember(&set, signo) != 1) continue;
    struct sigaction now {};
    ::sigaction(signo, nullptr, &now);
    const struct sigaction want = actionfor(signo);
    const bool ignored = want.sa_handler == SIG_IGN;
    if (ignored ? now.sa_handler != SIG_IGN
                : now.sa_handler != noted || sigismember(&now.sa_mask, signo) != 1) {
      ::_exit(signo);
    }
  }
  ::_exit(0);
}

TEST(KeyWait, LeavesEverySignalsActionAsTheCallerSetIt) {
  int master = -1;
  const pid_t pid = forkonterminal(master);
  if (pid < 0) GTEST_SKIP() << "no pseudo-terminal can be opened here";
  if (pid == 0) waitwithactions();
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  if (slave < 0) {
    ::kill(pid, SIGKILL);  // the child this test started: it would wait for a key for ever
    ::waitpid(pid, nullptr, 0);
    FAIL() << "the terminal's other side cannot be opened";
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool waiting = false;
  while (!waiting && std::chrono::steady_clock::now() < deadline) {
    termios mode{};
    waiting = ::tcgetattr(slave, &mode) == 0 && (mode.c_lflag & ICANON) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(waiting) << "the wait did not begin";
  // Not an ASSERT: whatever happens, the child is ended below before the test returns.
  EXPECT_EQ(::write(master, "k", 1), 1);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (::waitpid(pid, &status, WNOHANG) == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    FAIL() << "the wait did not end";
  }
  ::close(slave);
  ::close(master);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the action of this signal changed";
}

}  // namespace
