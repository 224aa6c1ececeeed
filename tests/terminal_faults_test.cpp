// At a terminal, with a fault put into one system call of the program (tests/tracedrun.hpp).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "processstate.hpp"
#include "programcommand.hpp"
#include "rowname.hpp"
#include "tempfile.hpp"
#include "terminalsession.hpp"
#include "tracedrun.hpp"

namespace {

using rows::operator<<;

// Each time the program must go on as if nothing had happened, or, where the call fails for
// good, go on as far as it can and end with status 2: the final restore failing
// (`restorefails`) still ends it at once, leaving the terminal as the failure did; the wait's
// mode refused (`waitmoderefused`) leaves the wait to take a line; a clearing that cannot be
// written (`clearing`, with the status) leaves the screen as it was.
enum class exercise {
  keyatthewait,
  clearing,
  lonescape,
  escapethenrest,
  restorefails,
  waitmoderefused
};

struct systemfault {
  const char* name;
  const char* traced;  // what strace traces to find the call: a system call's name, or /regex
  const char* marker;  // a text in that call's line of the trace
  const char* fault;   // what strace makes of the call
  exercise run;
  std::size_t clearshown = 0;  // for `clearing`: where the clearing sequence starts to show
  int status = 0;              // with the fault in
};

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

class SystemFault : public Terminal, public testing::WithParamInterface<systemfault> {
 protected:
  // Runs the program under `command` through the row's exercise, checking what it shows; the
  // clearing sequence shows from its byte `clearshown` on.
  void exerciseunder(std::vector<std::string> command, std::size_t clearshown, int status) {
    const systemfault& f = GetParam();
    startunder(std::move(command));
    ASSERT_NO_FATAL_FAILURE(start());
    if (f.run == exercise::clearing) {
      ASSERT_TRUE(shows(countprompt)) << screen;
      EXPECT_EQ(screen, clearsequence.substr(clearshown) + countprompt)
          << testing::PrintToString(screen);
    }
    const bool refused = f.run == exercise::waitmoderefused && status != 0;
    if (refused) {
      // No mode shows the wait: once the report is out, the program sleeps only in its read.
      ASSERT_TRUE(shows(countprompt)) << screen;
      type("0\n");
      ASSERT_TRUE(shows(reportend)) << screen;
      ASSERT_TRUE(within([this] { return processstate(program) == 'S'; })) << screen;
    } else {
      ASSERT_NO_FATAL_FAILURE(runtothewait());
    }
    if (f.run == exercise::lonescape || f.run == exercise::escapethenrest) {
      type("\x1b");
      if (f.run == exercise::escapethenrest) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        type("[A");
      }
    } else if (refused) {
      type("k");
      EXPECT_TRUE(stillrunning(300)) << "a key ended a wait in line mode";
      type("\n");
    } else {
      type("k");
    }
    ASSERT_TRUE(endswith(status));
    if (f.run == exercise::restorefails && status != 0) return;
    EXPECT_TRUE(modeunchanged()) << "the terminal was left in another mode";
    EXPECT_EQ(leftoverinput(), "") << "part of the key was left for the shell";
  }
};

TEST_P(SystemFault, TheProgramGoesOnAsIfTheCallHadGoneThrough) {
  if (!whynostrace().empty()) GTEST_SKIP() << whynostrace();
  const systemfault& f = GetParam();
  const tempfile trace("");
  const std::string& tracefile = trace.path;
  {
    SCOPED_TRACE("the traced run, without the fault");
    ASSERT_NO_FATAL_FAILURE(exerciseunder(tracing(tracefile, f.traced, false), 0, 0));
  }
  const std::string call = findcall(tracefile, f.marker);
  // A failure for good fails the call and every try of it again, not the calls between.
  const std::string again =
      f.run == exercise::restorefails ? "+" + std::to_string(ioctlsatry(tracefile, call)) : "";
  ASSERT_NE(call, "") << "no traced call shows " << f.marker;
  TearDown();
  SCOPED_TRACE(std::string("with ") + call + again + ":" + f.fault);
  ASSERT_NO_FATAL_FAILURE(
      exerciseunder(faulting(call + again, f.fault, false), f.clearshown, f.status));
}

INSTANTIATE_TEST_SUITE_P(
    Injected, SystemFault,
    testing::Values(
        // The wait's mode set, and the user's put back, each interrupted by a signal.
        systemfault{"waitmodeinterrupted", "ioctl", "TCSETS,", "error=EINTR",
                    exercise::keyatthewait},
        systemfault{"restoreinterrupted", "ioctl", "TCSETSF", "error=EINTR",
                    exercise::keyatthewait},
        // The restore failing for good (the terminal gone bad): tried once, not for ever, and
        // reported.
        systemfault{"restorefails", "ioctl", "TCSETSF", "error=EIO", exercise::restorefails, 0, 2},
        // The wait's mode refused: the wait takes a line, and the failure is reported.
        systemfault{"waitmoderefused", "ioctl", "TCSETS,", "error=EIO", exercise::waitmoderefused,
                    0, 2},
        // The clearing refused by the terminal: the dialogue goes on, and the failure is
        // reported.
        systemfault{"clearingfails", "write", "\"\\33[H\\33[2J\"", "error=EIO", exercise::clearing,
                    7, 2},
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
    byname());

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
        EXPECT_TRUE(modeunchanged()) << "stopped in the wait mode";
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
    ASSERT_NO_FATAL_FAILURE(stopstwice(tracing(tracefile, "ioctl", true), false));
  }
  const std::string call = f.call(tracedcalls(tracefile));
  ASSERT_NE(call, "") << "the trace does not show the call";
  TearDown();
  SCOPED_TRACE(std::string("with ") + call + ":" + f.fault);
  ASSERT_NO_FATAL_FAILURE(stopstwice(faulting(call, f.fault, true), true));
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
    byname());

}  // namespace
