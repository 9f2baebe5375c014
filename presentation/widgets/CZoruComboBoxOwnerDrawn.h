// An owner-drawn combo box (widget type 23): each entry shows the option's bitmap, the warning icon
// of an option marked by a constraint and the text in the colours of the option's state (grey for a
// disabled option). It has the companion label of the label field.
#pragma once

#include <deque>
#include <string>

#include "presentation/widgets/ComboBoxLabel.h"
#include "presentation/widgets/CZoruComboBox.h"

class CZoruComboBoxOwnerDrawn : public CZoruComboBox {
 public:
  struct ImageItem {
    int optionId;
    std::u16string text;
    int state;
    int bitmapId;
    int iconId;
  };

  explicit CZoruComboBoxOwnerDrawn(CZoruWidgetInfo& info);

  void SetValue(int value, DWORD flags, LONG_PTR extra) override;
  void SetState(int state) override;
  void SetLabelText(HWND dialog, LPCWSTR text) override;
  void UpdateValue() override;
  void UpdateState() override;
  void AttachWindow(HWND dialog) override;
  void DrawItem(const DRAWITEMSTRUCT* item) override;
  void SetNotifier(IZoruWidgetOwner* notifier) override;
  void ClearItems() override;
  // An option at the front of the image list (none for a null text or a hidden option); its bitmap
  // widens the image column. The string id is not used.
  virtual void AddItemEx(int optionId, LPCWSTR text, int bitmapId, int iconId, int optionState,
                         int stringId);  // 47

  const std::deque<ImageItem>& ImageItems() const { return m_items; }
  int ImageColumnWidth() const { return m_imageColumnWidth; }
  CZoruStaticControl& Label() { return m_label.Widget(); }

 private:
  // The item whose text is the control's selected text (either case), the first one listed.
  ImageItem* UIGetZoruOptionIDfromOptionIndex();
  // The item's stored state after a draw with these flags.
  static int StateWhenDrawn(ImageItem& item, UINT itemState);
  void DrawItemBackground(HDC dc, const RECT& area, int state, UINT itemState, bool* highlighted);
  int DrawItemText(HDC dc, const ImageItem& item, bool highlighted, bool disabled, const RECT& area);
  void DrawItemImage(HDC dc, const ImageItem& item, const RECT& area);
  void TakeSelection() override;
  void OnFocusGained(HWND) override {}
  void OnFocusLost(HWND control) override;
  // The dropped list as wide as the widest entry.
  void OnDropDown(HWND control) override;

  bool m_reload = true;
  std::deque<ImageItem> m_items;
  ComboBoxLabel m_label;
  int m_imageColumnWidth = 0;
  COLORREF m_savedText = 0;
  COLORREF m_savedBackground = 0;
};
