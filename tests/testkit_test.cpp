// The tests' own machinery, each piece fed a situation whose answer is known: a piece that
// answered wrongly would let the product faults it looks for through.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dialoguetext.hpp"
#include "processstate.hpp"
#include "ptyio.hpp"
#include "rowname.hpp"
#include "runprogram.hpp"
#include "tempfile.hpp"
#include "terminalsession.hpp"
#include "tracedrun.hpp"

namespace {

using rows::operator<<;

// The test itself plays the program: it writes to the terminal's slave side and reads its
// master side. No process is started.
class Machinery : public Terminal {
 protected:
  void SetUp() override {
    Terminal::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(openterminal(master, slave));
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
  }
};

// What is queued for the next reader: a whole line, and a partial one (an arrow key's bytes,
// no line feed), which a terminal in line mode would not hand over; the look leaves the mode as
// it found it, and takes what it found. The typed bytes are in the terminal's queue once their
// echo shows.
struct queuedinput {
  const char* name;
  std::string typed;
  std::string echo;
};

class LeftoverInput : public Machinery, public testing::WithParamInterface<queuedinput> {};

TEST_P(LeftoverInput, IsWhatTheNextReaderWouldGet) {
  const queuedinput& q = GetParam();
  termios linemode = before;
  linemode.c_lflag |= ICANON | ECHO | ECHOCTL;
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &linemode), 0);
  type(q.typed);
  ASSERT_TRUE(shows(q.echo)) << testing::PrintToString(screen);
  EXPECT_EQ(leftoverinput(), q.typed);
  EXPECT_TRUE(hasmode(slave, linemode)) << "the look left the terminal in another mode";
  EXPECT_EQ(leftoverinput(), "") << "the look left what it found";
}

INSTANTIATE_TEST_SUITE_P(Queued, LeftoverInput,
                         testing::Values(queuedinput{"line", "echo next\n", "echo next\r\n"},
                                         queuedinput{"partialline", "\x1b[A", "^[[A"},
                                         queuedinput{"lineandpartial", "ls\n\x1b[B", "ls\r\n^[[B"}),
                         byname());

TEST_F(Machinery, LeftoverInputIsEmptyWhenNothingIsQueued) {
  EXPECT_EQ(leftoverinput(), "");
}

// Two modes that differ in one field: every flag word and a control character, each alone.
struct modefield {
  const char* name;
  void (*change)(termios&);
  const char* named;  // what the difference must name
};

class ModeComparison : public Machinery, public testing::WithParamInterface<modefield> {};

TEST_P(ModeComparison, TellsOneFieldApartAndNamesIt) {
  termios changed = before;
  GetParam().change(changed);
  EXPECT_FALSE(samemode(before, changed));
  EXPECT_NE(modedifference(before, changed).find(GetParam().named), std::string::npos)
      << modedifference(before, changed);
  EXPECT_TRUE(samemode(before, before));
  EXPECT_EQ(modedifference(before, before), "");
  // On the terminal itself: the changed mode is not the one from before, and a failure says why.
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &changed), 0);
  EXPECT_FALSE(hasmode(slave, before));
  EXPECT_TRUE(hasmode(slave, changed));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ModeComparison,
    testing::Values(modefield{"iflag", [](termios& m) { m.c_iflag ^= ICRNL; }, "c_iflag"},
                    modefield{"oflag", [](termios& m) { m.c_oflag ^= ONOCR; }, "c_oflag"},
                    modefield{"cflag", [](termios& m) { m.c_cflag ^= HUPCL; }, "c_cflag"},
                    modefield{"lflag", [](termios& m) { m.c_lflag ^= ECHOCTL; }, "c_lflag"},
                    modefield{"controlcharacter", [](termios& m) { m.c_cc[VINTR] = 0x0b; },
                              "c_cc["}),
    byname());

TEST_F(Machinery, ModeUnchangedSaysWhatDiffers) {
  termios changed = before;
  changed.c_lflag &= static_cast<tcflag_t>(~ECHO);
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &changed), 0);
  const testing::AssertionResult result = modeunchanged();
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("c_lflag: cleared ECHO"), std::string::npos)
      << result.message();
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &before), 0);
  EXPECT_TRUE(modeunchanged());
}

