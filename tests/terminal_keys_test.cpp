// At a terminal: the dialogue, the final key taken whole, pastes dropped, and what is typed
// after the program reaches the next one.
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
#include "platform/waitburst.hpp"
#include "ptyio.hpp"
#include "rowname.hpp"
#include "terminalsession.hpp"

namespace {

using rows::operator<<;

TEST_F(Terminal, ClearsFirstPromptsBeforeInputAndWaitsForAKeyWithoutEcho) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(shows(countprompt)) << screen;
  // The clearing sequence exactly, and nothing after it but the prompt.
  EXPECT_EQ(screen.rfind(clearsequence + countprompt, 0), 0u) << screen;
  type("2\n");
  ASSERT_TRUE(shows(prompt(1))) << screen;
  type("70\n");
  ASSERT_TRUE(shows(prompt(2))) << screen;
  type("80\n");
  ASSERT_TRUE(shows(reportend)) << screen;
  EXPECT_NE(screen.find(crlf(report({70, 80}))), std::string::npos) << screen;
  ASSERT_TRUE(waitingforkey()) << screen;

  const std::size_t end = screen.size();
  type("q");
  ASSERT_TRUE(endswith(0));
  EXPECT_EQ(screen.find('q', end), std::string::npos) << "the key was echoed";
  EXPECT_TRUE(modeunchanged());
}

