// What a person would see, for tests: a control's text, check state, enabled and visible state,
// the focus, the window tree as text, and a tree view's items by their text.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <winuser.h>

#include <string>

namespace usertest {

std::u16string TextOf(HWND window);
std::u16string TextOf(HWND dialog, int id);
UINT CheckOf(HWND dialog, int id);
bool EnabledOf(HWND dialog, int id);
bool VisibleOf(HWND dialog, int id);
// The control id of the focus (0 when the focus is on no control, or elsewhere).
int FocusedId(HWND dialog);
// The tree below (and with) a window, one line a window, indented by depth:
//   Button 1001 "OK" [visible tabstop focus checked=1 disabled]
std::string TreeDump(HWND root);
// A tree view's item text, and the first item (depth first from `first`, or from the first root)
// with the text given; null when there is none.
std::u16string TreeItemText(HWND tree, HTREEITEM item);
HTREEITEM FindTreeItem(HWND tree, const std::u16string& text, HTREEITEM first = nullptr);

}  // namespace usertest
