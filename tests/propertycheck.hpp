// Runs a RapidCheck property as the GoogleTest test that calls it, as RC_GTEST_PROP does, but with
// the number of cases and the largest size the test asks for: a property over number texts wants
// tens of thousands of cases, a random session at a terminal a few. RC_PARAMS still has the last
// word (`max_success=`, `max_size=`, `seed=`, `reproduce=`), so that a run can be made longer, or
// a failure replayed, without a rebuild. A failure shows the shrunk case and the seed; the
// RC_PARAMS that replays it is printed as the test program ends.
#pragma once

#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

// Any value in [low, high), drawn evenly whatever the size of the case: RapidCheck's own ranges
// grow with the size, which for a random session counts its events, not how long its pauses
// are or how big its numbers.
template <class T>
rc::Gen<T> anyin(T low, T high) {
  return rc::gen::resize(rc::kNominalSize, rc::gen::inRange(low, high));
}

template <class Property>
void checkproperty(int cases, int largestsize, Property&& property) {
  rc::detail::TestParams params = rc::detail::configuration().testParams;
  const char* const given = std::getenv("RC_PARAMS");
  const std::string set = given != nullptr ? given : "";
  if (set.find("max_success") == std::string::npos) params.maxSuccess = cases;
  if (set.find("max_size") == std::string::npos) params.maxSize = largestsize;
  const testing::TestInfo* const test = testing::UnitTest::GetInstance()->current_test_info();
  rc::detail::TestMetadata metadata;
  metadata.id = std::string(test->test_suite_name()) + "/" + test->name();
  metadata.description = test->name();
  const rc::detail::TestResult result = rc::detail::checkProperty(
      rc::detail::toProperty(std::forward<Property>(property)), metadata, params);
  if (!result.template is<rc::detail::SuccessResult>()) {
    std::ostringstream message;
    rc::detail::printResultMessage(result, message);
    FAIL() << message.str();
  }
}
