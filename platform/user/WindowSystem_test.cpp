// Windows and classes: creation and destruction order, the tree, longs and subclassing,
// properties, text, geometry, visibility, enabling and focus.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <winuser.h>

#include <string>
#include <vector>

#include "MessageLog.h"
#include "WindowSystemTest.h"

namespace {

using ::testing::ElementsAre;
using usertest::MessageLog;

// Checks the window functions through their answers and through the messages they send, in order.
// A test makes a top-level window with Desktop, hangs children under it with Child, and starts a
// MessageLog once the set-up messages it does not want are past. A log for one window gives bare
// message lines, while a log for all windows puts the class and the title or id in front. The
// window procedures written here report to their test through file-level pointers, which have to
// be set before the messages arrive.
class WindowSystem : public usertest::WindowSystemTest {
 protected:
  // For a WS_CHILD window the menu argument carries the control id; the id is widened to pointer
  // size before it is cast to a handle.
  HWND Child(HWND parent, int id, int x = 0, int y = 0) {
    return CreateWindowExW(0, u"UserTestWindow", u"", WS_CHILD | WS_VISIBLE, x, y, 50, 20, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
};

TEST_F(WindowSystem, CreationSendsItsMessagesAndAShownTopLevelWindowIsActiveAndFocused) {
  // Started before the window is made, because the creation messages are what is tested.
  MessageLog log;
  HWND top = Desktop(u"P");
  // The title is still empty at WM_NCCREATE and is there from WM_CREATE on.
  EXPECT_THAT(log.Lines(), ElementsAre("UserTestWindow \"\": WM_NCCREATE", "UserTestWindow \"P\": WM_CREATE",
                                       "UserTestWindow \"P\": WM_SIZE", "UserTestWindow \"P\": WM_MOVE",
                                       "UserTestWindow \"P\": WM_SHOWWINDOW 1", "UserTestWindow \"P\": WM_ACTIVATE 1",
                                       "UserTestWindow \"P\": WM_SETFOCUS"));
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetFocus(), top);
  EXPECT_EQ(GetForegroundWindow(), top);
}

TEST_F(WindowSystem, DestructionTakesOwnedWindowsFirstThenDestroyDownAndNcDestroyUp) {
  HWND top = Desktop(u"P");
  HWND first = Child(top, 1);
  HWND grandchild = Child(first, 3);
  HWND second = Child(top, 2);
  // The owner passed is a child, but the window's owner becomes the top-level window above it, as
  // the next check shows; so it goes when top is destroyed.
  HWND owned = CreateWindowExW(0, u"UserTestWindow", u"O", WS_POPUP, 0, 0, 10, 10, first, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
  MessageLog log;
  ASSERT_TRUE(DestroyWindow(top));
  // The owned window is finished completely first. WM_DESTROY then goes from parent to child (P,
  // 1, 3, 2), and WM_NCDESTROY comes back with children before their parents (3, 1, 2, P).
  EXPECT_THAT(
      log.Lines({WM_DESTROY, WM_NCDESTROY}),
      ElementsAre("UserTestWindow \"O\": WM_DESTROY", "UserTestWindow \"O\": WM_NCDESTROY",
                  "UserTestWindow \"P\": WM_DESTROY", "UserTestWindow 1: WM_DESTROY", "UserTestWindow 3: WM_DESTROY",
                  "UserTestWindow 2: WM_DESTROY", "UserTestWindow 3: WM_NCDESTROY", "UserTestWindow 1: WM_NCDESTROY",
                  "UserTestWindow 2: WM_NCDESTROY", "UserTestWindow \"P\": WM_NCDESTROY"));
  for (HWND gone : {top, first, grandchild, second, owned}) EXPECT_FALSE(IsWindow(gone));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  // The handle is dead by now, so a second destruction fails with an error.
  EXPECT_FALSE(DestroyWindow(top));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// Where the procedure below writes; null while no test listens, and then it records nothing.
std::vector<std::string>* g_seen = nullptr;

// Notes at WM_DESTROY whether the first child still exists, and passes every message on to the
// default procedure.
LRESULT WINAPI SeesChildrenWhileDestroyed(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY && g_seen != nullptr) {
    HWND child = GetWindow(window, GW_CHILD);
    g_seen->push_back(child != nullptr && IsWindow(child) ? "child alive" : "no child");
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(WindowSystem, ChildrenStillExistWhileTheirParentHandlesWmDestroy) {
  std::vector<std::string> seen;
  g_seen = &seen;
  HWND top = Desktop();
  SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SeesChildrenWhileDestroyed));
  Child(top, 1);
  DestroyWindow(top);
  // Reset before the local vector goes out of scope, so the pointer does not outlive it.
  g_seen = nullptr;
  EXPECT_THAT(seen, ElementsAre("child alive"));
}

TEST_F(WindowSystem, ClassesRegisterOnceAndUnregisterOnlyWithoutWindows) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &DefWindowProcW;
  windowClass.lpszClassName = u"UserTestWindow";
  windowClass.cbWndExtra = 16;
  // The name is already taken by the class the fixture's windows use, so registration answers 0.
  EXPECT_EQ(RegisterClassExW(&windowClass), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  windowClass.lpszClassName = u"Extra";
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  // A system colour can stand in for a brush as its index plus one; the one keeps index 0 apart
  // from a null brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  const ATOM atom = RegisterClassExW(&windowClass);
  ASSERT_NE(atom, 0);
  WNDCLASSEXW read{};
  read.cbSize = sizeof(read);
  // Class names are compared without regard to case: "extra" finds "Extra", and the answer is its
  // atom.
  EXPECT_EQ(GetClassInfoExW(nullptr, u"extra", &read), atom);
  EXPECT_EQ(read.cbWndExtra, 16);
  EXPECT_EQ(read.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
  EXPECT_TRUE(GetClassInfoExW(nullptr, u"Button", &read));

  // The atom takes the place of the class name.
  HWND window = CreateWindowExW(0, MAKEINTATOM(atom), u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetClassLongPtrW(window, GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
  // The extra bytes start as zero, and setting them answers the previous value, so the first write
  // answers 0 as well.
  EXPECT_EQ(GetWindowLongPtrW(window, 8), 0);
  EXPECT_EQ(SetWindowLongPtrW(window, 8, 77), 0);
  EXPECT_EQ(GetWindowLongPtrW(window, 8), 77);
  // The class has 16 extra bytes and a value takes 8, so 8 is the last offset that fits; 9 + 8 =
  // 17 runs past the end.
  EXPECT_EQ(GetWindowLongPtrW(window, 9), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  // Refused while a window of the class exists; the same call succeeds once the window is
  // destroyed.
  EXPECT_FALSE(UnregisterClassW(u"Extra", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  DestroyWindow(window);
  EXPECT_TRUE(UnregisterClassW(u"Extra", nullptr));
  EXPECT_FALSE(UnregisterClassW(u"Button", nullptr));
}

TEST_F(WindowSystem, CreationIsRefusedForAnUnknownClassOrAChildWithoutParent) {
  struct Case {
    LPCWSTR className;
    DWORD style;
    HWND parent;
    DWORD error;
  };
  // In turn: an unregistered class, a child with no parent at all, and a child whose parent handle
  // names no window. Each has its own error code.
  const Case cases[] = {
      {u"NoSuchClass", WS_POPUP, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
      {u"UserTestWindow", WS_CHILD, nullptr, ERROR_TLW_WITH_WSCHILD},
      {u"UserTestWindow", WS_CHILD, reinterpret_cast<HWND>(0x42), ERROR_INVALID_WINDOW_HANDLE},
  };
  for (const Case& c : cases) {
    // Cleared so that an error left by the previous case cannot pass for this one's.
    SetLastError(0);
    EXPECT_EQ(CreateWindowExW(0, c.className, u"", c.style, 0, 0, 1, 1, c.parent, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

// The vector travels in lParam; TRUE asks for the next window.
BOOL WINAPI CollectIds(HWND window, LPARAM lParam) {
  reinterpret_cast<std::vector<int>*>(lParam)->push_back(GetDlgCtrlID(window));
  return TRUE;
}

TEST_F(WindowSystem, TheTreeIsWalkedInCreationOrder) {
  HWND top = Desktop();
  HWND first = Child(top, 1);
  HWND grandchild = Child(first, 3);
  HWND second = Child(top, 2);
  EXPECT_EQ(GetParent(first), top);
  EXPECT_EQ(GetParent(top), nullptr);
  EXPECT_EQ(GetWindow(top, GW_CHILD), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetWindow(first, GW_HWNDLAST), second);
  EXPECT_EQ(GetDlgItem(top, 2), second);
  // Only direct children are searched, and 3 is a grandchild; IsChild below does look deeper.
  EXPECT_EQ(GetDlgItem(top, 3), nullptr);
  EXPECT_EQ(GetDlgCtrlID(grandchild), 3);
  EXPECT_TRUE(IsChild(top, grandchild));
  EXPECT_FALSE(IsChild(second, grandchild));
  EXPECT_EQ(GetAncestor(grandchild, GA_ROOT), top);
  std::vector<int> ids;
  EnumChildWindows(top, &CollectIds, reinterpret_cast<LPARAM>(&ids));
  // Each child is followed by its own descendants before its next sibling, hence 3 between 1 and
  // 2.
  EXPECT_THAT(ids, ElementsAre(1, 3, 2));
  // Moves the second child to the front of its siblings, where GW_CHILD looks. The flags make the
  // zero position and size count for nothing.
  SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), second);
}

// The procedure that OuterProcedure hands messages on to; it must be set before that one receives
// any.
WNDPROC g_previous = nullptr;
std::vector<std::string>* g_calls = nullptr;

// Records WM_USER and passes it on, but answers WM_USER + 1 itself, so the inner procedure never
// sees that one.
LRESULT WINAPI OuterProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) g_calls->push_back("outer");
  if (message == WM_USER + 1) return 5;  // swallowed
  return CallWindowProcW(g_previous, window, message, wParam, lParam);
}

// The end of the chain for WM_USER: its 9 is what the sender gets back through the outer
// procedure.
LRESULT WINAPI InnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) {
    g_calls->push_back("inner");
    return 9;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(WindowSystem, SubclassingThroughTheWindowProcedureChainsWithCallWindowProc) {
  std::vector<std::string> calls;
  g_calls = &calls;
  HWND window = Desktop();
  // Setting the procedure answers the one it replaces, which is how a subclass learns whom to
  // call.
  EXPECT_EQ(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&InnerProcedure)),
            reinterpret_cast<LONG_PTR>(&DefWindowProcW));
  g_previous =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OuterProcedure)));
  EXPECT_EQ(g_previous, &InnerProcedure);
  EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), 9);
  EXPECT_EQ(SendMessageW(window, WM_USER + 1, 0, 0), 5);
  // Just one pair, since neither procedure records WM_USER + 1.
  EXPECT_THAT(calls, ElementsAre("outer", "inner"));
  // Putting the saved procedure back takes the outer one out of the chain; the next WM_USER
  // reaches the inner one directly.
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous));
  calls.clear();
  SendMessageW(window, WM_USER, 0, 0);
  EXPECT_THAT(calls, ElementsAre("inner"));
  g_calls = nullptr;
}

TEST_F(WindowSystem, LongsStylesPropertiesAndText) {
  HWND window = Desktop();
  HWND child = Child(window, 7);
  EXPECT_EQ(SetWindowLongPtrW(child, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtrW(child, GWLP_USERDATA), 1234);
  EXPECT_EQ(GetWindowLongPtrW(child, GWLP_ID), 7);
  EXPECT_EQ(GetWindowLongPtrW(child, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(window));
  MessageLog log(child);
  SetWindowLongW(child, GWL_EXSTYLE, WS_EX_CONTEXTHELP);
  // A style change is announced before and after it is made.
  EXPECT_THAT(log.Lines(), ElementsAre("WM_STYLECHANGING", "WM_STYLECHANGED"));
  EXPECT_EQ(GetWindowLongW(child, GWL_EXSTYLE), WS_EX_CONTEXTHELP);

  HANDLE data = reinterpret_cast<HANDLE>(0x55);
  EXPECT_TRUE(SetPropW(child, u"Widget", data));
  // Property names ignore case too: set as "Widget", read as "WIDGET", removed as "widget".
  EXPECT_EQ(GetPropW(child, u"WIDGET"), data);
  EXPECT_EQ(RemovePropW(child, u"widget"), data);
  EXPECT_EQ(GetPropW(child, u"Widget"), nullptr);

  EXPECT_TRUE(SetWindowTextW(child, u"Hello"));
  EXPECT_EQ(GetWindowTextLengthW(child), 5);
  WCHAR text[4];
  // A buffer of 4 holds 3 characters and the terminator, so "Hello" is cut to "Hel" and the answer
  // is 3.
  EXPECT_EQ(GetWindowTextW(child, text, 4), 3);
  EXPECT_EQ(std::u16string(text), u"Hel");
  EXPECT_EQ(GetWindowTextW(reinterpret_cast<HWND>(0x42), text, 4), 0);
  // Even for an unknown window the buffer is emptied, so the earlier "Hel" is gone.
  EXPECT_EQ(text[0], 0);
}

TEST_F(WindowSystem, RectanglesAndCoordinatesFollowTheParents) {
  HWND top = Desktop();  // at 100, 50
  HWND child = Child(top, 1, 10, 20);
  RECT rect;
  // Screen coordinates add the parent's place: 100 + 10 = 110 and 50 + 20 = 70, then the size of
  // 50 x 20 gives 160 and 90.
  ASSERT_TRUE(GetWindowRect(child, &rect));
  EXPECT_EQ(rect.left, 110);
  EXPECT_EQ(rect.top, 70);
  EXPECT_EQ(rect.right, 160);
  EXPECT_EQ(rect.bottom, 90);
  // The client rectangle starts at 0, 0, so its right and bottom are the size.
  ASSERT_TRUE(GetClientRect(child, &rect));
  EXPECT_EQ(rect.right, 50);
  EXPECT_EQ(rect.bottom, 20);
  POINT point{5, 5};
  // From child to parent adds the child's place: 5 + 10 = 15 and 5 + 20 = 25.
  MapWindowPoints(child, top, &point, 1);
  EXPECT_EQ(point.x, 15);
  EXPECT_EQ(point.y, 25);
  ClientToScreen(top, &point);
  EXPECT_EQ(point.x, 115);
  // Back from the screen: 115 - 110 = 5 and 75 - 70 = 5, the point it started from.
  ScreenToClient(child, &point);
  EXPECT_EQ(point.x, 5);
  EXPECT_EQ(point.y, 5);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{12, 22}), child);
  // Inside the parent but outside the child, so the parent itself is the answer.
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{300, 200}), top);

  MessageLog log(child);
  MoveWindow(child, 30, 40, 60, 25, TRUE);
  EXPECT_THAT(log.Lines(), ElementsAre("WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED", "WM_MOVE", "WM_SIZE"));
  log.Clear();
  // Same place, new width: no WM_MOVE this time.
  MoveWindow(child, 30, 40, 80, 25, TRUE);
  EXPECT_THAT(log.Lines(), ElementsAre("WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED", "WM_SIZE"));
  GetWindowRect(child, &rect);
  // 100 + 30 = 130 for the left edge, and 130 + 80 = 210 for the right.
  EXPECT_EQ(rect.left, 130);
  EXPECT_EQ(rect.right, 210);
}

