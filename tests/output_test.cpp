// Output that cannot be written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

TEST(Output, AnUnwritableOutputEndsWithStatusTwo) {
  // A device that refuses every write: Linux and FreeBSD have one, macOS has none.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here to write to";
  const int status = std::system(("printf '1\\n5\\n' | " MARKREPORT_PATH " > /dev/full"));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
