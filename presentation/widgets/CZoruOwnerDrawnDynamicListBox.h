// A read-only list of wrapped texts (widget type 38): each item is one to three lines, with an
// information icon when its option carries one; a click on the icon shows the option's message.
// The user cannot select a line: the list swallows the mouse presses.
#pragma once

#include <vector>

#include "presentation/widgets/CZoruListBox.h"
#include "presentation/widgets/OwnerDrawnListItems.h"

class CZoruOwnerDrawnDynamicListBox : public CZoruListBox {
 public:
  explicit CZoruOwnerDrawnDynamicListBox(CZoruWidgetInfo& info);

  void SetValue(int value, DWORD flags, LONG_PTR extra) override;
  void UpdateValue() override;
  void AttachWindow(HWND dialog) override;
  void DrawItem(const DRAWITEMSTRUCT* item) override;
  int OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) override;

  // An option at the end of the list; none for option id 0 or a hidden option (state 3). The
  // bitmap id is kept, not drawn.
  void AddItem(int optionId, LPCWSTR text, int bitmapId, int iconId, int displayState, int messageStringId);
  void ClearItems() { m_list.Clear(); }
  const OwnerDrawnListItems& List() const { return m_list; }
  // The tops of the items drawn, in drawing order.
  const std::vector<int>& ItemTops() const { return m_itemTops; }
  int LineHeight() const { return m_lineHeight; }

 private:
  static LRESULT CALLBACK SubclassProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
  // A press at a point of the list: the message of the item whose icon it hit.
  void OnPress(HWND control, int x, int y);

  OwnerDrawnListItems m_list;
  std::vector<int> m_itemTops;
  int m_lineHeight = 0;
  int m_lastLineY = 0;
};
