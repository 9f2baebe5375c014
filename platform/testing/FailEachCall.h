// A step of a test run under each failure it can meet: once with no fault, then once with each call
// of a kind that the faultless run made failing in turn. Each run must give back every handle and
// block it took; the test's own checks say what each run must answer.
#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <type_traits>

#include "standin/Faults.h"

namespace standin::testing {

// The nth call of the kind fails while this lives (0: none does; the calls are still counted).
class ArmedFault {
 public:
  ArmedFault(FaultKind kind, uint64_t nth);
  ~ArmedFault();
  ArmedFault(const ArmedFault&) = delete;
  ArmedFault& operator=(const ArmedFault&) = delete;
};

// attempt(nth) runs the step with an ArmedFault(kind, nth) around the calls under test; it is
// called with 0 first, then with each failing call, every step-th when the faultless run made more
// than budget calls (0: no budget), inside a trace naming the call. A run that leaves more open
// than before it fails the test, as does a faultless run that makes no call of the kind. Answers
// the calls of the faultless run.
uint64_t FailEachCallInTurn(FaultKind kind, const std::function<void(uint64_t nth)>& attempt, uint64_t budget = 0);

// The step's answer with the nth call of the kind failing; outOfMemory when the failure left the
// step as std::bad_alloc (the road on to an exported entry, which answers it).
template <typename Step>
std::invoke_result_t<Step> AnswerWithFault(FaultKind kind, uint64_t nth, std::invoke_result_t<Step> outOfMemory,
                                           Step&& step) {
  try {
    const ArmedFault fault(kind, nth);
    return step();
  } catch (const std::bad_alloc&) {
    return outOfMemory;
  }
}

}  // namespace standin::testing
