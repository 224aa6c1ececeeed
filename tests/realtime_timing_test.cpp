// At a terminal, what can only be seen over real time: the drain's limit under a key held down,
// and a stop swept across the end of the wait.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/waitburst.hpp"
#include "processstate.hpp"
#include "programcommand.hpp"
#include "ptyio.hpp"
#include "terminalsession.hpp"

namespace {

// A terminal that never goes quiet (a key held down, repeating every 50 ms) holds the wait no
// longer than the drain's limit. The limit is the same code on every system, and its minute
// and more is spent only where the tests run natively.
TEST_F(Terminal, AKeyHeldDownEndsTheWaitAtTheDrainsLimit) {
  if (behindrunner) GTEST_SKIP() << "the drain's limit is tested natively, not under an emulator";
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(runtothewait());
  const auto pressed = std::chrono::steady_clock::now();
  const auto giveup = pressed + platform::drainlimit + std::chrono::seconds(10);
  while (!hasended() && std::chrono::steady_clock::now() < giveup) {
    type("k");
    readsome(master, screen, 50);
  }
  const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - pressed);
  ASSERT_TRUE(hasended()) << "the wait went on while the key repeated, " << held.count() << " ms";
  EXPECT_GE(held, platform::drainlimit) << "the wait ended before its limit";
  EXPECT_LT(held, platform::drainlimit + std::chrono::seconds(3)) << "the wait ended late";
  EXPECT_TRUE(endswith(0));
  EXPECT_TRUE(modeunchanged());
}

// A stop that lands while the wait is ending must not bring the wait mode back on resuming. The
// Ctrl-Z follows the key at delays that sweep the end of the wait.
TEST_F(Terminal, CtrlZRightAfterTheKeyLeavesTheModeRestored) {
  for (int trial = 0; trial < 60; ++trial) {
    const auto delay = std::chrono::microseconds(trial % 30 * 3);
    SCOPED_TRACE("trial " + std::to_string(trial) + ", Ctrl-Z " + std::to_string(delay.count()) +
                 " us after the key");
    TearDown();
    ASSERT_NO_FATAL_FAILURE(start(launch::foregroundjob));
    ASSERT_NO_FATAL_FAILURE(runtothewait());
    type("k");
    for (const auto from = std::chrono::steady_clock::now();
         std::chrono::steady_clock::now() - from < delay;) {
    }
    type("\x1a");
    // Either the job stops (before, during or after the end of the wait) or it has ended.
    for (int i = 0; i < deadlineseconds * 1000 && !hasended(); ++i) {
      if (processstate(program) == 'T') break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!hasended()) {
      ASSERT_TRUE(stopped()) << screen;
      EXPECT_TRUE(modeunchanged()) << "stopped in the wait mode";
      ASSERT_TRUE(fg());
      // The stop flushed the terminal's input: if the key went with it, the wait goes on.
      if (stillrunning(50) && processstate(program) == 'S' && waitingforkey()) type("k");
    }
    ASSERT_TRUE(endswith(0));
    ASSERT_TRUE(modeunchanged()) << "the wait mode was left behind";
  }
}

}  // namespace
