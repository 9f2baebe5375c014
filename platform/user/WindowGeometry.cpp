// Window rectangles and coordinates. Windows have no frame here: the client area is the whole
// window, so a client point and a window point are the same.
#include <winuser.h>

#include <algorithm>

#include "WindowRegistry.h"

using user::Registry;

namespace {

// The screen position of the window's top-left corner.
POINT OriginOf(HWND handle) {
  POINT origin{0, 0};
  // Adds up the offsets through the parents and stops after the first window without WS_CHILD,
  // whose rectangle is already in screen coordinates. A child at (10, 20) in a top-level window at
  // (100, 100) gives (110, 120). A null handle gives (0, 0), which lets MapWindowPoints treat null
  // as the screen.
  for (auto window = Registry().FindQuietly(handle); window != nullptr;
       window = (window->style & WS_CHILD) != 0 ? Registry().FindQuietly(window->parent) : nullptr) {
    origin.x += window->rect.left;
    origin.y += window->rect.top;
  }
  return origin;
}

// Moves the window within its parent's list of children, which runs from the top of the z-order
// down. A window without a parent is in no such list and is left alone.
void Reorder(const std::shared_ptr<user::Window>& window, HWND insertAfter) {
  if (window->parent == nullptr) return;
  auto parent = Registry().FindQuietly(window->parent);
  if (parent == nullptr) return;
  auto& siblings = parent->children;
  // Removed first so that the handle is never in the list twice. With A, B, C, putting A after B
  // leaves B, C and then gives B, A, C.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window->handle), siblings.end());
  if (insertAfter == HWND_TOP) {
    siblings.insert(siblings.begin(), window->handle);
  } else if (insertAfter == HWND_BOTTOM) {
    siblings.push_back(window->handle);
  } else {
    // A handle that is not among the siblings puts the window at the bottom; place + 1 is formed
    // only when the search found something.
    auto place = std::find(siblings.begin(), siblings.end(), insertAfter);
    siblings.insert(place == siblings.end() ? siblings.end() : place + 1, window->handle);
  }
}

}  // namespace

