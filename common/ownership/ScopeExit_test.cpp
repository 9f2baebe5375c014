/*
 * Checks when the two scope guards run their step: ScopeExit at the end of its scope unless
 * dismissed, ScopeFail only when an exception leaves it. Counters raised by the steps show whether
 * each one ran.
 */
#include "common/ownership/ScopeExit.h"

#include <gtest/gtest.h>

#include <new>

namespace {

TEST(ScopeExitTest, UndoesOnReturnAndOnExceptionUnlessDismissed) {
  int undone = 0;
  {
    ScopeExit undo([&] { ++undone; });
  }
  EXPECT_EQ(undone, 1);
  try {
    ScopeExit undo([&] { ++undone; });
    throw std::bad_alloc();
  } catch (const std::bad_alloc&) {
  }
  EXPECT_EQ(undone, 2);
  {
    ScopeExit undo([&] { ++undone; });
    undo.Dismiss();
  }
  EXPECT_EQ(undone, 2);
}

TEST(ScopeFailTest, RunsOnlyWhenAnExceptionLeavesItsScope) {
  int failed = 0;
  const auto leaveScope = [&](bool byException) {
    try {
      // The guard notes 0 uncaught exceptions here; during the throw its destructor sees 1, and 1
      // > 0 runs the step.
      ScopeFail onFailure([&] { ++failed; });
      if (byException) throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
    }
  };
  leaveScope(false);
  EXPECT_EQ(failed, 0);
  leaveScope(true);
  EXPECT_EQ(failed, 1);
}

// A scope that ends normally while an earlier exception unwinds (a destructor's own work) has not
// failed itself.
TEST(ScopeFailTest, ScopeEndingNormallyDuringUnwindingDoesNotRun) {
  int failed = 0;
  struct Unwinding {
    int& failed;
    ~Unwinding() {
      // Built while bad_alloc is already unwinding, the guard notes 1 and sees 1 again at its end,
      // so the step stays unrun.
      ScopeFail onFailure([&] { ++failed; });
    }
  };
  try {
    Unwinding unwinding{failed};
    throw std::bad_alloc();
  } catch (const std::bad_alloc&) {
  }
  EXPECT_EQ(failed, 0);
}

}  // namespace
