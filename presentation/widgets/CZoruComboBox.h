// A combo box showing a feature's options (widget type 7): its entries are the option texts, its
// value the chosen option id. A combo box the user may type in reports -1 while text is typed and
// -2 when the focus leaves it.
#pragma once

#include <deque>
#include <string>

#include "presentation/widgets/CZoruWidget.h"

class CZoruComboBox : public CZoruWidget {
 public:
  struct Entry {
    int optionId;
    std::u16string text;
  };

  explicit CZoruComboBox(CZoruWidgetInfo& info);

  void SetLabelText(HWND dialog, LPCWSTR text) override;
  void UpdateValue() override;
  void AttachWindow(HWND dialog) override;
  int OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) override;
  // The typed text while the current index is -1, else the selected entry's text; empty without
  // a dialog or a selection.
  virtual std::u16string GetSelectedText();  // 43
  // An option at the front of the list; none for an empty text or a hidden option (state 3).
  virtual void AddItem(int optionId, LPCWSTR text, int optionState);  // 44
  // The control refilled from the list.
  virtual void RefreshList();  // 45
  virtual void ClearItems();   // 46

  const std::deque<Entry>& Entries() const { return m_entries; }
  int CurrentIndex() const { return m_currentIndex; }

 protected:
  // The control of a notification for this widget; null when it is another's or there is none.
  HWND NotifiedControl(int controlId) const;
  // The upper-cased text; *processed the characters the platform mapped.
  static std::u16string UpperCase(std::u16string text, DWORD* processed = nullptr);
  // Whether a person can type into the combo box (a drop-down with a field, not a drop-down list).
  static bool Typeable(HWND control);
  // What the notifications do: the value of the entry picked (the drop-down closed, the current
  // index read), the focus coming and going, the list dropping down.
  virtual void TakeSelection();
  virtual void OnFocusGained(HWND control);
  virtual void OnFocusLost(HWND control);
  virtual void OnDropDown(HWND) {}

  bool m_controlFilled = false;
  // The control's selected index; -1 while the text was typed.
  int m_currentIndex = -1;
  // Set while a selection change is handled.
  bool m_inSelectionChange = false;

 private:
  std::deque<Entry> m_entries;
  // Set while a disabled combo box passes the focus to its dialog.
  bool m_handingFocusOn = false;
};
