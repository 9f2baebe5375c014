// A test on a fresh desktop: no windows, classes of modules, queue, timers, focus, modal script or
// recorded message boxes from an earlier test; the clock frozen, so timers move only when the
// test moves it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <winuser.h>

#include <string>

namespace usertest {

class WindowSystemTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A top-level window of a plain class (DefWindowProcW), visible.
  HWND Desktop(const std::u16string& title = u"Top");
  // The common controls' classes (track bar, up-down, tree view), as InitCommonControlsEx makes them.
  static void RegisterCommonControls();
  // A child control of a system class.
  HWND Control(HWND parent, LPCWSTR className, DWORD style, int id, const std::u16string& text = u"");
};

}  // namespace usertest
