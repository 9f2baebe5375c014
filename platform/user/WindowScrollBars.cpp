/*
 * Keeps the range, page and position of the scroll bars that belong to a window, and draws the
 * vertical one. Setting a bar's values also turns its style bit on or off, and that bit is what
 * the queries and the drawing go by to tell whether the bar is there. Drawing has two steps: one
 * works out lengths along the bar without regard to direction, the other turns them into
 * rectangles and paints them. Scrolling a window's contents moves its children and asks for a
 * repaint, without touching the bars' values.
 */
#include "WindowScrollBars.h"

#include <algorithm>
#include <vector>

#include "WindowRegistry.h"

namespace {

DWORD StyleOf(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// A null limit leaves the area alone. Areas that do not meet would come out inverted, such as left
// 60 and right 50 from 0 to 50 and 60 to 80, so they become an empty rectangle.
void Clip(RECT& area, const RECT* by) {
  if (by == nullptr) return;
  area = RECT{std::max(area.left, by->left), std::max(area.top, by->top), std::min(area.right, by->right),
              std::min(area.bottom, by->bottom)};
  if (area.right < area.left || area.bottom < area.top) area = RECT{};
}

}  // namespace

namespace user {

bool IsWindowBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

// Takes only the values named in fMask, then fits page and position to the result, so the position
// returned may differ from the one asked for. With range 0 to 99, page 10 and position 95, the
// last position is 99 - 9 = 90, and 90 is stored. The bar number is used as an index and must be
// SB_HORZ or SB_VERT.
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
  // Both ends of the range count, hence the 1; an inverted range counts as empty.
  const auto span = static_cast<UINT>(std::max(scroll.maximum - scroll.minimum + 1, 0));
  scroll.page = std::min(scroll.page, span);
  // A page of 0 acts like a page of 1 and lets the position reach the maximum.
  const int last = std::max(scroll.minimum, scroll.maximum - std::max(static_cast<int>(scroll.page) - 1, 0));
  scroll.position = std::clamp(scroll.position, scroll.minimum, last);
  // A bar is needed while its page leaves part of the range out.
  const bool needed = scroll.maximum > scroll.minimum && scroll.page < span;
  // A change of position alone never shows, hides or disables the bar.
  if ((info.fMask & (SIF_RANGE | SIF_PAGE)) != 0) {
    scroll.set = true;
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
  // Without its style bit the bar counts as absent, even when values are still stored for it.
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

// Lengths along a bar, the same for both directions. With length 100, thickness 16, range 0 to 99,
// page 10 and position 45, the arrows take 16 each and the shaft is 68. The thumb would be 7 and
// is raised to 8, which leaves 60 to travel over 90 steps, so it starts at 16 + 30 = 46.
BarGeometry MeasureBar(int length, int thickness, int minimum, int maximum, UINT page, int position) {
  constexpr int kMinimumThumb = 8;
  BarGeometry geometry{};
  geometry.length = length;
  // On a short bar the arrows share the length: 20 long gives 10 each and no shaft.
  geometry.arrow = std::min(thickness, length / 2);
  const int shaft = std::max(length - 2 * geometry.arrow, 0);
  const int span = maximum - minimum + 1;
  geometry.thumbSize = page == 0 || span <= 0 ? geometry.arrow : MulDiv(shaft, static_cast<int>(page), span);
  // The cap comes last, so a shaft shorter than the minimum thumb still holds it.
  geometry.thumbSize = std::min(std::max(geometry.thumbSize, kMinimumThumb), shaft);
  const int travel = shaft - geometry.thumbSize;
  const int last = std::max(minimum, maximum - std::max(static_cast<int>(page) - 1, 0));
  const int steps = last - minimum;
  // With no steps the thumb rests against the first arrow, and the division by zero is avoided.
  geometry.thumbStart = geometry.arrow + (steps > 0 ? MulDiv(travel, position - minimum, steps) : 0);
  return geometry;
}

namespace {

// An arrow's mark in the middle of its box: four rows narrowing towards where it points (`first`:
// up or left).
void DrawArrowMark(HDC dc, const RECT& box, bool vertical, bool first) {
  const int middleX = (box.left + box.right) / 2;
  const int middleY = (box.top + box.bottom) / 2;
  HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
  for (int row = 0; row < 4; ++row) {
    // Row 0 is the widest, at the arrow's base.
    const int along = first ? 1 - row : row - 2;
    // The rows are 7, 5, 3 and 1 pixels wide, since each one loses a pixel at both ends.
    const RECT line = vertical ? RECT{middleX - 3 + row, middleY + along, middleX + 4 - row, middleY + along + 1}
                               : RECT{middleX + along, middleY - 3 + row, middleX + along + 1, middleY + 4 - row};
    FillRect(dc, &line, ink);
  }
}

}  // namespace

void DrawBar(HDC dc, const RECT& area, bool vertical, const BarGeometry& geometry, HBRUSH shaft) {
  const auto span = [&](int start, int size) {
    if (vertical) return RECT{area.left, area.top + start, area.right, area.top + start + size};
    return RECT{area.left + start, area.top, area.left + start + size, area.bottom};
  };
  // The shaft covers the whole area first, and the arrows and thumb are painted over it.
  FillRect(dc, &area, shaft);
  const RECT parts[] = {span(0, geometry.arrow), span(geometry.length - geometry.arrow, geometry.arrow),
                        span(geometry.thumbStart, geometry.thumbSize)};
  for (const RECT& part : parts) {
    FillRect(dc, &part, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &part, GetSysColorBrush(COLOR_BTNSHADOW));
  }
  // The mark is 7 pixels wide, so with the frame on both sides it needs 9.
  if (geometry.arrow >= 9) {
    DrawArrowMark(dc, parts[0], vertical, true);
    DrawArrowMark(dc, parts[1], vertical, false);
  }
}

// Draws nothing until the bar has its style bit and has been given a range or page.
void DrawWindowVerticalBar(HWND handle, HDC dc) {
  auto window = Registry().Find(handle);
  if (window == nullptr || (window->style & WS_VSCROLL) == 0 || !window->scrollBars[SB_VERT].set) return;
  const WindowScrollBar& scroll = window->scrollBars[SB_VERT];
  // Inside the window's border, when it has one.
  const int border = (window->style & WS_BORDER) != 0 ? 1 : 0;
  const int width = window->rect.right - window->rect.left - border;
  const int height = window->rect.bottom - window->rect.top - 2 * border;
  const int thickness = GetSystemMetrics(SM_CXVSCROLL);
  // In window coordinates: a bordered window of 100 by 60 with a bar 16 thick gives columns 83 to
  // 98 and rows 1 to 58.
  const RECT area{std::max(width - thickness, border), border, width, border + height};
  // A bar kept where it was not needed shows no thumb: its page is the whole range.
  const UINT page = scroll.disabled ? static_cast<UINT>(std::max(scroll.maximum - scroll.minimum + 1, 0)) : scroll.page;
  DrawBar(
      dc, area, true,
      MeasureBar(std::max(height, 0), area.right - area.left, scroll.minimum, scroll.maximum, page, scroll.position),
      GetSysColorBrush(COLOR_SCROLLBAR));
}

}  // namespace user

extern "C" {

BOOL WINAPI GetScrollBarInfo(HWND hwnd, LONG idObject, PSCROLLBARINFO psbi) {
  auto window = user::Registry().Find(hwnd);
  if (window == nullptr || psbi == nullptr || (idObject != OBJID_HSCROLL && idObject != OBJID_VSCROLL)) {
    // Replaces the invalid-handle error that Find leaves for an unknown window.
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const int bar = idObject == OBJID_VSCROLL ? SB_VERT : SB_HORZ;
  // Saved because the whole structure is cleared next and the caller's size has to survive.
  const DWORD size = psbi->cbSize;
  *psbi = SCROLLBARINFO{};
  psbi->cbSize = size;
  // Hidden is tested before disabled, so a bar without its style bit reports only that it is
  // invisible.
  if ((window->style & StyleOf(bar)) == 0) {
    psbi->rgstate[0] = STATE_SYSTEM_INVISIBLE;
  } else if (window->scrollBars[bar].disabled) {
    psbi->rgstate[0] = STATE_SYSTEM_UNAVAILABLE;
  }
  return TRUE;
}

// Both rectangles narrow the client area, and what remains is reported and invalidated. A scroll
// by zero in both directions reports an empty update and repaints nothing.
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
    // Walks a copy, because moving a child sends messages whose handlers may change the list.
    for (HWND child : std::vector<HWND>(window->children)) {
      RECT placed;
      GetWindowRect(child, &placed);
      // GetWindowRect answers in screen coordinates, while a child is placed in its parent's
      // client coordinates. A child at (10, 40) scrolled by dy = -15 goes to (10, 25).
      MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&placed), 2);
      SetWindowPos(child, nullptr, placed.left + dx, placed.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  if ((flags & SW_INVALIDATE) != 0 && (dx != 0 || dy != 0)) InvalidateRect(hWnd, &area, (flags & SW_ERASE) != 0);
  return SIMPLEREGION;
}

}  // extern "C"
