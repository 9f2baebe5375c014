// The scrolling message window: a child window of the presentation library's own class that shows
// messages one below the other (icon, numbered word-wrapped text), scrolls vertically (its bar,
// the keys), draws link entries blue and underlined (purple once clicked) and tells its owner
// widget the number of a link clicked.
#pragma once

#include <windows.h>
#include <winuser.h>

#include <memory>
#include <vector>

#include "presentation/widgets/CDynamicWndMsg.h"

class CZoruWidget;

class CDynamicWnd {
 public:
  static const WCHAR kClassName[];
  // The child id of the first window a process makes; each further window's is 4 above.
  static constexpr int kFirstChildId = 5611;
  static constexpr int kChildIdStep = 4;

  CDynamicWnd();
  // Unregisters the class (which fails, logged, while another window of it exists).
  ~CDynamicWnd();
  CDynamicWnd(const CDynamicWnd&) = delete;
  CDynamicWnd& operator=(const CDynamicWnd&) = delete;

  // Registers the class under the module when needed and makes the window over the rectangle
  // (parent client coordinates); FALSE without registration, parent, module or rectangle.
  [[nodiscard]] BOOL Create(HWND parent, HINSTANCE module, const RECT* rectangle, CZoruWidget* owner);
  // FALSE without text or icon, or for a type above 3.
  [[nodiscard]] BOOL AddMessage(LPCWSTR text, int type, HICON icon);
  void ClearMessages();

  HWND Window() const { return m_window; }
  int LinkCount() const { return m_linkCount; }
  const std::vector<std::unique_ptr<CDynamicWndMsg>>& Messages() const { return m_messages; }
  POINT LastClick() const { return m_lastClick; }

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The library's entry code: the module is remembered at load (the class is registered under it
  // when an owner names none) and the class unregistered at unload.
  static void OnLibraryNotification(HINSTANCE module, DWORD reason);
  static HINSTANCE LibraryModule();

 private:
  static bool IsRegistered(HINSTANCE module);
  static bool Register(HINSTANCE module);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  [[nodiscard]] BOOL LayoutMessages(HDC dc);
  void UpdateScrollInfo();
  int ScrollPosition() const;
  LRESULT OnVScroll(WPARAM request);
  LRESULT OnKeyDown(WPARAM key);
  void OnPaint();
  LRESULT OnSetCursor();
  LRESULT OnLButtonDown(LPARAM point);

  HWND m_window = nullptr;
  HINSTANCE m_module = nullptr;
  int m_linkCount = 0;
  HCURSOR m_handCursor;
  HCURSOR m_arrowCursor;
  POINT m_lastClick{};
  std::vector<std::unique_ptr<CDynamicWndMsg>> m_messages;
  CZoruWidget* m_owner = nullptr;
};
