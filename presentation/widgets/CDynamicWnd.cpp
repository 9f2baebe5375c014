/*
 * Keeps a list of messages and shows it in a scrolling child window, whose procedure finds its
 * object through GWLP_USERDATA. Adding a message lays out the list again and then renews the
 * scroll range from the row heights. Rows and text rectangles are kept in content coordinates:
 * painting shifts the origin up by the scroll position, and hit tests add that position to the
 * mouse point. Keys are turned into scroll requests, and link clicks end in the owner's SetValue.
 */
#include "presentation/widgets/CDynamicWnd.h"

#include "common/diagnostics/ZLog.h"
#include "presentation/widgets/CZoruWidget.h"

const WCHAR CDynamicWnd::kClassName[] = u"A583A43E_6FD9_4DBF_97D6_B23A5DBBDFBBKVN";

namespace {

// With rows 36 high, the first starts at 2 and the second at 2 + 36 + 2 = 40.
constexpr int kFirstRowTop = 2;
constexpr int kRowGap = 2;
constexpr int kLineStep = 2;
constexpr int kLinkInvalidMargin = 2;

// Shared by the windows of the process: the first gets 5611, the next 5615. The number advances
// even when the window creation then fails.
int g_nextChildId = CDynamicWnd::kFirstChildId;
HINSTANCE g_libraryModule = nullptr;

}  // namespace

CDynamicWnd::CDynamicWnd()
    : m_handCursor(LoadCursorW(nullptr, IDC_HAND)), m_arrowCursor(LoadCursorW(nullptr, IDC_ARROW)) {}

CDynamicWnd::~CDynamicWnd() {
  // A window that outlives its object must not reach it any more.
  if (m_window != nullptr && IsWindow(m_window)) SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
  // The module is set only once registration has succeeded, so an object that never got that far
  // leaves the class alone.
  if (m_module != nullptr && IsRegistered(m_module) && !UnregisterClassW(kClassName, m_module)) {
    ZLogMessage(LogLevel::Error, u"CDynamicWnd::~CDynamicWnd", __LINE__, u"Failed to Unregister the Class %s.",
                kClassName);
  }
  m_messages.clear();
}

void CDynamicWnd::OnLibraryNotification(HINSTANCE module, DWORD reason) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_libraryModule = module;
  } else if (reason == DLL_PROCESS_DETACH && module != nullptr && IsRegistered(module)) {
    // The class's procedure goes with the library.
    UnregisterClassW(kClassName, module);
  }
}

HINSTANCE CDynamicWnd::LibraryModule() { return g_libraryModule; }

bool CDynamicWnd::IsRegistered(HINSTANCE module) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  return GetClassInfoExW(module, kClassName, &existing) != FALSE;
}

bool CDynamicWnd::Register(HINSTANCE module) {
  // A class that is already there counts as success, which lets several windows share it.
  if (IsRegistered(module)) return true;
  WNDCLASSEXW description{};
  description.cbSize = sizeof(description);
  description.style = CS_HREDRAW | CS_VREDRAW;
  description.lpfnWndProc = WindowProc;
  description.hInstance = module;
  // A system colour given in place of a brush must be its index plus one.
  description.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  description.lpszClassName = kClassName;
  return RegisterClassExW(&description) != 0;
}

