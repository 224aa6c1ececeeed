// The Windows executable at a console: Wine's console on a pseudo-terminal. It shows that the
// final wait reads one key from the console, without echo, and not from what the stream still
// holds of the last typed line, and how Ctrl-C ends the wait.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "dialoguetext.hpp"
#include "platform/waitburst.hpp"
#include "ptyio.hpp"
#include "rowname.hpp"
#include "runprogram.hpp"
#include "sharedinput.hpp"
#include "tempfile.hpp"

namespace {

using rows::operator<<;

// Wine draws the count prompt without the blank that ends it.
const std::string countpromptshown = countprompt.substr(0, countprompt.find_last_not_of(' ') + 1);

// Wine draws its console with control sequences; the text is what is left without them.
std::string text(const std::string& screen) {
  std::string plain;
  for (std::size_t i = 0; i < screen.size(); ++i) {
    if (screen[i] == '\x1b' && i + 1 < screen.size() && screen[i + 1] == '[') {
      i += 2;
      while (i < screen.size() && !(screen[i] >= '@' && screen[i] <= '~')) ++i;
      continue;
    }
    plain += screen[i];
  }
  return plain;
}

// A program started on a new pseudo-terminal under Wine; ended at the test's end if it still
// runs, on every way out of the test.
class WineRun : public testing::Test {
 protected:
  void SetUp() override {
    int probe = -1, other = -1;
    if (!openterminal(probe, other)) GTEST_SKIP() << "no pseudo-terminal can be opened here";
    ::close(probe);
    ::close(other);
  }

  // Starts `command`, in `folder` if one is given, on a terminal of `rows` by `columns` if they
  // are given. Call it inside ASSERT_NO_FATAL_FAILURE, so that a failed start ends the test.
  void run(std::vector<std::string> command, const std::string& folder = "",
           unsigned short rows = 0, unsigned short columns = 0) {
    const std::vector<char*> argv = argumentvector(command);
    pid = forkonterminal(master);
    ASSERT_GE(pid, 0) << "no terminal or process for the run";
    if (pid == 0) {
      const winsize size{rows, columns, 0, 0};
      if (rows > 0 && ::ioctl(STDIN_FILENO, TIOCSWINSZ, &size) != 0) ::_exit(127);
      if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(127);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
  }

  // Runs the program under cmd, from the program's own folder and by its name, followed by
  // `after` on cmd's command line: Wine would pass a quoted path on to cmd in quotes cmd does
  // not take. Call it inside ASSERT_NO_FATAL_FAILURE, like `run`.
  void runundercmd(const std::string& after) {
    std::vector<std::string> command = programcommand();
    const std::string path = command.back();
    const std::size_t slash = path.rfind('/');
    command.back() = "cmd";
    command.insert(command.end(), {"/c", path.substr(slash + 1) + " " + after});
    ASSERT_NO_FATAL_FAILURE(run(command, path.substr(0, slash)));
  }

  // Answers the count prompt with 0 once the console is set up, so that the report and the
  // wait follow at once. Call it inside ASSERT_NO_FATAL_FAILURE, like `run`.
  void runtothewait() {
    ASSERT_TRUE(readuntil(master, screen, countpromptshown, 30, text)) << text(screen);
    // Wine sets its console up as the program starts; typing waits until the screen is still.
    while (readsome(master, screen, 1000)) {
    }
    ASSERT_TRUE(writeall(master, "0\r", 2));
    ASSERT_TRUE(readuntil(master, screen, reportending(), 10, text)) << text(screen);
  }

  void TearDown() override {
    if (pid > 0 && status == -1) {
      ::kill(pid, SIGKILL);  // the child this test started
      ::waitpid(pid, nullptr, 0);
    }
    if (master >= 0) ::close(master);
  }

  // Waits up to `seconds` for the run to end, reading what it shows; whether it ended.
  bool ends(int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (status == -1 && std::chrono::steady_clock::now() < deadline) {
      readsome(master, screen, 50);
      int got = 0;
      if (::waitpid(pid, &got, WNOHANG) == pid) status = got;
    }
    while (readsome(master, screen, 200)) {
    }
    return status != -1;
  }

  pid_t pid = -1;
  int master = -1;
  int status = -1;
  std::string screen;
};

struct finalkey {
  const char* name;
  std::string bytes;
  int status;  // the exit status as Wine reports it: the low byte of the Windows one
};

class WineConsole : public WineRun, public testing::WithParamInterface<finalkey> {};

TEST_P(WineConsole, WaitsForOneKeyWithoutEchoAfterTheReport) {
  const finalkey& key = GetParam();
  ASSERT_NO_FATAL_FAILURE(run(programcommand()));
  ASSERT_TRUE(readuntil(master, screen, countpromptshown, 30, text)) << text(screen);
  // Wine sets its console up as the program starts; typing waits until the screen is still.
  while (readsome(master, screen, 1000)) {
  }
  ASSERT_TRUE(writeall(master, "2\r", 2));
  ASSERT_TRUE(readuntil(master, screen, prompt(1), 10, text)) << text(screen);
  ASSERT_TRUE(writeall(master, "70 80 90\r", 9));  // the 90 stays in the stream's buffer
  ASSERT_TRUE(readuntil(master, screen, reportending(), 10, text)) << text(screen);
  const std::string average = report({70, 80});
  EXPECT_NE(text(screen).find(average.substr(0, average.find('\n'))), std::string::npos)
      << text(screen);

  EXPECT_FALSE(ends(1)) << "the program ended without a key";
  const std::size_t reportend = text(screen).size();
  ASSERT_TRUE(writeall(master, key.bytes.data(), key.bytes.size()));
  ASSERT_TRUE(ends(10)) << "the key did not end the wait; the screen showed:\n" << text(screen);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), key.status);
  EXPECT_EQ(text(screen).substr(reportend).find_first_not_of("\r\n"), std::string::npos)
      << "the key was echoed: " << text(screen).substr(reportend);
}

