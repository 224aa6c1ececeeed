// Standard input that cannot be read is told apart from input that ends: the dialogue ends the
// same way, but the status is 2, as for output that cannot be written, where a short or bad
// input gives 1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "dialoguetext.hpp"
#include "programcommand.hpp"
#include "rowname.hpp"
#include "runprogram.hpp"
#include "tempfile.hpp"
#include "tracedrun.hpp"

namespace {

using rows::operator<<;

// What the program writes when it reads no count, or the count 2 and the mark 70 only.
const std::string nocount = aswritten(wholerun({}));
const std::string onemarkoftwo = aswritten(wholerun({70, 0}));

struct unreadable {
  const char* name;
  const char* shellcommand;  // how the shell hands over standard input, after the program
  int status;
};

class UnreadableInput : public testing::TestWithParam<unreadable> {};

TEST_P(UnreadableInput, EndsTheDialogueWithStatusTwo) {
  const unreadable& u = GetParam();
  pipesetup setup;
  const std::string command = programcommandline() + u.shellcommand;
  setup.shellcommand = command.c_str();
  const programrun run = runprogram([](int fd) { writeall(fd, "2\n70\n80\n", 8); }, setup);
  EXPECT_EQ(run.output, nocount);
  EXPECT_EQ(run.status, u.status);
}

INSTANTIATE_TEST_SUITE_P(Shell, UnreadableInput,
                         testing::Values(unreadable{"directory", " < /", 2},
                                         unreadable{"closed", " <&-", 2},
                                         unreadable{"writeonly", " 0> /dev/null", 2},
                                         // beside them, input that ends at once
                                         unreadable{"empty", " < /dev/null", 1}),
                         byname());

// A read of standard input that fails with an I/O error, the first or the second: the one
// before it stored what it read. Beside it, the same input ending where the error came.
struct readfault {
  const char* name;
  int read;           // which read of standard input fails, 0 for none
  std::string input;  // handed over in one write, so that the first read takes all of it
  std::string output;
  int status;
};

class ReadError : public testing::TestWithParam<readfault> {};

TEST_P(ReadError, IsAnErrorNotTheEndOfInput) {
  const readfault& f = GetParam();
  if (!whynostrace().empty()) GTEST_SKIP() << whynostrace();
  if (behindrunner) GTEST_SKIP() << "strace traces the emulator, not the program, there";
  const auto feed = [&](int fd) { writeall(fd, f.input.data(), f.input.size()); };
  pipesetup setup;
  if (f.read > 0) {
    const tempfile trace("");
    setup.under = tracing(trace.path, "read", false);
    const programrun traced = runprogram(feed, setup);
    ASSERT_EQ(traced.status, 1) << "the traced run, without the fault: " << traced.output;
    std::string call;
    int seen = 0;
    for (const tracedcall& c : tracedcalls(trace.path)) {
      if (c.line.rfind("read(0,", 0) == 0 && ++seen == f.read) call = c.call;
    }
    ASSERT_NE(call, "") << "the trace shows no read " << f.read << " of standard input";
    setup.under = faulting(call, "error=EIO", false);
  }
  const programrun run = runprogram(feed, setup);
  EXPECT_EQ(run.output, f.output);
  EXPECT_EQ(run.status, f.status);
}

INSTANTIATE_TEST_SUITE_P(
    Injected, ReadError,
    testing::Values(readfault{"atthefirstread", 1, "2\n70\n", nocount, 2},
                    readfault{"atalaterread", 2, "2\n70\n", onemarkoftwo, 2},
                    readfault{"noneinputendsthere", 0, "2\n70\n", onemarkoftwo, 1},
                    readfault{"nonenotanumber", 0, "2\n70\nx\n", onemarkoftwo, 1}),
    byname());

}  // namespace
