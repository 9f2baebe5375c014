// Subclass chains: newest first, DefSubclassProc to the next, reference data, removal in any order
// and the window's own procedure back when the last one goes.
#include <commctrl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowSystemTest.h"

namespace {

using ::testing::ElementsAre;

// The tests subclass a window with procedures that write to one shared list, so the order of the
// entries shows the path a message took. Recording adds "id:data" and passes the message on, and
// Own, beneath the chain, adds "own". The procedures are plain functions without access to the
// fixture, so SetUp points this global at the fixture's list.
std::vector<std::string>* g_calls = nullptr;

LRESULT WINAPI Recording(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data) {
  if (message == WM_USER) g_calls->push_back(std::to_string(id) + ":" + std::to_string(data));
  if (message == WM_USER && id == 3) return 33;  // the third one answers without passing on
  return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT WINAPI Own(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) {
    g_calls->push_back("own");
    return 1;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class WindowSubclass : public usertest::WindowSystemTest {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    g_calls = &calls;
    window = Desktop();
    // Installed before any subclass, so the first SetWindowSubclass saves Own as the original
    // procedure.
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Own));
  }
  void TearDown() override {
    g_calls = nullptr;
    WindowSystemTest::TearDown();
  }

  std::vector<std::string> calls;
  HWND window = nullptr;
};

TEST_F(WindowSubclass, TheChainRunsNewestFirstDownToTheWindowsProcedure) {
  ASSERT_TRUE(SetWindowSubclass(window, &Recording, 1, 10));
  ASSERT_TRUE(SetWindowSubclass(window, &Recording, 2, 20));
  // The 1 is Own's answer, handed back unchanged through both DefSubclassProc calls.
  EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), 1);
  EXPECT_THAT(calls, ElementsAre("2:20", "1:10", "own"));
  calls.clear();
  ASSERT_TRUE(SetWindowSubclass(window, &Recording, 1, 11));  // updates the data in place
  DWORD_PTR data = 0;
  EXPECT_TRUE(GetWindowSubclass(window, &Recording, 1, &data));
  EXPECT_EQ(data, 11u);
  ASSERT_TRUE(SetWindowSubclass(window, &Recording, 3, 30));
  // Id 3 is the newest and answers 33 itself, so neither ids 2 and 1 nor Own see the message.
  EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), 33);
  EXPECT_THAT(calls, ElementsAre("3:30"));
  calls.clear();
  EXPECT_TRUE(RemoveWindowSubclass(window, &Recording, 3));
  EXPECT_TRUE(RemoveWindowSubclass(window, &Recording, 1));
  EXPECT_FALSE(RemoveWindowSubclass(window, &Recording, 1));
  SendMessageW(window, WM_USER, 0, 0);
  // Removing the newest and the oldest leaves id 2 linked directly to Own.
  EXPECT_THAT(calls, ElementsAre("2:20", "own"));
  EXPECT_TRUE(RemoveWindowSubclass(window, &Recording, 2));
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&Own));
}

TEST_F(WindowSubclass, NestedMessagesKeepTheirPlaceInTheChain) {
  // Static, because a lambda converted to a function pointer cannot capture the window.
  static HWND target;
  target = window;
  SetWindowSubclass(window, &Recording, 1, 10);
  SetWindowSubclass(
      window,
      +[](HWND w, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) -> LRESULT {
        if (message == WM_USER + 5) {
          g_calls->push_back("nested");
          SendMessageW(target, WM_USER, 0, 0);  // the whole chain again, from the top
        }
        return DefSubclassProc(w, message, wParam, lParam);
      },
      9, 0);
  // The outer call leaves a next index of 1. The nested WM_USER pushes its own entries for the
  // same window and pops them again, so the outer DefSubclassProc continues at index 1 with
  // Recording, which records nothing for WM_USER + 5.
  SendMessageW(window, WM_USER + 5, 0, 0);
  EXPECT_THAT(calls, ElementsAre("nested", "1:10", "own"));
}

TEST_F(WindowSubclass, TheChainGoesWithTheWindow) {
  SetWindowSubclass(window, &Recording, 1, 10);
  // Destroying the window sends WM_NCDESTROY through Dispatch, which erases the chain.
  DestroyWindow(window);
  EXPECT_FALSE(GetWindowSubclass(window, &Recording, 1, nullptr));
  // Refused by the IsWindow check, so no new chain is made for a dead handle.
  EXPECT_FALSE(SetWindowSubclass(window, &Recording, 1, 10));
}

}  // namespace
