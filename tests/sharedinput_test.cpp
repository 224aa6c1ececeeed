// The next program reads a file on standard input from where the program stopped.
#include "sharedinput.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "programcommand.hpp"
#include "runprogram.hpp"
#include "tempfile.hpp"

namespace {

class SharedInput : public testing::TestWithParam<sharedinput> {};

TEST_P(SharedInput, TheNextProgramReadsFromWhereTheProgramStopped) {
  const sharedinput& s = GetParam();
  const tempfile input(s.file);
  const std::string command = programcommandline() + " > /dev/null; cat";
  pipesetup setup;
  setup.input = ::open(input.path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(setup.input, 0) << "cannot open " << input.path;
  setup.shellcommand = command.c_str();
  const programrun run = runprogram([](int) {}, setup);
  ::close(setup.input);
  EXPECT_EQ(run.output, s.left);
}

INSTANTIATE_TEST_SUITE_P(Files, SharedInput, testing::ValuesIn(sharedinputs()), sharedinputname);

}  // namespace
