// At a terminal: signals that end the program at the wait, and the terminal going away.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "dialoguetext.hpp"
#include "processstate.hpp"
#include "programcommand.hpp"
#include "ptyio.hpp"
#include "rowname.hpp"
#include "terminalsession.hpp"

namespace {

using rows::operator<<;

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
  EXPECT_TRUE(endsbysignal(signo));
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
  EXPECT_TRUE(endsbysignal(SIGINT));
  EXPECT_TRUE(modeunchanged());
}

// Ctrl-\ typed at the wait of a job: the user's mode goes back, then the program ends by SIGQUIT.
TEST_F(Terminal, CtrlBackslashAtTheWaitOfAJobEndsBySIGQUIT) {
  ASSERT_NO_FATAL_FAILURE(start(launch::foregroundjob));
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  type("\x1c");
  EXPECT_TRUE(endsbysignal(SIGQUIT));
  EXPECT_TRUE(modeunchanged());
}

// The keys that signal, typed: at the count prompt the terminal's line mode is the user's, and
// at the wait the program puts it back before it ends by the key's signal. Run as a terminal's
// first program and as a job (Ctrl-\ at the wait of a job is the test above).
struct signalkey {
  const char* name;
  const char* key;
  int signo;
  bool atthewait;  // else at the count prompt
  Terminal::launch how;
};

class SignalKey : public Terminal, public testing::WithParamInterface<signalkey> {};

TEST_P(SignalKey, EndsTheProgramByItsSignalInTheUsersMode) {
  const signalkey& k = GetParam();
  ASSERT_NO_FATAL_FAILURE(start(k.how));
  if (k.atthewait) {
    ASSERT_NO_FATAL_FAILURE(runtothewait());
  } else {
    ASSERT_TRUE(shows(countprompt)) << screen;
  }
  type(k.key);
  EXPECT_TRUE(endsbysignal(k.signo));
  EXPECT_TRUE(modeunchanged());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SignalKey,
    testing::Values(
        signalkey{"ctrlbackslashatprompt", "\x1c", SIGQUIT, false, Terminal::launch::direct},
        signalkey{"ctrlbackslashatwait", "\x1c", SIGQUIT, true, Terminal::launch::direct},
        signalkey{"ctrlcatprompt", "\x03", SIGINT, false, Terminal::launch::direct},
        signalkey{"ctrlcatwait", "\x03", SIGINT, true, Terminal::launch::direct},
        signalkey{"ctrlcatwaitofajob", "\x03", SIGINT, true, Terminal::launch::foregroundjob}),
    byname());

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
  // The terminal goes right after a key, while the wait drops what follows it: here a burst
  // longer than a key, so that the drop goes on for the paste's pause, typed while the job is
  // stopped, so that it is taken before the terminal goes.
  bool afterthekey = false;
};

class HangUp : public Terminal, public testing::WithParamInterface<hangup> {};

TEST_P(HangUp, AtTheWaitEndsAsTheHangUpSignalWould) {
  const hangup& h = GetParam();
  ASSERT_NO_FATAL_FAILURE(start(launch::foregroundjob, h.prepare));
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  if (h.afterthekey) {
    ASSERT_NO_FATAL_FAILURE(keytakenatthewait(std::string(40, 'p')));
  }
  const std::string why = goaway(h.modemdrop);
  if (!why.empty()) GTEST_SKIP() << why;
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
                    hangup{"linedroppedafterthekeyunderNohup", true, ignorehangups, 0, true},
                    hangup{"windowclosedafterthekey", false, nullptr, 128 + SIGHUP, true},
                    hangup{"linedroppedafterthekey", true, nullptr, 128 + SIGHUP, true}),
    byname());

}  // namespace

namespace {

// The terminal going away while the user types, with hang-ups ignored and the output going
// elsewhere (`trap '' HUP; markreport > report.txt`), while the program waits for the next
// line: a closed window leaves that read unable to go on, an error, where a line that hangs up
// reads as the end of the input. (A read that begins once the terminal has gone finds the end
// either way.)
struct goneatprompt {
  const char* name;
  bool modemdrop;
  int status;
};

class GoneAtAPrompt : public Terminal, public testing::WithParamInterface<goneatprompt> {};

TEST_P(GoneAtAPrompt, UnderNohupEndsTheDialogueWithTheManualsStatus) {
  const goneatprompt& g = GetParam();
  ASSERT_NO_FATAL_FAILURE(start(launch::outputpipe, ignorehangups));
  std::string output;
  ASSERT_TRUE(readuntil(pipeout, output, countprompt, deadlineseconds)) << output;
  type("2\n70\n");
  ASSERT_TRUE(readuntil(pipeout, output, prompt(2), deadlineseconds)) << output;
  // The prompt is written just before the read: once the program sleeps, it sleeps in that read.
  ASSERT_TRUE(within([this] { return processstate(program) == 'S'; }));
  const std::string why = goaway(g.modemdrop);
  if (!why.empty()) GTEST_SKIP() << why;
  EXPECT_TRUE(endswith(g.status));
  while (readsome(pipeout, output, 100)) {
  }
  EXPECT_EQ(output, wholerun({70, 0}));
}

INSTANTIATE_TEST_SUITE_P(Hangups, GoneAtAPrompt,
                         testing::Values(goneatprompt{"windowclosed", false, 2},
                                         goneatprompt{"linedropped", true, 1}),
                         byname());

}  // namespace