// Ctrl-C ends the wait with STATUS_CONTROL_C_EXIT (0xC000013A), as Windows ends such a program.
INSTANTIATE_TEST_SUITE_P(Keys, WineConsole,
                         testing::Values(finalkey{"letter", "q", 0}, finalkey{"up", "\x1b[A", 0},
                                         finalkey{"eacute", "\xc3\xa9", 0},
                                         finalkey{"ctrlc", "\x03", 0x3a}),
                         byname());

// The clearing leaves nothing of what was on the screen: no character on any row, no colour,
// on a console of the usual sizes, wider than it is tall, and on one of Wine's own size, which
// it takes where the terminal has none. The check, a Windows program built beside the
// executable, fills every cell, clears the screen as the program does and reads every cell back.
struct consolesize {
  const char* name;
  unsigned short rows, columns;  // 0: the terminal has no size
};

class Clearing : public WineRun, public testing::WithParamInterface<consolesize> {};

TEST_P(Clearing, LeavesNoTextAndNoColourAnywhere) {
  std::vector<std::string> command = programcommand();
  command.back() = MARKREPORT_CLEARCHECK;
  if (::access(MARKREPORT_CLEARCHECK, R_OK) != 0) {
    GTEST_SKIP() << MARKREPORT_CLEARCHECK
                 << " is not built (the Windows build's consoleclearcheck)";
  }
  ASSERT_NO_FATAL_FAILURE(run(command, "", GetParam().rows, GetParam().columns));
  ASSERT_TRUE(ends(30)) << "the check did not end; the screen showed:\n" << text(screen);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << text(screen).substr(text(screen).find_last_not_of("\r\n "));
  EXPECT_NE(text(screen).find("cleared"), std::string::npos) << text(screen);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Clearing,
                         testing::Values(consolesize{"unsized", 0, 0}, consolesize{"80x25", 25, 80},
                                         consolesize{"120x30", 30, 120}),
                         byname());

// What the final wait leaves behind, as a check beside the executable sees it from inside the
// console: it runs the program, ends the wait in the row's way, and reports the program's status
// and whether the console's input mode is the one from before.
struct waitending {
  const char* name;
  const char* check;  // what the check does once the wait has begun
  std::string typed;  // then typed at the console
  const char* status;
};

// Wine draws blanks as cursor moves, which `text` drops: texts are compared without blanks.
std::string unblanked(std::string shown) {
  std::erase(shown, ' ');
  return shown;
}

// The screen's text without blanks.
std::string shown(const std::string& screen) {
  return unblanked(text(screen));
}

// The path Windows programs under Wine know a file of this system by: on the drive Z:, which
// Wine's prefix maps to the root.
std::string windowspath(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return "Z:" + path;
}

class WaitLeavesBehind : public WineRun, public testing::WithParamInterface<waitending> {};

