#include "WindowScrollBars.h"

#include <algorithm>
#include <vector>

#include "WindowRegistry.h"

namespace {

DWORD StyleOf(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

void Clip(RECT& area, const RECT* by) {
  if (by == nullptr) return;
  area = RECT{std::max(area.left, by->left), std::max(area.top, by->top), std::min(area.right, by->right),
              std::min(area.bottom, by->bottom)};
  if (area.right < area.left || area.bottom < area.top) area = RECT{};
}

}  // namespace

namespace user {

bool IsWindowBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

int SetWindowBarInfo(HWND handle, int bar, const SCROLLINFO& info, bool redraw) {
  auto window = Registry().Find(handle);
  if (window == nullptr) return 0;
  WindowScrollBar& scroll = window->scrollBars[bar];
  if ((info.fMask & SIF_RANGE) != 0) {
    scroll.minimum = info.nMin;
    scroll.maximum = info.nMax;
  }
  if ((info.fMask & SIF_PAGE) != 0) scroll.page = info.nPage;
  if ((info.fMask & SIF_POS) != 0) scroll.position = info.nPos;
  const auto span = static_cast<UINT>(std::max(scroll.maximum - scroll.minimum + 1, 0));
  scroll.page = std::min(scroll.page, span);
  const int last = std::max(scroll.minimum, scroll.maximum - std::max(static_cast<int>(scroll.page) - 1, 0));
  scroll.position = std::clamp(scroll.position, scroll.minimum, last);
  // A bar is needed while its page leaves part of the range out.
  const bool needed = scroll.maximum > scroll.minimum && scroll.page < span;
  if ((info.fMask & (SIF_RANGE | SIF_PAGE)) != 0) {
    if (needed) {
      window->style |= StyleOf(bar);
      scroll.disabled = false;
    } else if ((info.fMask & SIF_DISABLENOSCROLL) != 0) {
      window->style |= StyleOf(bar);
      scroll.disabled = true;
    } else {
      window->style &= ~StyleOf(bar);
      scroll.disabled = false;
    }
  }
  if (redraw) InvalidateRect(handle, nullptr, TRUE);
  return scroll.position;
}

BOOL GetWindowBarInfo(HWND handle, int bar, SCROLLINFO* info) {
  auto window = Registry().Find(handle);
  if (window == nullptr || info == nullptr) return FALSE;
  if ((window->style & StyleOf(bar)) == 0) {
    SetLastError(ERROR_NO_SCROLLBARS);
    return FALSE;
  }
  const WindowScrollBar& scroll = window->scrollBars[bar];
  if ((info->fMask & SIF_RANGE) != 0) {
    info->nMin = scroll.minimum;
    info->nMax = scroll.maximum;
  }
  if ((info->fMask & SIF_PAGE) != 0) info->nPage = scroll.page;
  if ((info->fMask & SIF_POS) != 0) info->nPos = scroll.position;
  if ((info->fMask & SIF_TRACKPOS) != 0) info->nTrackPos = scroll.position;
  return TRUE;
}

}  // namespace user

extern "C" {

BOOL WINAPI GetScrollBarInfo(HWND hwnd, LONG idObject, PSCROLLBARINFO psbi) {
  auto window = user::Registry().Find(hwnd);
  if (window == nullptr || psbi == nullptr || (idObject != OBJID_HSCROLL && idObject != OBJID_VSCROLL)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const int bar = idObject == OBJID_VSCROLL ? SB_VERT : SB_HORZ;
  const DWORD size = psbi->cbSize;
  *psbi = SCROLLBARINFO{};
  psbi->cbSize = size;
  if ((window->style & StyleOf(bar)) == 0) {
    psbi->rgstate[0] = STATE_SYSTEM_INVISIBLE;
  } else if (window->scrollBars[bar].disabled) {
    psbi->rgstate[0] = STATE_SYSTEM_UNAVAILABLE;
  }
  return TRUE;
}

int WINAPI ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN, LPRECT prcUpdate,
                          UINT flags) {
  auto window = user::Registry().Find(hWnd);
  if (window == nullptr) return ERROR;
  RECT area;
  GetClientRect(hWnd, &area);
  Clip(area, prcScroll);
  Clip(area, prcClip);
  // Nothing here keeps the pixels to move: all of the area is drawn again.
  if (prcUpdate != nullptr) *prcUpdate = (dx != 0 || dy != 0) ? area : RECT{};
  if ((flags & SW_SCROLLCHILDREN) != 0) {
    for (HWND child : std::vector<HWND>(window->children)) {
      RECT placed;
      GetWindowRect(child, &placed);
      MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&placed), 2);
      SetWindowPos(child, nullptr, placed.left + dx, placed.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  if ((flags & SW_INVALIDATE) != 0 && (dx != 0 || dy != 0)) InvalidateRect(hWnd, &area, (flags & SW_ERASE) != 0);
  return SIMPLEREGION;
}

}  // extern "C"