BOOL CDynamicWnd::Create(HWND parent, HINSTANCE module, const RECT* rectangle, CZoruWidget* owner) {
  if (parent == nullptr || !IsWindow(parent) || module == nullptr || rectangle == nullptr) return FALSE;
  if (!Register(module)) return FALSE;
  m_module = module;
  DWORD extended = WS_EX_CLIENTEDGE;
  // The layout direction of a right-to-left parent is carried over explicitly.
  if ((GetWindowLongW(parent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0) extended |= WS_EX_LAYOUTRTL;
  const int childId = g_nextChildId;
  g_nextChildId += kChildIdStep;
  m_window =
      CreateWindowExW(extended, kClassName, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, rectangle->left,
                      rectangle->top, rectangle->right - rectangle->left, rectangle->bottom - rectangle->top, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(childId)), module, nullptr);
  if (m_window == nullptr) return FALSE;
  // The link is made only after CreateWindowExW returns, so messages sent during creation get the
  // default handling in WindowProc.
  SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  m_owner = owner;
  UpdateScrollInfo();
  return TRUE;
}

BOOL CDynamicWnd::AddMessage(LPCWSTR text, int type, HICON icon) {
  if (text == nullptr || icon == nullptr || type >= 4) return FALSE;
  m_messages.push_back(std::make_unique<CDynamicWndMsg>(text, type, icon));
  if (m_window != nullptr) {
    HDC dc = GetDC(m_window);
    // The list is not empty: a message was just added.
    static_cast<void>(LayoutMessages(dc));
    ReleaseDC(m_window, dc);
    InvalidateRect(m_window, nullptr, TRUE);
  }
  UpdateScrollInfo();
  // The cursor and click handlers use this count to return early when there are no links.
  if (m_messages.back()->IsLink()) ++m_linkCount;
  return TRUE;
}

void CDynamicWnd::ClearMessages() {
  m_messages.clear();
  m_linkCount = 0;
  if (m_window != nullptr) InvalidateRect(m_window, nullptr, TRUE);
  UpdateScrollInfo();
}

// Every row is laid out again, not just a new one, because the shown text contains the total:
// "[1/1]" becomes "[1/2]" when a second message arrives. A changed text may also wrap differently
// and move the rows below it.
BOOL CDynamicWnd::LayoutMessages(HDC dc) {
  if (m_messages.empty()) return FALSE;
  RECT client{};
  GetClientRect(m_window, &client);
  int top = kFirstRowTop;
  const int count = static_cast<int>(m_messages.size());
  for (int i = 0; i < count; ++i) {
    const int height = m_messages[static_cast<size_t>(i)]->Layout(dc, i + 1, count, client.left, top, client.right);
    top += height + kRowGap;
  }
  return TRUE;
}

void CDynamicWnd::UpdateScrollInfo() {
  if (m_window == nullptr) return;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  // Reading the present state first keeps the position, which is written back below with the new
  // range.
  info.fMask = SIF_ALL;
  GetScrollInfo(m_window, SB_VERT, &info);
  int content = 0;
  for (const auto& message : m_messages) {
    const RECT& row = message->RowRect();
    // Two rows of 36 give a content height of 2 * (36 + 2) = 76.
    content += row.bottom - row.top + kRowGap;
  }
  RECT client{};
  GetClientRect(m_window, &client);
  // SIF_DISABLENOSCROLL greys the bar when everything fits instead of removing it, so the client
  // width, and with it the wrapping, does not change.
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMin = 0;
  info.nMax = content;
  info.nPage = static_cast<UINT>(client.bottom - client.top);
  SetScrollInfo(m_window, SB_VERT, &info, TRUE);
}

int CDynamicWnd::ScrollPosition() const { return GetScrollPos(m_window, SB_VERT); }

// Works out the wanted position, lets the system store it and scrolls by what was really stored.
// Requests not listed in the switch leave the position as it is.
LRESULT CDynamicWnd::OnVScroll(WPARAM request) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  GetScrollInfo(m_window, SB_VERT, &info);
  const int before = info.nPos;
  int position = before;
  switch (LOWORD(request)) {
    case SB_LINEUP:
      position -= kLineStep;
      break;
    case SB_LINEDOWN:
      position += kLineStep;
      break;
    case SB_PAGEUP:
      position -= static_cast<int>(info.nPage);
      break;
    case SB_PAGEDOWN:
      position += static_cast<int>(info.nPage);
      break;
    case SB_THUMBTRACK:
      position = HIWORD(request);
      break;
    case SB_TOP:
      position = info.nMin;
      break;
    case SB_BOTTOM:
      position = info.nMax;
      break;
    default:
      break;
  }
  if (LOWORD(request) != SB_BOTTOM && position > info.nMax) position = info.nMax;
  if (position < info.nMin) position = info.nMin;
  info.fMask = SIF_POS;
  info.nPos = position;
  SetScrollInfo(m_window, SB_VERT, &info, TRUE);
  // The system limits the position to nMax - nPage + 1, so it has to be read back. With a content
  // of 76 and a page of 50, SB_BOTTOM asks for 76 but 27 is stored.
  const int after = ScrollPosition();
  if (after != before) {
    // Going from 0 to 27 gives an offset of -27, which moves the content up; the uncovered strip
    // is invalidated and then painted at once by UpdateWindow.
    ScrollWindowEx(m_window, 0, before - after, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
    UpdateWindow(m_window);
  }
  return 1;
}

// Sends the matching scroll request to the window itself, so that keys and bar share the limits in
// OnVScroll. Other keys are answered 1 and do nothing.
LRESULT CDynamicWnd::OnKeyDown(WPARAM key) {
  WORD request = 0;
  switch (key) {
    case VK_PRIOR:
      request = SB_PAGEUP;
      break;
    case VK_NEXT:
      request = SB_PAGEDOWN;
      break;
    case VK_END:
      request = SB_BOTTOM;
      break;
    case VK_HOME:
      request = SB_TOP;
      break;
    case VK_UP:
      request = SB_LINEUP;
      break;
    case VK_DOWN:
      request = SB_LINEDOWN;
      break;
    default:
      return 1;
  }
  SendMessageW(m_window, WM_VSCROLL, MAKEWPARAM(request, 0), 0);
  return 0;
}

void CDynamicWnd::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_window, &paint);
  const int position = ScrollPosition();
  SetMapMode(dc, MM_TEXT);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  // At scroll position 27 a row with top 40 appears at 13, so Draw can use the stored rectangles
  // unchanged. Draw also records the text rectangles that the link hit tests read.
  SetViewportOrgEx(dc, 0, -position, nullptr);
  for (const auto& message : m_messages) message->Draw(dc);
  EndPaint(m_window, &paint);
}

