// Output that cannot be written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

namespace {

TEST(Output, AnUnwritableOutputEndsWithStatusTwo) {
  const int status = std::system(("printf '1\\n5\\n' | " MARKREPORT_PATH " > /dev/full"));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
