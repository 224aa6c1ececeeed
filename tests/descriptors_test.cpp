// Standard input and output as other programs leave them: non-blocking, or limited in size, and
// files read a buffer at a time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "childguard.hpp"
#include "dialoguetext.hpp"
#include "numtext/istream.hpp"
#include "rowname.hpp"
#include "runprogram.hpp"
#include "tempfile.hpp"

namespace {

using rows::operator<<;

const std::string typicalreport = wholerun({70, 85.5f, 90});

TEST(Descriptors, ANonBlockingInputWithASlowWriterLosesNothing) {
  pipesetup setup;
  setup.nonblockinginput = true;
  const programrun run = runprogram(
      [](int fd) {
        for (const char* part : {"3\n", "70\n", "85.", "5\n90\n"}) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          writeall(fd, part, std::char_traits<char>::length(part));
        }
      },
      setup);
  EXPECT_EQ(run.output, typicalreport);
  EXPECT_EQ(run.status, 0);
}

// A descriptor that would block is waited on, not polled in a loop: across a one-second pause of
// the writer the program uses a small fraction of that second (bounded generously, a tenth).
TEST(Descriptors, APauseOfANonBlockingInputCostsNoProcessorTime) {
  pipesetup setup;
  setup.nonblockinginput = true;
  const programrun run = runprogram(
      [](int fd) {
        writeall(fd, "1\n", 2);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        writeall(fd, "5\n", 2);
      },
      setup);
  EXPECT_EQ(run.output, wholerun({5}));
  EXPECT_LT(run.cpuseconds, 0.1) << "the program spun while it waited";
}

TEST(Descriptors, AFullNonBlockingOutputWithASlowReaderLosesNothing) {
  pipesetup setup;
  setup.nonblockingoutput = true;
  const programrun run = runprogram([](int fd) { writeall(fd, "3\n70\n85.5\n90\n", 13); }, setup);
  EXPECT_EQ(run.output, typicalreport);
  EXPECT_EQ(run.status, 0);
}

// A file is read a full buffer at a time. The second read here takes only "\n7": the last mark
// must end with it, though the first read left the digit 1 just after it.
TEST(FileInput, AShortReadAfterAFullBufferEndsWithItsLastByte) {
  const tempfile input("3\n1" + std::string(numtext::istream::capacity - 4, ' ') + "5\n7");
  EXPECT_EQ(outputon(input), wholerun({1, 5, 7}));
}

// Output to a file that may grow only so far: the program sees the write fail when the signal
// for it is ignored.
struct sizelimit {
  const char* name;
  rlim_t bytes;
  int status;
};

class OutputLimit : public testing::TestWithParam<sizelimit> {};

const std::string shortinput = "1\n5\n";
const std::string shortreport = wholerun({5});

TEST_P(OutputLimit, AWriteThatFailsEndsWithStatusTwo) {
  const sizelimit& l = GetParam();
  const tempfile input(shortinput);
  const tempfile output("");
  std::vector<std::string> command = programcommand();
  const std::vector<char*> argv = argumentvector(command);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  guardchild(pid);
  if (pid == 0) {
    const rlimit limit{l.bytes, l.bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, SIG_IGN);
    if (!std::freopen(input.path.c_str(), "r", stdin)) ::_exit(126);
    if (!std::freopen(output.path.c_str(), "w", stdout)) ::_exit(126);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  for (int i = 0; i < 1000 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (::waitpid(pid, &status, WNOHANG) == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    FAIL() << "the program did not end in time";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), l.status);
  EXPECT_EQ(output.contents(), shortreport.substr(0, l.bytes));
}

// The dialogue writes the prompts (40 bytes), then the average's line (10), then the rest.
INSTANTIATE_TEST_SUITE_P(Limits, OutputLimit,
                         testing::Values(sizelimit{"room", shortreport.size(), 0},
                                         sizelimit{"noroomforthelastflush", 50, 2},
                                         sizelimit{"noroomfortheaverage", 45, 2},
                                         sizelimit{"noroomforthesecondprompt", 30, 2}),
                         byname());

}  // namespace