// A terminal left non-blocking and full by an earlier program: the clearing sequence waits for
// room like every other write, and is not dropped.
TEST_F(Terminal, AFullNonBlockingTerminalStillGetsTheClearingSequence) {
  ASSERT_NO_FATAL_FAILURE(start(launch::direct, [] {
    ::fcntl(STDOUT_FILENO, F_SETFL, ::fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
    const std::string filler(1024, 'x');
    while (::write(STDOUT_FILENO, filler.data(), filler.size()) > 0) {
    }
  }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(shows(clearsequence + countprompt)) << screen.substr(screen.rfind('x') + 1);
  type("0\n");
  ASSERT_TRUE(shows(reportend)) << screen.substr(screen.rfind('x') + 1);
  ASSERT_TRUE(waitingforkey());
  type("k");
  ASSERT_TRUE(endswith(0));
}

TEST_F(Terminal, TheRestOfTheLastTypedLineDoesNotAnswerTheWait) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(shows(countprompt)) << screen;
  type("1\n70 trailing words\n");
  ASSERT_TRUE(shows(reportend)) << screen;
  ASSERT_TRUE(waitingforkey()) << screen;
  EXPECT_TRUE(stillrunning(200)) << "the program ended without a key";
  type("k");
  EXPECT_TRUE(endswith(0));
  EXPECT_TRUE(modeunchanged());
}

TEST_F(Terminal, AKeyTypedAheadOfTheWaitAnswersIt) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(shows(countprompt)) << screen;
  type("0\nk");
  ASSERT_TRUE(endswith(0));
  EXPECT_TRUE(modeunchanged());
  EXPECT_EQ(leftoverinput(), "");
}

// With the output redirected the wait still reads the terminal: a key whose bytes come in three
// pieces, each within the key's pause, is taken whole, none of it left for the shell.
TEST_F(Terminal, AKeyInPiecesIsTakenWholeWithTheOutputRedirected) {
  ASSERT_NO_FATAL_FAILURE(start(launch::direct, outputtonull));
  ASSERT_NO_FATAL_FAILURE(runtothewait(true));
  for (const char* piece : {"\x1b", "[1;5", "A"}) {
    type(piece);
    pause(platform::keypausemilliseconds / 2);
  }
  ASSERT_TRUE(endswith(0));
  EXPECT_TRUE(modeunchanged());
  EXPECT_EQ(leftoverinput(), "");
}

// A key press is taken whole, whatever bytes it sends, and nothing of it, nor anything else
// still pending, is left for the shell.
struct keypress {
  const char* name;
  std::string bytes;
  std::string later;  // the rest of the key, sent a moment after the first part
};

class WholeKey : public Terminal, public testing::WithParamInterface<keypress> {};

TEST_P(WholeKey, IsTakenWholeAndLeavesNothingQueued) {
  const keypress& key = GetParam();
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  const std::size_t end = screen.size();
  type(key.bytes);
  if (!key.later.empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    type(key.later);
  }
  ASSERT_TRUE(endswith(0));
  EXPECT_EQ(screen.substr(end), "") << "the key was echoed";
  EXPECT_TRUE(modeunchanged());
  EXPECT_EQ(leftoverinput(), "");
  // What the next program writes shows: no key left the terminal's output stopped. The write
  // does not wait, so that stopped output fails it at once.
  const std::string next = "the next program writes\n";
  const int flags = ::fcntl(slave, F_GETFL);
  ASSERT_EQ(::fcntl(slave, F_SETFL, flags | O_NONBLOCK), 0);
  const ssize_t wrote = ::write(slave, next.data(), next.size());
  ::fcntl(slave, F_SETFL, flags);
  ASSERT_EQ(wrote, static_cast<ssize_t>(next.size())) << "the terminal's output was left stopped";
  EXPECT_TRUE(shows("the next program writes")) << screen;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WholeKey,
    testing::Values(keypress{"letter", "q", ""}, keypress{"enter", "\r", ""},
                    keypress{"escape", "\x1b", ""}, keypress{"up", "\x1b[A", ""},
                    keypress{"f1", "\x1bOP", ""}, keypress{"f5", "\x1b[15~", ""},
                    keypress{"shiftf5", "\x1b[15;2~", ""}, keypress{"altx", "\x1bx", ""},
                    keypress{"eacute", "\xc3\xa9", ""}, keypress{"euro", "\xe2\x82\xac", ""},
                    keypress{"emoji", "\xf0\x9f\x99\x82", ""},
                    keypress{"burst", "xecho LEAKED\n", ""}, keypress{"upslowly", "\x1b[", "A"},
                    keypress{"eurosplit", "\xe2", "\x82\xac"},
                    // flow control's keys, which would otherwise stop and start the output
                    keypress{"ctrls", "\x13", ""}, keypress{"ctrlq", "\x11", ""},
                    keypress{"ctrlsthenkey", "\x13", "k"}),
    byname());

// A paste at the wait: its first byte is the key, and the rest, however large and however it
// arrives, is dropped, none of it left for the shell to run.
struct pastedtext {
  const char* name;
  std::size_t size;
  std::size_t piece;    // handed over in pieces of this many bytes
  int gapmilliseconds;  // this far apart
};

// Lines a shell would run, as many as make up `size` bytes.
std::string shelllines(std::size_t size) {
  std::string text;
  while (text.size() < size)
    text += "touch /tmp/markreport-pasted-" + std::to_string(text.size()) + "\n";
  text.resize(size);
  return text;
}

class Paste : public Terminal, public testing::WithParamInterface<pastedtext> {};

TEST_P(Paste, AtTheWaitLeavesNothingForTheNextProgram) {
  const pastedtext& p = GetParam();
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  const std::size_t end = screen.size();
  ASSERT_TRUE(paste(shelllines(p.size), p.piece, p.gapmilliseconds));
  ASSERT_TRUE(endswith(0));
  EXPECT_EQ(screen.substr(end), "") << "the paste was echoed";
  EXPECT_TRUE(modeunchanged());
  const std::string left = leftoverinput();
  EXPECT_EQ(left.size(), 0u) << "left for the next program: " << left.substr(0, 200);
}

INSTANTIATE_TEST_SUITE_P(Pastes, Paste,
                         testing::Values(pastedtext{"twentykib", 20 * 1024, 20 * 1024, 0},
                                         pastedtext{"onemib", 1024 * 1024, 1024 * 1024, 0},
                                         pastedtext{"tenpieces20msapart", 1000, 100, 20},
                                         // over links slower than the pause after one key,
                                         // their gaps within the pause after a paste
                                         pastedtext{"fivepieces150msapart", 6000, 1200,
                                                    3 * platform::keypausemilliseconds / 2},
                                         pastedtext{"fourpieces600msapart", 4000, 1000,
                                                    3 * platform::pastepausemilliseconds / 5},
                                         // longer than the drain once took in all
                                         pastedtext{"sixseconds", 600 * 1000, 2000, 20}),
                         byname());

// More marks pasted than the count asks for: the report is on the first ones, the first byte
// past them is the key, and the rest is dropped with it.
TEST_F(Terminal, MarksPastedBeyondTheCountAreDroppedAfterTheReport) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(shows(countprompt)) << screen;
  std::string marks = "3\n70\n85.5\n90\n";
  for (int mark = 4; mark <= 2000; ++mark) marks += "7\n";
  // As a terminal window hands over a paste: 512 bytes every 10 ms, so that most of it arrives
  // once the report is out.
  ASSERT_TRUE(paste(marks, 512, 10));
  ASSERT_TRUE(endswith(0));
  // The terminal echoes the paste until the wait turns echo off, in among the report's pieces;
  // the surplus marks are sevens, which the report does not hold, so that the echo can be told
  // apart from it.
  const auto withoutechoes = [](std::string text) {
    std::erase_if(text, [](char c) { return c == '7' || c == '\r' || c == '\n'; });
    return text;
  };
  const std::string expected = withoutechoes(report({70, 85.5f, 90}));
  EXPECT_NE(withoutechoes(screen).find(expected), std::string::npos) << screen;
  EXPECT_TRUE(modeunchanged());
  const std::string left = leftoverinput();
  EXPECT_EQ(left.size(), 0u) << "left for the next program: " << left.substr(0, 200);
}