TEST_F(WindowSystem, ShowingAndEnablingAnswerThePreviousStateAndDoNotMoveTheFocus) {
  HWND top = Desktop();
  HWND child = Child(top, 1);
  // Done before the log starts, so the focus messages stay out of it.
  SetFocus(child);
  MessageLog log(child);
  EXPECT_TRUE(ShowWindow(child, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(child));
  EXPECT_FALSE(ShowWindow(child, SW_HIDE));
  EXPECT_EQ(GetFocus(), child);
  EXPECT_FALSE(ShowWindow(child, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(child));
  // The child keeps its own WS_VISIBLE and is told nothing; it is invisible only because its
  // parent is.
  ShowWindow(top, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(child));
  ShowWindow(top, SW_SHOW);

  EXPECT_FALSE(EnableWindow(child, FALSE));
  EXPECT_FALSE(IsWindowEnabled(child));
  // TRUE means the window was disabled before the call, so the first disabling answers FALSE and
  // this repeated one TRUE.
  EXPECT_TRUE(EnableWindow(child, FALSE));
  EXPECT_TRUE(EnableWindow(child, TRUE));
  EXPECT_EQ(GetFocus(), child);
  // The repeated hide, the repeated disable and the hiding of the parent add no lines.
  EXPECT_THAT(log.Lines(), ElementsAre("WM_SHOWWINDOW 0", "WM_SHOWWINDOW 1", "WM_ENABLE 0", "WM_ENABLE 1"));
}

TEST_F(WindowSystem, FocusMovesWithKillFocusBeforeSetFocus) {
  HWND top = Desktop();
  HWND first = Child(top, 1);
  HWND second = Child(top, 2);
  SetFocus(first);
  MessageLog log;
  EXPECT_EQ(SetFocus(second), first);
  EXPECT_THAT(log.Lines(), ElementsAre("UserTestWindow 1: WM_KILLFOCUS", "UserTestWindow 2: WM_SETFOCUS"));
  EXPECT_EQ(GetFocus(), second);
  log.Clear();
  // Focusing the focused window answers that window and sends nothing.
  EXPECT_EQ(SetFocus(second), second);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(SetFocus(nullptr), second);
  EXPECT_THAT(log.Lines(), ElementsAre("UserTestWindow 2: WM_KILLFOCUS"));
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowSystem, FocusOnAnotherTopLevelWindowActivatesIt) {
  HWND first = Desktop(u"A");
  HWND second = Desktop(u"B");
  HWND control = Child(first, 1);
  // The window shown last is the active one; making a child in the first does not change that.
  EXPECT_EQ(GetActiveWindow(), second);
  MessageLog log;
  SetFocus(control);
  // Activation is finished on both top-level windows before the focus moves from B to the control.
  EXPECT_THAT(log.Lines(), ElementsAre("UserTestWindow \"B\": WM_ACTIVATE 0", "UserTestWindow \"A\": WM_ACTIVATE 1",
                                       "UserTestWindow \"B\": WM_KILLFOCUS", "UserTestWindow 1: WM_SETFOCUS"));
  EXPECT_EQ(GetActiveWindow(), first);
}

TEST_F(WindowSystem, HelpGoesUpToTheParent) {
  HWND top = Desktop();
  HWND child = Child(top, 4);
  MessageLog log(top);
  HELPINFO help{sizeof(HELPINFO), HELPINFO_WINDOW, 4, child, 0, {0, 0}};
  // The child does not handle help itself, so the message climbs to its parent, the only window
  // this log listens to.
  SendMessageW(child, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
  EXPECT_THAT(log.Lines(), ElementsAre("WM_HELP 4"));
}

// A window draws on the screen at its client area's place and only within it; GetDC(NULL) is the
// whole screen.
TEST_F(WindowSystem, AWindowsContextDrawsOnTheScreenWithinItsClientArea) {
  HWND top = Desktop();  // at (100, 50), 400 x 300
  HWND child = Child(top, 7, 20, 10);
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  const RECT everything{0, 0, 1024, 768};
  // White everywhere first, so any black pixel must come from the child's context.
  FillRect(screen, &everything, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HDC dc = GetDC(child);
  ASSERT_NE(dc, nullptr);
  // Reaches past the child's 50 x 20 on every side, so only clipping can keep the fill inside.
  const RECT beyond{-5, -5, 100, 100};
  FillRect(dc, &beyond, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(ReleaseDC(child, dc), 1);
  const COLORREF black = RGB(0, 0, 0);
  const COLORREF white = RGB(255, 255, 255);
  // The child starts at 100 + 20 = 120 and 50 + 10 = 60; its last pixel is 120 + 50 - 1 = 169 and
  // 60 + 20 - 1 = 79.
  EXPECT_EQ(GetPixel(screen, 120, 60), black);  // the child's first pixel
  EXPECT_EQ(GetPixel(screen, 169, 79), black);  // its last (50 x 20)
  EXPECT_EQ(GetPixel(screen, 119, 60), white);
  EXPECT_EQ(GetPixel(screen, 170, 79), white);
  EXPECT_EQ(GetPixel(screen, 120, 80), white);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

}  // namespace
