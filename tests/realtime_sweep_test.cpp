// At a terminal, a signal at every system call of a run: a run for each call, so it takes its
// time in real time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "processstate.hpp"
#include "programcommand.hpp"
#include "ptyio.hpp"
#include "rowname.hpp"
#include "tempfile.hpp"
#include "terminalsession.hpp"
#include "tracedrun.hpp"

namespace {

using rows::operator<<;

// A signal delivered at every system call of a typical run (a count of 2, the marks 70 and
// 85.5, the key `k`), one run for each call, by strace as a job-control shell runs it: whatever
// call it lands on, the terminal ends in the user's mode, the status is the one the manual gives,
// and a signal that ends nothing leaves the run's output whole. A stop is brought back with `fg`
// as soon as the shell has taken the terminal back. Run as a terminal window's first program, its
// process group is orphaned, and the kernel drops the stops.
struct signalsweep {
  const char* name;
  const char* signal;     // as strace names it
  int status;             // the run's status
  bool outputredirected;  // standard output to /dev/null; the terminal has the input alone
  bool orphaned = false;  // run as the terminal's first program, not as a shell's job
};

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

class SignalAtEveryCall : public Terminal, public testing::WithParamInterface<signalsweep> {
 protected:
  // Reads the screen until `done`, bringing the job back after each stop; whether `done` came
  // within the deadline.
  bool until(const std::function<bool()>& done) {
    for (int i = 0; i < deadlineseconds * 100; ++i) {
      if (tracer == 0 && !ended) tracer = tracerof(program);
      if (done()) return true;
      // Only a shell's job is brought back: the first program has no shell to do it.
      if (!GetParam().orphaned && !ended && processstate(program) == 'T' &&
          ::tcgetpgrp(master) == pid) {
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
  ASSERT_NO_FATAL_FAILURE(
      rundialogue(tracing(tracefile, "", true), 0, "the traced run, without a signal"));
  const std::vector<std::string> calls = everycall(tracefile);
  ASSERT_GT(calls.size(), 20u) << "the trace shows too few calls";
  for (const std::string& call : calls) {
    ASSERT_NO_FATAL_FAILURE(rundialogue(faulting(call, std::string("signal=") + s.signal, true),
                                        s.status, std::string(s.signal) + " at " + call));
  }
}

INSTANTIATE_TEST_SUITE_P(Sweep, SignalAtEveryCall,
                         testing::Values(signalsweep{"sigcont", "SIGCONT", 0, false},
                                         signalsweep{"sigtstp", "SIGTSTP", 0, false},
                                         signalsweep{"sigterm", "SIGTERM", 128 + SIGTERM, false},
                                         signalsweep{"sigcontoutputredirected", "SIGCONT", 0, true},
                                         signalsweep{"sigtstpoutputredirected", "SIGTSTP", 0, true},
                                         signalsweep{"sigtermoutputredirected", "SIGTERM",
                                                     128 + SIGTERM, true},
                                         signalsweep{"sigtstporphaned", "SIGTSTP", 0, false, true}),
                         byname());

}  // namespace
