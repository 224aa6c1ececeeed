// The key wait on a pseudo-terminal, in a child process: it leaves every signal's action as it
// found it, whatever the caller had set.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "platform/console.hpp"
#include "terminalsession.hpp"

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
  if (!platform::waitkey()) ::_exit(200);  // the wait itself failed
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

using KeyWait = Terminal;

TEST_F(KeyWait, LeavesEverySignalsActionAsTheCallerSetIt) {
  ASSERT_NO_FATAL_FAILURE(start(launch::direct, waitwithactions));
  ASSERT_TRUE(waitingforkey()) << "the wait did not begin";
  type("k");
  EXPECT_TRUE(endswith(0)) << "the action of this signal changed";
}

}  // namespace