LRESULT CDynamicWnd::OnSetCursor() {
  if (m_linkCount == 0) return 0;
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(m_window, &point);
  // Client coordinates become content coordinates, the ones the text rectangles are in.
  point.y += ScrollPosition();
  bool overLink = false;
  for (const auto& message : m_messages) {
    if (message->IsLink() && PtInRect(&message->TextRect(), point)) overLink = true;
  }
  SetCursor(overLink ? m_handCursor : m_arrowCursor);
  return 1;
}

LRESULT CDynamicWnd::OnLButtonDown(LPARAM lParam) {
  if (m_linkCount == 0) return 1;
  m_lastClick = POINT{static_cast<LONG>(LOWORD(lParam)), static_cast<LONG>(HIWORD(lParam))};
  const int position = ScrollPosition();
  const POINT point{m_lastClick.x, m_lastClick.y + position};
  std::vector<int> clicked;
  for (const auto& message : m_messages) {
    if (!message->IsLink() || !PtInRect(&message->TextRect(), point)) continue;
    message->MarkVisited();
    // The rectangle goes back to client coordinates for the invalidation, with a margin of 2
    // around it.
    RECT shown = message->TextRect();
    OffsetRect(&shown, 0, -position);
    InflateRect(&shown, kLinkInvalidMargin, kLinkInvalidMargin);
    InvalidateRect(m_window, &shown, FALSE);
    // Numbers are collected instead of pointers, since a rebuild by the owner would leave pointers
    // to destroyed messages.
    clicked.push_back(message->Number());
  }
  // The owner hears of the clicks once the messages are left alone: what it is told may rebuild
  // them.
  for (int number : clicked) {
    if (m_owner != nullptr) m_owner->SetValue(number, WidgetChange::Notify, 0);
  }
  return 0;
}

LRESULT CDynamicWnd::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_SETCURSOR:
      return OnSetCursor();
    case WM_HELP:
    case WM_CONTEXTMENU:
      if (m_owner != nullptr) m_owner->OnContextHelp();
      return 0;
    case WM_KEYDOWN:
      return OnKeyDown(wParam);
    case WM_VSCROLL:
      return OnVScroll(wParam);
    case WM_LBUTTONDOWN:
      return OnLButtonDown(lParam);
    default:
      return DefWindowProcW(m_window, message, wParam, lParam);
  }
}

LRESULT CALLBACK CDynamicWnd::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* object = reinterpret_cast<CDynamicWnd*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Null before Create has linked the object and after the link was cut.
  if (object == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The page destroys the window before the widget goes: the object keeps no stale handle.
    object->m_window = nullptr;
    // This is the last message a window gets; with the link cut, the object's destructor also
    // skips the window.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return object->Handle(message, wParam, lParam);
}
