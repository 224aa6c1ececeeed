// The program started at a terminal in other ways: without a controlling terminal, with a pipe
// on either side, with standard input closed, and in the background.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "dialoguetext.hpp"
#include "processstate.hpp"
#include "ptyio.hpp"
#include "rowname.hpp"
#include "terminalsession.hpp"

namespace {

using rows::operator<<;

// Standard input a terminal that is not the session's controlling terminal (`setsid -w`): no
// job control can stop the program, so it clears the screen and the wait sets its mode. No
// signal of a key can reach it there (Ctrl-C would end only its parent, and leave it reading the
// terminal), so every key, Ctrl-C and Ctrl-Z among them, is a key that ends the wait.
struct keypress {
  const char* name;
  std::string bytes;
};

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
                         testing::Values(keypress{"letter", "k"}, keypress{"ctrlc", "\x03"},
                                         keypress{"ctrlz", "\x1a"},
                                         keypress{"ctrlbackslash", "\x1c"}),
                         byname());

// There Ctrl-C at a prompt ends only the launcher (`setsid -w`), whose shell then takes the
// terminal back: the program ends too, by a hang-up, writing nothing more onto the terminal, or,
// where hang-ups are ignored, lets the terminal go: its input ends there, the report on what it
// has is written, and it ends with the status of input that ended (1). Either way the user's
// next line goes to the shell. The program, orphaned when its launcher goes, is handed to the
// test, which reads how it ended.
class WithoutControllingTerminal : public Terminal, public testing::WithParamInterface<bool> {};

// The test as the adopter of its orphans for as long as it lives, on every way out.
struct adopter {
  const bool adopts = adoptorphans(true);
  ~adopter() {
    if (adopts) adoptorphans(false);
  }
};

TEST_P(WithoutControllingTerminal, CtrlCAtAPromptEndsTheProgramWithItsLauncher) {
  const bool hangupsignored = GetParam();
  const adopter orphans;
  const bool adopted = orphans.adopts;
  ASSERT_NO_FATAL_FAILURE(
      start(launch::nocontrollingterminal, hangupsignored ? ignorehangups : nullptr));
  ASSERT_TRUE(shows(countprompt)) << screen;
  type("\x03");
  const int status = finish();
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  int programstatus = 0;
  const bool reaped =
      adopted && within([&] { return ::waitpid(program, &programstatus, WNOHANG) == program; });
  EXPECT_TRUE(within([this] { return !runs(program); }))
      << "the program went on without its launcher";
  if (adopted) {
    ASSERT_TRUE(reaped) << "the program was not handed to the test";
    if (hangupsignored) {
      EXPECT_TRUE(WIFEXITED(programstatus) && WEXITSTATUS(programstatus) == 1)
          << "the program did not end as its input's end does: " << programstatus;
    } else {
      EXPECT_TRUE(WIFSIGNALED(programstatus) && WTERMSIG(programstatus) == SIGHUP)
          << "the program did not end by the hang-up: " << programstatus;
    }
  }
  const std::size_t end = screen.size();
  type("2\n");
  pause(500);
  readsome(master, screen, 100);
  EXPECT_EQ(screen.find("Enter Mark", end), std::string::npos) << "the program read the line";
  if (hangupsignored) {
    EXPECT_NE(screen.find(crlf(report({}))), std::string::npos)
        << "the report did not follow the input's end: " << screen;
  } else {
    EXPECT_EQ(screen.find(reportend), std::string::npos)
        << "the program wrote onto the terminal after its launcher had gone: " << screen;
  }
  EXPECT_EQ(leftoverinput(), "2\n");
  if (!adopted)
    GTEST_SKIP() << "how the program ended is not seen: this system hands orphans to "
                    "no process but the first";
}

INSTANTIATE_TEST_SUITE_P(Launchers, WithoutControllingTerminal, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& row) {
                           return std::string(row.param ? "hangupsignored" : "hangupsend");
                         });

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
  EXPECT_EQ(screen, countprompt + prompts(1) + crlf(report({5})));
}

// Reading the terminal from the background where the system refuses the read rather than stop
// the program: with SIGTTIN ignored (`sh -c "trap '' TTIN; exec markreport" &`), or in an
// orphaned process group, whose stops no shell could undo. Every read fails, the key's too, on
// a terminal that is still there: the report on no marks is written, the screen is left
// uncleared and in the user's mode, and the failed reads end the program with 2, not as a
// hang-up.
struct refusedreads {
  const char* name;
  Terminal::launch how;
  void (*prepare)();
};

class RefusedReads : public Terminal, public testing::WithParamInterface<refusedreads> {};

TEST_P(RefusedReads, EndWithTheReadErrorsStatus) {
  const refusedreads& r = GetParam();
  ASSERT_NO_FATAL_FAILURE(start(r.how, r.prepare));
  EXPECT_TRUE(endswith(2));
  EXPECT_EQ(screen, countprompt + crlf(report({}))) << testing::PrintToString(screen);
  EXPECT_TRUE(modeunchanged());
}

INSTANTIATE_TEST_SUITE_P(
    Background, RefusedReads,
    testing::Values(refusedreads{"ttinignored", Terminal::launch::backgroundjobonterminal,
                                 ignorebackgroundreads},
                    refusedreads{"orphaned", Terminal::launch::direct, foregroundtoanother}),
    byname());

// Input from a pipe, output on the terminal: the screen is cleared through standard output, and
// the wait, with no terminal to read a key from, returns at once.
TEST_F(Terminal, InputFromAPipeStillClearsTheScreenAndEndsWithoutAKey) {
  pipedinput = "1\n5\n";
  ASSERT_NO_FATAL_FAILURE(start(launch::inputpipe));
  ASSERT_TRUE(endswith(0));
  EXPECT_EQ(screen, clearsequence + countprompt + prompts(1) + crlf(report({5})));
}

// Standard input closed: the terminal that the clearing is written to is opened as descriptor
// 0, for writing only, and is still the terminal; the reads then fail, as on a closed input.
TEST_F(Terminal, WithStandardInputClosedTheTerminalIsStillCleared) {
  ASSERT_NO_FATAL_FAILURE(start(launch::closedinput));
  ASSERT_TRUE(endswith(2));
  EXPECT_EQ(screen, clearsequence);
  std::string output;
  while (readsome(pipeout, output, 100)) {
  }
  EXPECT_EQ(output, wholerun({}));
}

}  // namespace
