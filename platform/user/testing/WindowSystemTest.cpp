/*
 * Gives each test a clean window system and a fixed clock, and makes the windows the tests put
 * their controls on. Set-up clears first and registers the plain class last, because the reset
 * also drops window classes.
 */
#include "WindowSystemTest.h"

#include <commctrl.h>

#include "standin/Clock.h"
#include "standin/ModalDialogs.h"
#include "standin/Screen.h"
#include "standin/Windows.h"

namespace usertest {

namespace {

constexpr char16_t kPlainClass[] = u"UserTestWindow";

void RegisterPlainClass() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &DefWindowProcW;
  windowClass.lpszClassName = kPlainClass;
  RegisterClassExW(&windowClass);
}

}  // namespace

void WindowSystemTest::SetUp() {
  standin::ResetWindows();
  // Cleared here and not in TearDown, so a script left over from one test cannot reach the next.
  standin::ClearModalDialogs();
  standin::ClearScreen();
  standin::SetFixedSystemTime(SYSTEMTIME{2026, 12, 1, 14, 10, 0, 0, 0});
  RegisterPlainClass();
}

void WindowSystemTest::TearDown() {
  // The modal script stays for the test program's check at the end of the test.
  standin::ResetWindows();
  standin::ClearScreen();
  standin::ResetClock();
}

HWND WindowSystemTest::Desktop(const std::u16string& title) {
  // A popup without border or caption has a client area as large as the window, so client point
  // 0,0 is screen point 100,50.
  return CreateWindowExW(0, kPlainClass, title.c_str(), WS_POPUP | WS_VISIBLE, 100, 50, 400, 300, nullptr, nullptr,
                         nullptr, nullptr);
}

void WindowSystemTest::RegisterCommonControls() {
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  ASSERT_TRUE(InitCommonControlsEx(&classes));
}

HWND WindowSystemTest::Control(HWND parent, LPCWSTR className, DWORD style, int id, const std::u16string& text) {
  // For a child window the menu parameter carries the control id. Every control gets the same
  // place and size, so a test that needs them apart must move them.
  return CreateWindowExW(0, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, 10, 10, 80, 20, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

}  // namespace usertest
