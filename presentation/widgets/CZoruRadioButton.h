// One widget for all radio buttons of a feature (widget type 6): its control and group ids are the
// record's GroupID (the group box or caption), each radio of the template is an owned option
// button, and its value is the 0-based index of the checked one in the order their records came.
#pragma once

#include <list>
#include <memory>

#include "presentation/widgets/CZoruButton.h"

class CZoruRadioButton : public CZoruWidget {
 public:
  explicit CZoruRadioButton(CZoruWidgetInfo& info);
  ~CZoruRadioButton() override;

  void SetValue(int value, DWORD flags, LONG_PTR extra) override;
  CZoruWidgetGroup* GetPageInfo() override { return m_radioPage; }
  void SetLabelText(HWND dialog, LPCWSTR text) override;
  void UpdateValue() override;
  void UpdateState() override;
  int GetHelpID(int controlId) override;
  int OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) override;
  void SetPageInfo(CZoruWidgetGroup* page) override;
  bool UsesControl(int controlId) override;

  // The next option button (the radio of the next record): put first, given this widget's owner
  // and page.
  void AddButton(std::unique_ptr<CZoruButton> button);
  // The option button of a control id and its creation index; null and -1 when none.
  CZoruButton* FindButton(int controlId, int* index) const;
  int ButtonCount() const { return m_count; }

 private:
  // The string of the group's caption control: the row's LabelID, 0 for none.
  int m_captionStringId;
  CZoruWidgetGroup* m_radioPage = nullptr;
  std::list<std::unique_ptr<CZoruButton>> m_children;  // newest first
  int m_count = 0;
};
