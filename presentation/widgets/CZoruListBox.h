// A list box showing a feature's options as lines of text (widget type 13): the line the user
// selects is the chosen option. The owner-drawn list boxes build on it.
#pragma once

#include <deque>
#include <string>

#include "presentation/widgets/CZoruWidget.h"

class CZoruListBox : public CZoruWidget {
 public:
  struct Item {
    int optionId;
    std::u16string text;
  };

  explicit CZoruListBox(CZoruWidgetInfo& info);

  void UpdateValue() override;
  void AttachWindow(HWND dialog) override;
  int OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) override;

  // An option at the end of the list; none for an empty text.
  void AddItem(int optionId, LPCWSTR text);
  void ClearItems() { m_items.clear(); }
  const std::deque<Item>& Items() const { return m_items; }

 protected:
  // The setter of the owner-drawn lists: an unchanged value still refreshes the control.
  void SetValueRefreshing(int value, DWORD flags, LONG_PTR extra);
  // The answer of the owner-drawn lists to their control's notifications: 1 for their own control,
  // and no value changes.
  int AcceptNotification(int controlId) const;

 private:
  std::deque<Item> m_items;
};
