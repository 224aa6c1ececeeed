// Random sessions at a terminal without pauses in the typing, in every launch way the terminal
// fixture has where a user types: a few each, for the quick loop (tests/randomsession.hpp). The
// sessions that type with pauses are in tests/realtime_session_test.cpp.
#include <gtest/gtest.h>

#include "randomsession.hpp"

namespace {

class RandomSessions : public testing::TestWithParam<sessionway> {};

TEST_P(RandomSessions, HoldEveryPromiseOfTheManual) {
  checkrandomsessions(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Quick, RandomSessions,
    testing::Values(sessionway{"direct", Terminal::launch::direct, false, 12},
                    sessionway{"outputpipe", Terminal::launch::outputpipe, false, 12},
                    sessionway{"job", Terminal::launch::foregroundjob, false, 12},
                    sessionway{"nocontrollingterminal", Terminal::launch::nocontrollingterminal,
                               false, 12}),
    byname());

}  // namespace
