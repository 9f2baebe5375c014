// Parents, owners, children and siblings.
#include <winuser.h>

#include <algorithm>

#include "WindowRegistry.h"

using user::Registry;

namespace {

// Answers how windows hang together, from the parent, owner and list of children that the registry
// keeps for each. The order of a list is the order of the siblings, with the front one on top.
// Windows without a parent have the registry's top-level list as their siblings. The walks look
// each handle up again as they go, so one that no longer names a window ends the walk or is
// skipped. SetParent is the one function here that changes the tree.
std::vector<HWND> SiblingsOf(const user::Window& window) {
  if (window.parent == nullptr) return Registry().TopLevelWindows();
  auto parent = Registry().FindQuietly(window.parent);
  return parent != nullptr ? parent->children : std::vector<HWND>{};
}

// Goes depth first, each window before its children. False means the callback asked to stop, and
// it has to pass up through every level.
bool EnumerateDescendants(HWND parent, WNDENUMPROC function, LPARAM lParam) {
  auto window = Registry().FindQuietly(parent);
  if (window == nullptr) return true;
  // Walks a copy, because the callback may destroy or move windows and so change the list during
  // the loop.
  for (HWND child : std::vector<HWND>(window->children)) {
    // An earlier callback may have destroyed this one.
    if (!IsWindow(child)) continue;
    if (!function(child, lParam)) return false;
    if (!EnumerateDescendants(child, function, lParam)) return false;
  }
  return true;
}

}  // namespace

extern "C" {

BOOL WINAPI IsWindow(HWND hWnd) { return Registry().FindQuietly(hWnd) != nullptr ? TRUE : FALSE; }

// Climbs only while the window has WS_CHILD, so an owned popup is not a child of its owner, and a
// window is not its own child.
BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
  for (auto window = Registry().FindQuietly(hWnd); window != nullptr && (window->style & WS_CHILD) != 0;
       window = Registry().FindQuietly(window->parent)) {
    if (window->parent == hWndParent) return TRUE;
  }
  return FALSE;
}

// What it answers depends on the style: the parent for a child, the owner for a popup, and null
// for other windows even when they have an owner.
HWND WINAPI GetParent(HWND hWnd) {
  auto window = Registry().Find(hWnd);
  if (window == nullptr) return nullptr;
  if ((window->style & WS_CHILD) != 0) return window->parent;
  return (window->style & WS_POPUP) != 0 ? window->owner : nullptr;
}

// Null answers both a failure and a window that had no parent. The style is left alone, so
// GetParent still goes by the old WS_CHILD bit afterwards.
HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent) {
  auto window = Registry().Find(hWndChild);
  if (window == nullptr || (hWndNewParent != nullptr && !IsWindow(hWndNewParent))) return nullptr;
  HWND old = window->parent;
  if (old == hWndNewParent) return old;
  if (auto parent = Registry().FindQuietly(old)) {
    parent->children.erase(std::remove(parent->children.begin(), parent->children.end(), hWndChild),
                           parent->children.end());
  }
  window->parent = hWndNewParent;
  // Goes in at the front, on top of its new siblings.
  if (auto parent = Registry().FindQuietly(hWndNewParent)) parent->children.insert(parent->children.begin(), hWndChild);
  return old;
}

HWND WINAPI GetAncestor(HWND hwnd, UINT gaFlags) {
  auto window = Registry().Find(hwnd);
  if (window == nullptr) return nullptr;
  switch (gaFlags) {
    case GA_PARENT:
      return window->parent;
    case GA_ROOT:
    case GA_ROOTOWNER: {
      HWND root = hwnd;
      // When this ends on a window without a parent, both variables name the same window, so the
      // owner climb below can go on from there.
      while (window != nullptr && window->parent != nullptr) {
        root = window->parent;
        window = Registry().FindQuietly(root);
      }
      if (gaFlags == GA_ROOTOWNER) {
        while (window != nullptr && window->owner != nullptr) {
          root = window->owner;
          window = Registry().FindQuietly(root);
        }
      }
      return root;
    }
    default:
      return nullptr;
  }
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
  auto window = Registry().Find(hWnd);
  if (window == nullptr) return nullptr;
  if (uCmd == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
  if (uCmd == GW_OWNER) return window->owner;
  const std::vector<HWND> siblings = SiblingsOf(*window);
  auto place = std::find(siblings.begin(), siblings.end(), hWnd);
  // Being found also means the list is not empty, which front and back below rely on.
  if (place == siblings.end()) return nullptr;
  switch (uCmd) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      return place + 1 != siblings.end() ? *(place + 1) : nullptr;
    case GW_HWNDPREV:
      return place != siblings.begin() ? *(place - 1) : nullptr;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HWND WINAPI GetTopWindow(HWND hWnd) {
  if (hWnd == nullptr) {
    auto top = Registry().TopLevelWindows();
    return top.empty() ? nullptr : top.front();
  }
  return GetWindow(hWnd, GW_CHILD);
}

BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  if (lpEnumFunc == nullptr) return FALSE;
  if (hWndParent == nullptr) {
    for (HWND top : Registry().TopLevelWindows()) {
      // A stop anywhere below one top-level window ends the whole enumeration, and the answer is
      // still TRUE.
      if (!lpEnumFunc(top, lParam) || !EnumerateDescendants(top, lpEnumFunc, lParam)) return TRUE;
    }
    return TRUE;
  }
  EnumerateDescendants(hWndParent, lpEnumFunc, lParam);
  return TRUE;
}

// Looks at direct children only; when two share an id, the one nearer the front wins.
HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
  auto window = Registry().Find(hDlg);
  if (window == nullptr) return nullptr;
  for (HWND child : window->children) {
    auto candidate = Registry().FindQuietly(child);
    if (candidate != nullptr && static_cast<int>(candidate->id) == nIDDlgItem) return child;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

// 0 can mean an unknown window, a window that is no child, or a child whose id is 0.
int WINAPI GetDlgCtrlID(HWND hWnd) {
  auto window = Registry().Find(hWnd);
  if (window == nullptr || (window->style & WS_CHILD) == 0) return 0;
  return static_cast<int>(window->id);
}

}  // extern "C"
