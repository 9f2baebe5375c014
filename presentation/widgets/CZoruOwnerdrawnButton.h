// A button the widget draws (widget type 4): the drawing surface of the previews the UI plug-in
// draws, or a picture button showing a bitmap or an icon of the resource library. Its mouse moves
// and presses go to the owning feature.
#pragma once

#include <string>
#include <vector>

#include "presentation/widgets/CZoruButton.h"

class CZoruOwnerdrawnButton : public CZoruButton {
 public:
  struct Item {
    int optionId;
    std::u16string text;
    int displayState;
    int bitmapId;
    int iconId;
  };

  explicit CZoruOwnerdrawnButton(CZoruWidgetInfo& info);

  void AttachWindow(HWND dialog) override;
  void DrawItem(const DRAWITEMSTRUCT* item) override;
  void SetBitmapID(int id) override;
  virtual void ClearItems();  // 43

  // An option of the feature; one hidden (display state 3) is left out.
  void AddItem(int optionId, LPCWSTR text, int bitmapId, int iconId, int displayState);
  const std::vector<Item>& Items() const { return m_items; }
  int BitmapID() const { return m_bitmapId; }
  int IconID() const { return m_iconId; }

 private:
  static LRESULT CALLBACK SubclassProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
  void DrawImage(const DRAWITEMSTRUCT& item);
  void DrawValueText(const DRAWITEMSTRUCT& item);
  void DrawPreview(HWND button);

  std::vector<Item> m_items;
  bool m_hasItems = false;
  int m_bitmapId;
  int m_iconId;
  UINT m_lastItemState = 0;
};
