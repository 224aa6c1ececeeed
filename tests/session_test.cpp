// Random sessions at a terminal without pauses in the typing, a few in each launch way of the
// terminal fixture, for the quick loop (tests/randomsession.hpp); where standard input is a
// pipe, the drawn input is what the pipe holds. (A background job reading the terminal is
// stopped for it, or its reads fail: tests/terminal_launchers_test.cpp.) The sessions that type
// with pauses are in tests/realtime_session_test.cpp.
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
                               false, 12},
                    // Nothing typed reaches the program: only what its pipe holds.
                    sessionway{"inputpipe", Terminal::launch::inputpipe, false, 12},
                    sessionway{"closedinput", Terminal::launch::closedinput, false, 3},
                    sessionway{"backgroundjob", Terminal::launch::backgroundjob, false, 12},
                    sessionway{"backgroundjobtoterminal", Terminal::launch::backgroundjobtoterminal,
                               false, 12}),
    byname());

}  // namespace