TEST_P(WaitLeavesBehind, TheConsolesModeAndOnlyAKeyPressEndsTheWait) {
  const waitending& w = GetParam();
  if (::access(MARKREPORT_WAITCHECK, R_OK) != 0) {
    GTEST_SKIP() << MARKREPORT_WAITCHECK << " is not built (the Windows build's consolewaitcheck)";
  }
  std::vector<std::string> command = programcommand();
  const std::string program = command.back();
  command.back() = MARKREPORT_WAITCHECK;
  command.insert(command.end(), {windowspath(program), w.check});
  ASSERT_NO_FATAL_FAILURE(run(command));
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  // What is typed goes in once the wait has begun, as the check sees it: typed before, Ctrl-C
  // would find the console still in line mode.
  ASSERT_TRUE(readuntil(master, screen, "waitbegun", 30, shown)) << text(screen);
  if (!w.typed.empty()) {
    ASSERT_TRUE(writeall(master, w.typed.data(), w.typed.size()));
  }
  ASSERT_TRUE(ends(40)) << "the check did not end; the screen showed:\n" << text(screen);
  const std::string seen = shown(screen);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) {
    GTEST_SKIP() << "no control event can be delivered to a process here";
  }
  EXPECT_EQ(WEXITSTATUS(status), 0) << text(screen);
  EXPECT_EQ(seen.find("notakeypress"), std::string::npos) << text(screen);
  EXPECT_NE(seen.find(unblanked(std::string("status ") + w.status)), std::string::npos)
      << text(screen);
  EXPECT_NE(seen.find("modekept"), std::string::npos) << text(screen);
}

INSTANTIATE_TEST_SUITE_P(Endings, WaitLeavesBehind,
                         testing::Values(waitending{"key", "typed", "k", "0x00000000"},
                                         waitending{"ctrlc", "typed", "\x03", "0xc000013a"},
                                         waitending{"ctrlbreak", "ctrlbreak", "", "0xc000013a"},
                                         waitending{"consoleclosed", "close", "", "0xc000013a"},
                                         waitending{"nonkeyrecords", "events", "", "0x00000000"}),
                         byname());

// With the output on the console, a file on standard input is still read as the bytes it
// holds, and the next program reads it from where the program stopped: the console's rules
// (a Ctrl-Z at a line start ends the input) belong to a console's input only.
class OutputOnTheConsole : public WineRun, public testing::WithParamInterface<sharedinput> {};

TEST_P(OutputOnTheConsole, TheNextProgramReadsTheFileFromWhereTheProgramStopped) {
  const sharedinput& s = GetParam();
  const tempfile input(s.file);
  const tempfile left("");
  ASSERT_NO_FATAL_FAILURE(run({"/bin/sh", "-c",
                               "{ " + programcommandline() + "; cat > " + shellword(left.path) +
                                   "; } < " + shellword(input.path)}));
  ASSERT_TRUE(ends(30)) << "the run did not end; the screen showed:\n" << text(screen);
  EXPECT_EQ(left.contents(), s.left);
}

INSTANTIATE_TEST_SUITE_P(Files, OutputOnTheConsole, testing::ValuesIn(sharedinputs()),
                         sharedinputname);

// What is typed at the final wait and soon after, and what of it cmd's next reader (`set /p`)
// gets: a burst of keys goes with the final key, and a line typed once the console has been
// quiet for the pause reaches the next reader.
struct piece {
  std::string keys;
  int milliseconds;  // then this long before what follows
};

struct typedafter {
  const char* name;
  std::vector<piece> pieces;  // typed at the wait, the first key first; then the line
};

class NextReader : public WineRun, public testing::WithParamInterface<typedafter> {};