extern "C" {

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
  auto window = Registry().Find(hWnd);
  if (window == nullptr || lpRect == nullptr) return FALSE;
  // rect is relative to the parent for a child, so only its size is used here and the position
  // comes from OriginOf.
  const POINT origin = OriginOf(hWnd);
  *lpRect = {origin.x, origin.y, origin.x + window->rect.right - window->rect.left,
             origin.y + window->rect.bottom - window->rect.top};
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  auto window = Registry().Find(hWnd);
  if (window == nullptr || lpRect == nullptr) return FALSE;
  *lpRect = {0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
  return TRUE;
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  auto window = Registry().Find(hWnd);
  if (window == nullptr) return FALSE;
  // Kept from before any change: the move needs the old size, and the parent needs the old area to
  // repaint.
  const RECT before = window->rect;
  // A position or size equal to the present one counts as not asked for, so a call that changes
  // neither causes no repaint.
  if (X == before.left && Y == before.top) uFlags |= SWP_NOMOVE;
  if (cx == before.right - before.left && cy == before.bottom - before.top) uFlags |= SWP_NOSIZE;
  WINDOWPOS position{hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags};
  // The window procedure may change the structure, so from here on the code reads position and not
  // the arguments.
  SendMessageW(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
  // The move keeps the old size and must come before the resize, which measures from the new left
  // and top. From {10, 10, 60, 30}, a move to (100, 50) gives {100, 50, 150, 70}, and a size of 80
  // by 40 then gives {100, 50, 180, 90}. Negative sizes become 0.
  if ((position.flags & SWP_NOMOVE) == 0) {
    window->rect = {position.x, position.y, position.x + before.right - before.left,
                    position.y + before.bottom - before.top};
  }
  if ((position.flags & SWP_NOSIZE) == 0) {
    window->rect.right = window->rect.left + std::max(0, position.cx);
    window->rect.bottom = window->rect.top + std::max(0, position.cy);
  }
  if ((position.flags & SWP_SHOWWINDOW) != 0) window->style |= WS_VISIBLE;
  if ((position.flags & SWP_HIDEWINDOW) != 0) window->style &= ~static_cast<DWORD>(WS_VISIBLE);
  if ((position.flags & SWP_NOZORDER) == 0) Reorder(window, position.hwndInsertAfter);
  SendMessageW(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
  const bool moved = (position.flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE);
  if (moved && (position.flags & SWP_NOREDRAW) == 0) {
    InvalidateRect(hWnd, nullptr, TRUE);
    // before is in the parent's client coordinates, so it can be passed as it is. It covers the
    // area the window has left.
    if (window->parent != nullptr) InvalidateRect(window->parent, &before, TRUE);
  }
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  // SWP_NOZORDER matters here: a null insertAfter equals HWND_TOP and would otherwise raise the
  // window.
  return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                      SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  if ((hWndFrom != nullptr && !IsWindow(hWndFrom)) || (hWndTo != nullptr && !IsWindow(hWndTo))) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Both origins are taken in screen coordinates and their difference is added to each point. From
  // a window at (110, 120) to one at (100, 100), the point (5, 5) becomes (15, 25).
  const POINT from = OriginOf(hWndFrom);
  const POINT to = OriginOf(hWndTo);
  const LONG dx = from.x - to.x;
  const LONG dy = from.y - to.y;
  for (UINT i = 0; lpPoints != nullptr && i < cPoints; ++i) {
    lpPoints[i].x += dx;
    lpPoints[i].y += dy;
  }
  // The offset is packed with dx in the low word and dy in the high word. Windows with the same
  // origin also give 0, and only the failure above sets the last error.
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  if (!IsWindow(hWnd) || lpPoint == nullptr) return FALSE;
  MapWindowPoints(nullptr, hWnd, lpPoint, 1);
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  if (!IsWindow(hWnd) || lpPoint == nullptr) return FALSE;
  MapWindowPoints(hWnd, nullptr, lpPoint, 1);
  return TRUE;
}

HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point) {
  auto parent = Registry().Find(hWndParent);
  if (parent == nullptr) return nullptr;
  RECT client;
  GetClientRect(hWndParent, &client);
  if (!PtInRect(&client, Point)) return nullptr;
  // The list starts at the top of the z-order, so the first hit is the uppermost child. Hidden
  // children count too, unlike in RealChildWindowFromPoint.
  for (HWND child : parent->children) {
    auto window = Registry().FindQuietly(child);
    if (window != nullptr && PtInRect(&window->rect, Point)) return child;
  }
  return hWndParent;
}

HWND WINAPI RealChildWindowFromPoint(HWND hwndParent, POINT ptParentClientCoords) {
  auto parent = Registry().Find(hwndParent);
  if (parent == nullptr) return nullptr;
  // Visible children only, and a group box lets the point through to what lies beneath it.
  HWND groupBox = nullptr;
  for (HWND child : parent->children) {
    auto window = Registry().FindQuietly(child);
    if (window == nullptr || (window->style & WS_VISIBLE) == 0 || !PtInRect(&window->rect, ptParentClientCoords)) {
      continue;
    }
    const bool isGroupBox =
        user::SameName(window->windowClass->name, u"Button") && (window->style & BS_TYPEMASK) == BS_GROUPBOX;
    if (!isGroupBox) return child;
    // Only the uppermost group box is remembered, and it is the answer only when no other visible
    // child lies under the point.
    if (groupBox == nullptr) groupBox = child;
  }
  return groupBox != nullptr ? groupBox : hwndParent;
}

// The left and top edges are inside, the right and bottom edges outside: {0, 0, 10, 10} holds (9,
// 9) but not (10, 10). Rectangles that share an edge therefore never both claim a point.
BOOL WINAPI PtInRect(const RECT* lprc, POINT pt) {
  return lprc != nullptr && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom
             ? TRUE
             : FALSE;
}

BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
  if (lprc == nullptr) return FALSE;
  *lprc = {xLeft, yTop, xRight, yBottom};
  return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy) {
  if (lprc == nullptr) return FALSE;
  lprc->left += dx;
  lprc->right += dx;
  lprc->top += dy;
  lprc->bottom += dy;
  return TRUE;
}

// Each side moves, so the width changes by twice dx. Negative amounts shrink: {0, 0, 10, 10} by -2
// gives {2, 2, 8, 8}, while by -6 it gives {6, 6, 4, 4}, which IsRectEmpty reports as empty.
BOOL WINAPI InflateRect(LPRECT lprc, int dx, int dy) {
  if (lprc == nullptr) return FALSE;
  lprc->left -= dx;
  lprc->right += dx;
  lprc->top -= dy;
  lprc->bottom += dy;
  return TRUE;
}

// A null pointer counts as empty, as does a rectangle whose edges meet or are crossed in either
// direction.
BOOL WINAPI IsRectEmpty(const RECT* lprc) {
  return lprc == nullptr || lprc->right <= lprc->left || lprc->bottom <= lprc->top ? TRUE : FALSE;
}

}  // extern "C"