// What the screen shows: a text that comes in pieces is found once whole, and a text that never
// came is not found.
TEST_F(Machinery, ShowsATextThatCameInPiecesAndNoOther) {
  const std::string first = "Enter number ", second = "of Lessons : ";
  ASSERT_EQ(::write(slave, first.data(), first.size()), static_cast<ssize_t>(first.size()));
  ASSERT_EQ(::write(slave, second.data(), second.size()), static_cast<ssize_t>(second.size()));
  EXPECT_TRUE(shows(first + second));
  std::string seen;
  EXPECT_FALSE(readuntil(master, seen, "Average=", 1)) << seen;
}

// A process's state as the system reports it: stopped, sleeping, ended and not yet reaped.
TEST_F(Machinery, ProcessStateTellsStoppedSleepingAndEnded) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::raise(SIGSTOP);
    ::pause();
    ::_exit(0);
  }
  EXPECT_TRUE(within([&] { return processstate(child) == 'T'; }));
  ::kill(child, SIGCONT);
  EXPECT_TRUE(within([&] { return processstate(child) == 'S'; }));
  ::kill(child, SIGTERM);
  EXPECT_TRUE(within([&] { return processstate(child) == 'Z'; }));
  EXPECT_FALSE(runs(child));
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(describestatus(status),
            "ended by signal " + std::to_string(SIGTERM) + " (" + ::strsignal(SIGTERM) + ")");
}

// The status checks, on a program that ends by a signal: as itself, and run as a job, whose
// shell ends with 128 plus the signal.
class StatusChecks : public Terminal, public testing::WithParamInterface<bool> {};

TEST_P(StatusChecks, TellAnEndBySignalFromAnExit) {
  ASSERT_NO_FATAL_FAILURE(start(GetParam() ? launch::foregroundjob : launch::direct));
  ASSERT_TRUE(shows(countprompt)) << screen;
  ASSERT_TRUE(sendsignal(program, SIGTERM));
  EXPECT_TRUE(endsbysignal(SIGTERM));
  EXPECT_FALSE(endsbysignal(SIGINT));
  EXPECT_FALSE(endswith(0));
  if (!GetParam()) {
    EXPECT_FALSE(endswith(128 + SIGTERM)) << "an end by a signal read as an exit";
  }
}

INSTANTIATE_TEST_SUITE_P(Launches, StatusChecks, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& row) {
                           return std::string(row.param ? "job" : "direct");
                         });

// A job's stops as its shell tells them: one after another, each after a continue, each once
// and with its signal. Each stop is seen by the process's state before it is counted.
TEST_F(Terminal, StopsReachCountsEachStopOfAJob) {
  ASSERT_NO_FATAL_FAILURE(start(launch::foregroundjob));
  ASSERT_TRUE(shows(countprompt)) << screen;
  for (int stop = 1; stop <= 2; ++stop) {
    ASSERT_TRUE(sendsignal(program, SIGSTOP));
    ASSERT_TRUE(stopped());
    EXPECT_TRUE(stopsreach(stop));
    ASSERT_TRUE(foreground());
  }
  ASSERT_TRUE(sendsignal(program, SIGTERM));
  EXPECT_FALSE(stopsreach(3)) << "a stop was counted that did not happen";
  // Read to the shell's end: every stop it told.
  EXPECT_EQ(stopstold, std::string(2, static_cast<char>(SIGSTOP)));
}

// A fault at call N falls on that call and no other: the program's writes on a pipe, the second
// made to fail, leave the first's bytes and none of the later ones, and the status of an output
// that was lost.
TEST(TracedRun, AFaultFallsOnTheCallItNames) {
  if (behindrunner) GTEST_SKIP() << "strace traces the emulator, not the program, there";
  if (!whynostrace().empty()) GTEST_SKIP() << whynostrace();
  const tempfile trace("");
  pipesetup traced;
  traced.under = tracing(trace.path, "write", false);
  const programrun plain = runprogram([](int fd) { writeall(fd, "0\n", 2); }, traced);
  ASSERT_EQ(plain.status, 0) << plain.output;
  std::vector<std::string> writes;  // those to standard output, by their place among all
  for (const tracedcall& c : tracedcalls(trace.path)) {
    if (c.line.rfind("write(1,", 0) == 0) writes.push_back(c.call);
  }
  ASSERT_GE(writes.size(), 2u) << "the run made fewer writes than the test needs";
  pipesetup faulty;
  faulty.under = faulting(writes[1], "error=EIO", false);
  const programrun run = runprogram([](int fd) { writeall(fd, "0\n", 2); }, faulty);
  EXPECT_EQ(run.output, countprompt) << "the fault fell on another call";
  EXPECT_EQ(run.status, 2);
}

}  // namespace