// A paste whose first piece after the key is a single byte: the drain goes on through it.
TEST_F(Terminal, APasteThatGoesOnByOneByteIsDroppedWhole) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  type("k");
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  type("x");
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  ASSERT_TRUE(paste(shelllines(3000), 1000, 20));
  ASSERT_TRUE(endswith(0));
  const std::string left = leftoverinput();
  EXPECT_EQ(left.size(), 0u) << "left for the next program: " << left.substr(0, 200);
}

// After a paste, a line typed once the terminal has been quiet a while (twice the pause after a
// paste) goes to the next program.
TEST_F(Terminal, ALineTypedTwoSecondsAfterAPasteReachesTheNextProgram) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  ASSERT_TRUE(paste(shelllines(3000), 1000, 100));
  pause(2 * platform::pastepausemilliseconds);
  type("echo next\n");
  ASSERT_TRUE(endswith(0));
  EXPECT_EQ(leftoverinput(), "echo next\n");
}

// One key ends the wait as soon as the terminal has been quiet a moment, not only once the drain
// has run out of time; and what is typed once the program has ended goes to the next program.
TEST_F(Terminal, OneKeyEndsTheWaitOnceQuietAndLaterTypingReachesTheNextProgram) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  type("k");
  const auto typed = std::chrono::steady_clock::now();
  while (!hasended() && std::chrono::steady_clock::now() - typed < std::chrono::seconds(2)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(hasended()) << "the wait went on for two seconds after one key";
  ASSERT_TRUE(endswith(0));
  type("echo next\n");
  EXPECT_EQ(leftoverinput(), "echo next\n");
}

// A line typed soon after a single key, while the program may still be draining, is not taken
// for the rest of a paste: at four times the key's pause, or at the pause after a paste.
class LineAfterOneKey : public Terminal, public testing::WithParamInterface<int> {};

TEST_P(LineAfterOneKey, ReachesTheNextProgram) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  type("k");
  std::this_thread::sleep_for(std::chrono::milliseconds(GetParam()));
  type("echo next\n");
  ASSERT_TRUE(endswith(0));
  EXPECT_EQ(leftoverinput(), "echo next\n");
}

INSTANTIATE_TEST_SUITE_P(Typing, LineAfterOneKey,
                         testing::Values(4 * platform::keypausemilliseconds,
                                         platform::pastepausemilliseconds),
                         [](const testing::TestParamInfo<int>& row) {
                           return std::to_string(row.param) + "ms";
                         });

// After `stty min 0` a read of the terminal returns at once when nothing was typed; the wait
// still waits for a key, and puts that setting back.
TEST_F(Terminal, TheWaitWaitsForAKeyWhateverMinimumTheUserSet) {
  ASSERT_NO_FATAL_FAILURE(start(launch::direct, [] {
    termios mode{};
    ::tcgetattr(STDIN_FILENO, &mode);
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  }));
  ASSERT_TRUE(shows(countprompt)) << screen;
  ASSERT_EQ(::tcgetattr(slave, &before), 0);  // the mode as the program found it
  ASSERT_EQ(before.c_cc[VMIN], 0);
  type("0\n");
  ASSERT_TRUE(shows(reportend)) << screen;
  ASSERT_TRUE(waitingforkey()) << screen;
  EXPECT_TRUE(stillrunning(300)) << "the wait ended without a key";
  type("k");
  ASSERT_TRUE(endswith(0));
  EXPECT_TRUE(modeunchanged());
}

// The longest key the program takes as one key press: 16 bytes, room for any function or cursor
// key with modifiers. A burst that long is a key, and a line typed at four times the key's pause
// after it reaches the next program; one byte more is a paste, whose longer pause drops the line.
// The bytes come at once, or in pieces 30 ms apart, as a slow link hands them over: what counts
// is all they come to, whichever piece reaches the bound. The size is the promise a user reads
// in the manual, so it is written here as a number.
struct burst {
  const char* name;
  std::size_t size;
  std::size_t piece;  // the bytes of each piece
  std::string left;   // what the next program reads
};

class KeySize : public Terminal, public testing::WithParamInterface<burst> {};

TEST_P(KeySize, BoundsAKeyFromAPaste) {
  const burst& b = GetParam();
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  std::string bytes = "\x1b[";
  bytes.resize(b.size, 'x');
  ASSERT_TRUE(paste(bytes, b.piece, 30));
  pause(4 * platform::keypausemilliseconds);
  type("echo next\n");
  ASSERT_TRUE(endswith(0));
  EXPECT_TRUE(modeunchanged());
  EXPECT_EQ(leftoverinput(), b.left);
}

INSTANTIATE_TEST_SUITE_P(Bursts, KeySize,
                         testing::Values(burst{"longestkey", 16, 16, "echo next\n"},
                                         burst{"longestkeyintwo", 16, 8, "echo next\n"},
                                         burst{"longestkeyinthree", 16, 6, "echo next\n"},
                                         burst{"onebytemore", 17, 17, ""},
                                         burst{"onebytemoreintwo", 17, 9, ""},
                                         burst{"onebytemoreinthree", 17, 8, ""}),
                         byname());

}  // namespace
