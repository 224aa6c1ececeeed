// At a terminal, under a job-control shell and without one: stops, `bg` and `fg`, and a mode the
// user sets while the program is stopped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "processstate.hpp"
#include "rowname.hpp"
#include "terminalsession.hpp"

namespace {

using rows::operator<<;

// Ctrl-Z, then `bg`: the job goes on in the background, where it leaves the terminal's mode
// alone and stops again as it reads; `fg` brings the wait back. With standard output on the
// terminal or redirected, which the foreground is never asked of.
class ContinuedInTheBackground : public Terminal, public testing::WithParamInterface<bool> {};

TEST_P(ContinuedInTheBackground, TheWaitLeavesTheModeAloneUntilFg) {
  const bool outputredirected = GetParam();
  ASSERT_NO_FATAL_FAILURE(start(launch::foregroundjob, outputredirected ? outputtonull : nullptr));
  ASSERT_NO_FATAL_FAILURE(runtothewait(outputredirected));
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

const auto everystop =
    testing::Values(stopcause{"ctrlz", 0}, stopcause{"sigtstp", SIGTSTP},
                    stopcause{"sigttin", SIGTTIN}, stopcause{"sigttou", SIGTTOU});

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
    EXPECT_TRUE(modeunchanged()) << "stopped in the wait mode";
    ASSERT_TRUE(fg());
    EXPECT_TRUE(waitingforkey()) << screen;
  }
  type("k");
  ASSERT_TRUE(endswith(0));
  EXPECT_TRUE(modeunchanged());
}

INSTANTIATE_TEST_SUITE_P(Stops, StopSignal, everystop, byname());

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

// SIGSTOP while the wait drops what follows the key, then the job goes on in the background
// (`bg`, or SIGCONT from outside): the wait's mode, which the stop left on, is the program's own
// to take off, and a shell that leaves the terminal as its stopped job did (dash) would be left
// with it, so the program stops for the terminal (SIGTTOU) rather than end with it on, and `fg`
// ends the wait in the user's mode. Where the shell put its own mode on at the stop (bash), the
// program leaves that alone and ends in the background.
struct stopinthedrop {
  const char* name;
  bool bybg;        // continued by `bg`, else by SIGCONT from outside
  bool shellsmode;  // the shell puts the user's mode back while the job is stopped
};

class StopInTheDrop : public Terminal, public testing::WithParamInterface<stopinthedrop> {};

TEST_P(StopInTheDrop, LeavesTheUsersModeWhenContinuedInTheBackground) {
  const stopinthedrop& s = GetParam();
  ASSERT_NO_FATAL_FAILURE(start(launch::foregroundjob));
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  // A paste, whose drop goes on for the paste's pause.
  ASSERT_NO_FATAL_FAILURE(keytakenatthewait(std::string(40, 'p')));
  ASSERT_TRUE(sendsignal(program, SIGSTOP));
  ASSERT_TRUE(stopped()) << screen;
  if (s.shellsmode) {
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &before), 0);
  }
  ASSERT_TRUE(s.bybg ? bg() : sendsignal(program, SIGCONT));
  // The stops so far: the one the key was typed in, and the one in the drop.
  if (s.shellsmode) {
    EXPECT_FALSE(stopsreach(3)) << "it stopped, though the wait's mode was no longer on";
  } else {
    ASSERT_TRUE(stopsreach(3)) << "it ended in the background with the wait's mode on";
    EXPECT_TRUE(hasmode(slave, waitmodeover(before))) << "the mode was changed from the background";
    ASSERT_TRUE(fg());
  }
  ASSERT_TRUE(endswith(0));
  EXPECT_TRUE(modeunchanged()) << "the terminal was left in another mode";
  EXPECT_EQ(leftoverinput(), "");
}

INSTANTIATE_TEST_SUITE_P(Jobs, StopInTheDrop,
                         testing::Values(stopinthedrop{"bg", true, false},
                                         stopinthedrop{"sigcont", false, false},
                                         stopinthedrop{"bgaftershellsmode", true, true}),
                         byname());

// SIGSTOP, then `bg`: the read of the key in the background stops the program again (SIGTTIN),
// and its handler cannot put the user's mode back from there; `fg` must still find the wait's
// mode as the first stop left it, not take it for the user's, so that the end puts the user's
// back.
TEST_F(Terminal, AfterSIGSTOPAndBgTheReadStopsItAndFgEndsInTheUsersMode) {
  ASSERT_NO_FATAL_FAILURE(start(launch::foregroundjob));
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  ASSERT_TRUE(sendsignal(program, SIGSTOP));
  ASSERT_TRUE(stopsreach(1)) << screen;
  ASSERT_TRUE(bg());
  ASSERT_TRUE(stopsreach(2)) << "the read in the background did not stop it";
  ASSERT_TRUE(foreground()) << screen;
  EXPECT_TRUE(waitingforkey()) << screen;
  type("k");
  ASSERT_TRUE(endswith(0));
  EXPECT_TRUE(modeunchanged()) << "the terminal was left in another mode";
}

// After SIGSTOP the wait's mode is still on; a change the user makes to it while stopped, be it
// only one control character (`stty intr ^K`) or one flag of any of the four words (`stty
// -icrnl`, `onocr`, `hupcl`, `-isig`), makes it the user's, which the end puts back.
struct leftoverchange {
  const char* name;
  void (*change)(termios&);
};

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
    testing::Values(
        leftoverchange{"intrctrlk", [](termios& m) { m.c_cc[VINTR] = 0x0b; }},
        // one flag turned over in each flag word alone: input, output, control, local (twice)
        leftoverchange{"icrnl", [](termios& m) { m.c_iflag ^= ICRNL; }},
        leftoverchange{"onocr", [](termios& m) { m.c_oflag ^= ONOCR; }},
        leftoverchange{"hupcl", [](termios& m) { m.c_cflag ^= HUPCL; }},
        leftoverchange{"echoctl", [](termios& m) { m.c_lflag ^= ECHOCTL; }},
        leftoverchange{"noisig", [](termios& m) { m.c_lflag &= static_cast<tcflag_t>(~ISIG); }}),
    byname());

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

INSTANTIATE_TEST_SUITE_P(Orphaned, DroppedStop, everystop, byname());

// A mode the user sets while the program is stopped is the user's from then on, whatever it is:
// the wait takes it over after `fg`, and its end puts it back, not the mode from before the stop.
struct stoppedchange {
  const char* name;
  void (*change)(termios&);
  const char* key;        // the key that then ends the wait
  bool outputredirected;  // standard output goes to /dev/null: the mode is that of the input
};

class ModeSetWhileStopped : public Terminal, public testing::WithParamInterface<stoppedchange> {};

TEST_P(ModeSetWhileStopped, IsTakenOverByTheWaitAndPutBackAtItsEnd) {
  const stoppedchange& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(
      start(launch::foregroundjob, c.outputredirected ? outputtonull : nullptr));
  ASSERT_NO_FATAL_FAILURE(runtothewait(c.outputredirected));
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
    byname());

}  // namespace
