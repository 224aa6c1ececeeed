// The next program reads a file on standard input from where the program stopped.
#include "sharedinput.hpp"

#include <gtest/gtest.h>

#include <string>

#include "programcommand.hpp"
#include "runprogram.hpp"
#include "tempfile.hpp"

namespace {

class SharedInput : public testing::TestWithParam<sharedinput> {};

TEST_P(SharedInput, TheNextProgramReadsFromWhereTheProgramStopped) {
  const sharedinput& s = GetParam();
  const tempfile input(s.file);
  EXPECT_EQ(outputon(input, (programcommandline() + " > /dev/null; cat").c_str()), s.left);
}

INSTANTIATE_TEST_SUITE_P(Files, SharedInput, testing::ValuesIn(sharedinputs()), sharedinputname);

}  // namespace
