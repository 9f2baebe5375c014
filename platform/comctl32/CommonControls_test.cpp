// InitCommonControlsEx: the classes its flags name, made by any module; a wrong size is refused.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include "WindowSystemTest.h"

namespace {

using CommonControls = usertest::WindowSystemTest;

// A class counts as registered when a window can be made from it. The tree view must therefore be
// tried before InitCommonControls, which registers it as well.
TEST_F(CommonControls, TheFlagsNameTheClassesRegistered) {
  // One byte too large: the call is refused before its flags are looked at.
  const INITCOMMONCONTROLSEX wrongSize{sizeof(INITCOMMONCONTROLSEX) + 1, ICC_BAR_CLASSES};
  EXPECT_FALSE(InitCommonControlsEx(&wrongSize));
  const INITCOMMONCONTROLSEX bars{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
  ASSERT_TRUE(InitCommonControlsEx(&bars));
  ASSERT_TRUE(InitCommonControlsEx(&bars));  // again: the class stays
  HWND parent = Desktop();
  // A made-up module handle that registered nothing itself; creation works because the classes are
  // registered with CS_GLOBALCLASS.
  const auto someModule = reinterpret_cast<HINSTANCE>(0x7000);
  EXPECT_NE(CreateWindowExW(0, TRACKBAR_CLASSW, u"", WS_CHILD, 0, 0, 50, 20, parent, nullptr, someModule, nullptr),
            nullptr);
  EXPECT_EQ(CreateWindowExW(0, WC_TREEVIEWW, u"", WS_CHILD, 0, 0, 50, 20, parent, nullptr, someModule, nullptr),
            nullptr);
  InitCommonControls();
  for (const LPCWSTR name : {UPDOWN_CLASSW, WC_TREEVIEWW}) {
    EXPECT_NE(CreateWindowExW(0, name, u"", WS_CHILD, 0, 0, 50, 20, parent, nullptr, someModule, nullptr), nullptr);
  }
  WNDCLASSEXW described{};
  described.cbSize = sizeof(described);
  EXPECT_NE(GetClassInfoExW(someModule, WC_TREEVIEWW, &described), 0);
}

}  // namespace
