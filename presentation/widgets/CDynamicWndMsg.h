// One message of the scrolling message window: its text, numbered as "[n/count] text" when the
// messages are laid out, its icon, its row, and whether it is a link (types 2 and 3) and was
// clicked.
#pragma once

#include <windows.h>
#include <winuser.h>

#include <string>

class CDynamicWndMsg {
 public:
  static constexpr int kIconSide = 32;
  static constexpr int kTextIndent = 34;

  // The text is copied; a text that cannot be copied leaves the message without text (logged).
  CDynamicWndMsg(LPCWSTR text, int type, HICON icon);

  // Numbers the message (1-based among `count`) and measures its row from `top` across the
  // client's `left` .. `right`; answers the row's height.
  int Layout(HDC dc, int number, int count, int left, int top, int right);
  // Draws the icon and the text in the row; remembers where the text went.
  void Draw(HDC dc);

  bool IsLink() const { return m_type == 2 || m_type == 3; }
  int Number() const { return m_number; }
  int Type() const { return m_type; }
  bool Visited() const { return m_visited; }
  void MarkVisited() { m_visited = true; }
  const std::u16string& Text() const { return m_text; }
  const std::u16string& DisplayText() const { return m_displayText; }
  const RECT& RowRect() const { return m_row; }
  const RECT& TextRect() const { return m_textRect; }

 private:
  static bool CopyString(LPCWSTR source, std::u16string& destination);

  int m_number = 0;
  std::u16string m_text;
  std::u16string m_displayText;
  RECT m_row{};
  RECT m_textRect{};
  HICON m_icon;
  bool m_visited = false;
  int m_type;
};
