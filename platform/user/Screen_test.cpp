/*
 * Drives the recording desktop through the Windows calls a program would make, then reads back
 * what was kept. One test scripts an answer, shows a message box, then invalidates real and
 * made-up handles and checks the records. The other sends messages to a parent and a child without
 * a screen, before and after the child is destroyed. The records are shared by the whole process,
 * so the first test clears them before it counts.
 */
#include "standin/Screen.h"

#include <gtest/gtest.h>
#include <winuser.h>

#include "standin/ModalDialogs.h"

namespace {

TEST(ScreenTest, MessageBoxesAreAnsweredAndRecordedInvalidationsCounted) {
  standin::ClearScreen();
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  standin::ExpectMessageBox(IDOK);
  EXPECT_EQ(MessageBoxW(nullptr, u"Text", u"Caption", MB_ICONINFORMATION), IDOK);
  auto shown = standin::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, u"Caption");
  EXPECT_EQ(shown[0].text, u"Text");
  EXPECT_EQ(shown[0].style, static_cast<UINT>(MB_ICONINFORMATION));

  HWND window = standin::CreateHeadlessWindow(nullptr, nullptr);
  EXPECT_FALSE(InvalidateRect(nullptr, nullptr, TRUE));
  EXPECT_TRUE(InvalidateRect(window, nullptr, FALSE));
  EXPECT_TRUE(InvalidateRect(window, nullptr, TRUE));
  // Both calls on the window count here; only the one that passed TRUE for erase counts below.
  EXPECT_EQ(standin::InvalidationCount(window), 2);
  EXPECT_EQ(standin::ErasingInvalidationCount(window), 1);
  // A handle that is no window is counted too, and refused.
  HWND notAWindow = reinterpret_cast<HWND>(0x1234);
  EXPECT_FALSE(InvalidateRect(notAWindow, nullptr, TRUE));
  EXPECT_EQ(standin::InvalidationCount(notAWindow), 1);
  standin::ClearScreen();
  EXPECT_TRUE(standin::ShownMessageBoxes().empty());
  EXPECT_EQ(standin::InvalidationCount(window), 0);
  standin::DestroyHeadlessWindow(window);
}

LRESULT Echo(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  return static_cast<LRESULT>(message + wParam + lParam);
}

TEST(ScreenTest, HeadlessWindowsReceiveTheirMessagesUntilDestroyed) {
  HWND parent = standin::CreateHeadlessWindow(&Echo, nullptr);
  HWND child = standin::CreateHeadlessWindow(&Echo, parent);
  EXPECT_NE(parent, child);
  EXPECT_EQ(GetParent(child), parent);
  EXPECT_EQ(SendMessageW(child, WM_USER, 2, 3), WM_USER + 5);
  standin::DestroyHeadlessWindow(child);
  EXPECT_FALSE(IsWindow(child));
  // A destroyed window answers 0, no longer the WM_USER + 5 that Echo gave.
  EXPECT_EQ(SendMessageW(child, WM_USER, 2, 3), 0);
  standin::DestroyHeadlessWindow(parent);
}

}  // namespace
