// Random sessions at a terminal that type in pieces with pauses between them, paste over a slow
// link and hold a key down, in every launch way the terminal fixture has where a user types
// (tests/randomsession.hpp). They wait in real time, so the quick loop leaves them out; the
// sessions without pauses are in tests/session_test.cpp.
#include <gtest/gtest.h>

#include "randomsession.hpp"

namespace {

class RandomSessionsWithPauses : public testing::TestWithParam<sessionway> {};

TEST_P(RandomSessionsWithPauses, HoldEveryPromiseOfTheManual) {
  checkrandomsessions(GetParam());
}

// Each row is a test of its own, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(
    Realtime, RandomSessionsWithPauses,
    testing::Values(sessionway{"direct", Terminal::launch::direct, true, 25},
                    sessionway{"outputpipe", Terminal::launch::outputpipe, true, 25},
                    sessionway{"job", Terminal::launch::foregroundjob, true, 25},
                    sessionway{"nocontrollingterminal", Terminal::launch::nocontrollingterminal,
                               true, 25}),
    byname());

}  // namespace
