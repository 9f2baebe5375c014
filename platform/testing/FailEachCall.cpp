/*
 * Counts a step's calls in a faultless run, then repeats the step with chosen calls failing and
 * compares open resources after each repeat.
 */
#include "FailEachCall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace standin::testing {

// Zero becomes a call number no run reaches, so calls are counted but none fails.
ArmedFault::ArmedFault(FaultKind kind, uint64_t nth) { ArmFault(kind, nth == 0 ? UINT64_MAX : nth); }

ArmedFault::~ArmedFault() { DisarmFault(); }

uint64_t FailEachCallInTurn(FaultKind kind, const std::function<void(uint64_t nth)>& attempt, uint64_t budget) {
  attempt(0);
  const uint64_t calls = FaultCallsSeen();
  if (calls == 0) {
    ADD_FAILURE() << "the step makes no call of kind " << FaultKindName(kind);
    return 0;
  }
  // With 8 calls and a budget of 4 the step is 2, failing calls 1, 3, 5 and 7.
  const uint64_t step = budget == 0 ? 1 : std::max<uint64_t>(1, calls / budget);
  // Taken after the faultless run, so what that run set up for good is not reported as a leak.
  const OpenCounts before = CountOpen();
  for (uint64_t nth = 1; nth <= calls; nth += step) {
    SCOPED_TRACE(std::string(FaultKindName(kind)) + " " + std::to_string(nth) + " of " + std::to_string(calls) +
                 " fails");
    attempt(nth);
    const OpenCounts after = CountOpen();
    EXPECT_EQ(after, before) << after.DifferenceFrom(before);
  }
  return calls;
}

}  // namespace standin::testing
