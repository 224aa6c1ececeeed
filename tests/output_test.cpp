// Output that cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "runprogram.hpp"

namespace {

TEST(Output, AnUnwritableOutputEndsWithStatusTwo) {
  // A device that refuses every write: Linux and FreeBSD have one, macOS has none.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here to write to";
  pipesetup setup;
  setup.output = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(setup.output, 0);
  const programrun run = runprogram([](int fd) { writeall(fd, "1\n5\n", 4); }, setup);
  ::close(setup.output);
  EXPECT_EQ(run.status, 2);
}

}  // namespace