TEST_P(NextReader, GetsOnlyTheLineTypedAfterTheWait) {
  const typedafter& t = GetParam();
  ASSERT_NO_FATAL_FAILURE(runundercmd("& set /p next= & echo [%next%]"));
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  for (const piece& p : t.pieces) {
    ASSERT_TRUE(writeall(master, p.keys.data(), p.keys.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(p.milliseconds));
  }
  ASSERT_TRUE(writeall(master, "done\r", 5));
  ASSERT_TRUE(ends(10)) << "cmd did not end; the screen showed:\n" << text(screen);
  EXPECT_NE(text(screen).find("[done]"), std::string::npos)
      << "the next reader got other text:\n"
      << text(screen).substr(text(screen).rfind("average"));
}

// One key waits for the key's pause only: a line typed at four times that reaches the next
// reader. A second key soon after the first makes a burst, or a paste, which waits for the
// paste's pause: after twice that, the line goes to the next reader, and the rest does not,
// however many of the console's records it takes, and when it goes on more slowly than the
// key's pause.
INSTANTIATE_TEST_SUITE_P(
    Typing, NextReader,
    testing::Values(
        typedafter{"afterakey", {{"k", 4 * platform::keypausemilliseconds}}},
        typedafter{"afteraburst", {{"k", 30}, {"x\r", 2 * platform::pastepausemilliseconds}}},
        typedafter{"afterapasteofmanyrecords",
                   {{"k", 30}, {std::string(100, 'x'), 2 * platform::pastepausemilliseconds}}},
        typedafter{"afteraslowpaste",
                   {{"k", platform::keypausemilliseconds / 2},
                    {"x", 3 * platform::keypausemilliseconds},
                    {"yz\r", 2 * platform::pastepausemilliseconds}}}),
    byname());

// Through pipes from and to a Windows program, the check beside the executable. Input piped
// from it ends with an error that means its end (ERROR_BROKEN_PIPE): the last mark, which runs
// to that end, is read, and the run ends as a complete one. Output into a pipe that takes part
// of a line at a time comes out whole, each byte once and in order; output into a pipe whose
// reader has gone is lost, status 2.
struct pipedrun {
  const char* name;
  const char* input;
  const char* output;  // the check's word for the program's standard output
  std::vector<float> marks;
  const char* status;
};

class ThroughPipes : public WineRun, public testing::WithParamInterface<pipedrun> {};

TEST_P(ThroughPipes, TheRunIsWholeOrItsLossReported) {
  const pipedrun& p = GetParam();
  if (::access(MARKREPORT_PIPECHECK, R_OK) != 0) {
    GTEST_SKIP() << MARKREPORT_PIPECHECK << " is not built (the Windows build's pipecheck)";
  }
  std::vector<std::string> command = programcommand();
  const std::string program = command.back();
  command.back() = MARKREPORT_PIPECHECK;
  command.insert(command.end(), {windowspath(program), p.input, p.output});
  ASSERT_NO_FATAL_FAILURE(run(command));
  ASSERT_TRUE(ends(30)) << "the check did not end; the screen showed:\n" << text(screen);
  if (std::string(p.output) == "slowpipe") {
    // Compared without line breaks too, which the console adds where a line fills its width.
    const auto flat = [](std::string shown) {
      std::erase_if(shown, [](char c) { return c == ' ' || c == '\r' || c == '\n'; });
      return shown;
    };
    EXPECT_NE(flat(text(screen)).find(flat(wholerun(p.marks))), std::string::npos) << text(screen);
  } else if (!p.marks.empty()) {
    const std::string average = report(p.marks);
    EXPECT_NE(shown(screen).find(average.substr(0, average.find('\n'))), std::string::npos)
        << text(screen);
  }
  EXPECT_NE(shown(screen).find(unblanked(std::string("status ") + p.status)), std::string::npos)
      << text(screen);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ThroughPipes,
    testing::Values(pipedrun{"inputpiped", "2 70 80", "console", {70, 80}, "0x00000000"},
                    pipedrun{
                        "outputinpieces", "3 70 85.5 90", "slowpipe", {70, 85.5, 90}, "0x00000000"},
                    pipedrun{"outputreadergone", "2 70 80", "readergone", {}, "0x00000002"}),
    byname());

// A console that never goes quiet (a key held down, repeating every 50 ms) holds the wait no
// longer than the drain's limit.
TEST_F(WineRun, AKeyHeldDownEndsTheWaitAtTheDrainsLimit) {
  ASSERT_NO_FATAL_FAILURE(run(programcommand()));
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  const auto pressed = std::chrono::steady_clock::now();
  const auto giveup = pressed + platform::drainlimit + std::chrono::seconds(10);
  while (status == -1 && std::chrono::steady_clock::now() < giveup) {
    ASSERT_TRUE(writeall(master, "k", 1));
    readsome(master, screen, 50);
    int got = 0;
    if (::waitpid(pid, &got, WNOHANG) == pid) status = got;
  }
  const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - pressed);
  ASSERT_NE(status, -1) << "the wait went on while the key repeated, " << held.count() << " ms";
  EXPECT_GE(held, platform::drainlimit) << "the wait ended before its limit";
  EXPECT_LT(held, platform::drainlimit + std::chrono::seconds(3)) << "the wait ended late";
}

}  // namespace
