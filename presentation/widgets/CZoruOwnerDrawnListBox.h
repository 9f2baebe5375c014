// An owner-drawn list box (widget type 22): each item shows the option's bitmap, with its colour of
// the top-left pixel left transparent, and its text on up to three lines; the selected item is
// highlighted while the list has the focus and greyed otherwise.
#pragma once

#include "presentation/widgets/CZoruListBox.h"
#include "presentation/widgets/OwnerDrawnListItems.h"

class CZoruOwnerDrawnListBox : public CZoruListBox {
 public:
  explicit CZoruOwnerDrawnListBox(CZoruWidgetInfo& info);

  void SetValue(int value, DWORD flags, LONG_PTR extra) override;
  void UpdateValue() override;
  void DrawItem(const DRAWITEMSTRUCT* item) override;
  void SetBitmapID(int id) override { m_listBitmapId = id; }
  int OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) override;

  // An option at the front of the list (state 2); none for option id 0.
  void AddItem(int optionId, LPCWSTR text, int bitmapId);
  void ClearItems() { m_list.Clear(); }
  const OwnerDrawnListItems& List() const { return m_list; }
  int ListBitmapID() const { return m_listBitmapId; }

 private:
  void DrawLines(HDC dc, const std::u16string& text, const RECT& area);
  void DrawBitmap(HDC dc, int bitmapId, const RECT& area);

  OwnerDrawnListItems m_list;
  COLORREF m_previousText = 0;
  COLORREF m_previousBackground = 0;
  int m_listBitmapId;
};
