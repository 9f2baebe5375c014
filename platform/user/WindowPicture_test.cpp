// A window tree painted into a PNG file: the dialog's face, a check box's mark, an owner-drawn
// control painted by its owner.
#include <gtest/gtest.h>

#include <string>

#include "WindowPicture.h"
#include "WindowSystemTest.h"
#include "standin/PngPicture.h"
#include "standin/Screen.h"

namespace {

using WindowPictureTest = usertest::WindowSystemTest;

// Red in the high byte, as the picture's pixels are compared. A COLORREF holds red in the low
// byte, so the same colour made by RGB() is 0xC06030.
constexpr std::uint32_t kOwnerColour = 0x3060C0;

// Stands as the dialog's procedure and fills an owner-drawn item with one flat colour that the
// test can look for.
LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    HBRUSH brush = CreateSolidBrush(RGB(0x30, 0x60, 0xC0));
    FillRect(item->hDC, &item->rcItem, brush);
    DeleteObject(brush);
    return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(WindowPictureTest, TheTreeIsPaintedAsAPersonWouldSeeIt) {
  HWND dialog = standin::CreateHeadlessWindow(OwnerProcedure, nullptr);
  // Placed away from the screen's corner, so the pixel checks below also prove that the root's
  // position is subtracted.
  SetWindowPos(dialog, nullptr, 100, 50, 200, 100, SWP_NOZORDER);
  ShowWindow(dialog, SW_SHOW);
  HWND check = CreateWindowExW(0, u"Button", u"Collate", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 10, 100, 20,
                               dialog, reinterpret_cast<HMENU>(1001), nullptr, nullptr);
  SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
  CreateWindowExW(0, u"Button", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 120, 10, 40, 40, dialog,
                  reinterpret_cast<HMENU>(1002), nullptr, nullptr);
  // Created without WS_VISIBLE, so it must leave no trace.
  CreateWindowExW(0, u"Static", u"Hidden", WS_CHILD | SS_LEFT, 10, 60, 100, 20, dialog, reinterpret_cast<HMENU>(1003),
                  nullptr, nullptr);
  const std::string path = ::testing::TempDir() + "window-picture.png";
  ASSERT_TRUE(usertest::WriteWindowPng(dialog, path));
  std::string error;
  std::optional<PngPicture> picture = PngPicture::Read(path, error);
  ASSERT_TRUE(picture.has_value()) << error;
  EXPECT_EQ(picture->Width(), 200);
  EXPECT_EQ(picture->Height(), 100);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // Turns the COLORREF's byte order into the red-first order of the picture.
  const std::uint32_t faceRgb = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
  // No child reaches this point, so it shows the root's own fill.
  EXPECT_EQ(picture->Pixel(190, 90), faceRgb);
  // The control is 20 high, so its box starts at row 3 and the mark covers columns 3 to 9 and rows
  // 6 to 12; (6, 10) lies inside.
  EXPECT_EQ(picture->Pixel(10 + 6, 10 + 10), 0x000000u);  // inside the check mark
  // The control covers columns 120 to 159 and rows 10 to 49.
  EXPECT_EQ(picture->Pixel(140, 30), kOwnerColour);       // drawn by the owner
  EXPECT_EQ(picture->Pixel(12, 70), faceRgb);             // a hidden control is not painted
  EXPECT_FALSE(usertest::WriteWindowPng(nullptr, path));
  standin::DestroyHeadlessWindow(dialog);
}

}  // namespace
