// The whole dialogue through pipes: exact output bytes and exit status.
#include <gtest/gtest.h>

#include <string>

#include "dialoguetable.hpp"
#include "runprogram.hpp"

namespace {

class Dialogue : public testing::TestWithParam<dialogue> {};

TEST_P(Dialogue, WritesExactlyTheseBytesAndEndsWithThisStatus) {
  const dialogue& d = GetParam();
  const programrun run = runprogram(d.input);
  EXPECT_EQ(run.output, aswritten(wholerun(d.marks)));
  EXPECT_EQ(run.status, d.status);
}

INSTANTIATE_TEST_SUITE_P(Runs, Dialogue, testing::ValuesIn(dialoguetable()), byplace());

}  // namespace
