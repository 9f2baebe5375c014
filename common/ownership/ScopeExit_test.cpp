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

}  // namespace
