/*
 * Checks that a clip rectangle moves the cursor inside, holds it there and is itself cut to the
 * screen. The cursor's place and clip are shared by the whole process, so each test sets what it
 * relies on.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <winuser.h>

namespace {

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class CursorPositionTest : public ::testing::Test {
 protected:
  // Frees the cursor even after a failed assertion, so that no clip reaches the next test.
  void TearDown() override { ClipCursor(nullptr); }
};

TEST_F(CursorPositionTest, AClipRectangleHoldsTheCursorUntilItIsFreed) {
  RECT clip{};
  ASSERT_TRUE(ClipCursor(nullptr));
  ASSERT_TRUE(GetClipCursor(&clip));
  EXPECT_TRUE(Same(clip, RECT{0, 0, 1024, 768}));
  ASSERT_TRUE(SetCursorPos(700, 500));
  POINT at{};
  ASSERT_TRUE(GetCursorPos(&at));
  EXPECT_EQ(at.x, 700);
  EXPECT_EQ(at.y, 500);
  // Clipping moves the cursor in, and keeps it in.
  const RECT box = {100, 50, 200, 150};
  ASSERT_TRUE(ClipCursor(&box));
  ASSERT_TRUE(GetCursorPos(&at));
  // The right and bottom edges are outside the rectangle, so (700, 500) is pulled to (199, 149).
  EXPECT_EQ(at.x, 199);
  EXPECT_EQ(at.y, 149);
  SetCursorPos(10, 120);
  GetCursorPos(&at);
  EXPECT_EQ(at.x, 100);
  EXPECT_EQ(at.y, 120);
  ASSERT_TRUE(GetClipCursor(&clip));
  EXPECT_TRUE(Same(clip, RECT{100, 50, 200, 150}));
  ASSERT_TRUE(ClipCursor(nullptr));
  SetCursorPos(1000, 10);
  GetCursorPos(&at);
  EXPECT_EQ(at.x, 1000);
}

TEST_F(CursorPositionTest, ARectangleIsCutToTheScreen) {
  const RECT partly = {-50, 700, 80, 900};
  ASSERT_TRUE(ClipCursor(&partly));
  RECT clip{};
  GetClipCursor(&clip);
  // Only the part on the 1024 by 768 screen is kept: left -50 becomes 0 and bottom 900 becomes
  // 768.
  EXPECT_TRUE(Same(clip, RECT{0, 700, 80, 768}));
  EXPECT_FALSE(GetClipCursor(nullptr));
  EXPECT_FALSE(GetCursorPos(nullptr));
}

}  // namespace
