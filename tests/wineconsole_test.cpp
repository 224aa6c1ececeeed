// The Windows executable at a console: Wine's console on a pseudo-terminal. It shows that the
// final wait reads one key from the console, without echo, and not from what the stream still
// holds of the last typed line, and how Ctrl-C ends the wait.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ptyio.hpp"
#include "runprogram.hpp"

namespace {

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

// Waits up to `seconds` for the child to end; its status, or -1 while it still runs.
int endedwithin(pid_t pid, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

struct finalkey {
  const char* name;
  std::string bytes;
  int status;  // the exit status as Wine reports it: the low byte of the Windows one
};

std::ostream& operator<<(std::ostream& out, const finalkey& k) {
  return out << k.name;
}

class WineConsole : public testing::TestWithParam<finalkey> {};

TEST_P(WineConsole, WaitsForOneKeyWithoutEchoAfterTheReport) {
  const finalkey& key = GetParam();
  int master = -1;
  std::vector<std::string> command = programcommand();
  const std::vector<char*> argv = argumentvector(command);
  const pid_t pid = forkonterminal(master);
  if (pid < 0) GTEST_SKIP() << "no pseudo-terminal can be opened here";
  if (pid == 0) {
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  std::string screen;
  ASSERT_TRUE(readuntil(master, screen, "Enter number of Lessons :", 30, text)) << text(screen);
  // Wine sets its console up as the program starts; typing waits until the screen is still.
  while (readsome(master, screen, 1000)) {
  }
  ASSERT_TRUE(writeall(master, "2\r", 2));
  ASSERT_TRUE(readuntil(master, screen, "1) Enter Mark:", 10, text)) << text(screen);
  ASSERT_TRUE(writeall(master, "70 80 90\r", 9));  // the 90 stays in the stream's buffer
  ASSERT_TRUE(readuntil(master, screen, "% are grater than average", 10, text)) << text(screen);
  EXPECT_NE(text(screen).find("Average=75"), std::string::npos) << text(screen);

  EXPECT_EQ(endedwithin(pid, 1), -1) << "the program ended without a key";
  const std::size_t reportend = text(screen).size();
  ASSERT_TRUE(writeall(master, key.bytes.data(), key.bytes.size()));
  const int status = endedwithin(pid, 10);
  while (readsome(master, screen, 200)) {
  }
  ::close(master);
  if (status == -1) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  ASSERT_NE(status, -1) << "the key did not end the wait; the screen showed:\n" << text(screen);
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
                         [](const testing::TestParamInfo<finalkey>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
