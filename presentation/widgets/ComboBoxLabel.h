// The companion label of a combo box: a static-control widget on the dialog item the widget row
// names as its label, showing the localized text of the row's string id and following the combo
// box's state.
#pragma once

#include <memory>

#include "presentation/widgets/CZoruStaticControl.h"

class ComboBoxLabel {
 public:
  // Made from the combo box's record: the label's control id, no companion, the record's string,
  // feature and help ids and initial state.
  explicit ComboBoxLabel(CZoruWidgetInfo& info);

  void SetState(int state) { m_label->SetState(state); }
  void UpdateState() { m_label->UpdateState(); }
  void AttachWindow(HWND dialog) { m_label->AttachWindow(dialog); }
  void SetNotifier(IZoruWidgetOwner* notifier) { m_label->SetNotifier(notifier); }
  // The localized text of the string id into the label.
  void ShowText(HWND dialog) { m_label->SetLabelText(dialog, nullptr); }
  CZoruStaticControl& Widget() { return *m_label; }

 private:
  std::unique_ptr<CZoruStaticControl> m_label;
};
