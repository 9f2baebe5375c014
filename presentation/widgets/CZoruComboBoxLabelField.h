// A combo box with a companion label (widget type 20): the label shows the localized text of the
// row's string id and is shown, hidden, enabled and disabled with the combo box.
#pragma once

#include "presentation/widgets/ComboBoxLabel.h"
#include "presentation/widgets/CZoruComboBox.h"

class CZoruComboBoxLabelField : public CZoruComboBox {
 public:
  explicit CZoruComboBoxLabelField(CZoruWidgetInfo& info);

  void SetState(int state) override;
  void SetLabelText(HWND dialog, LPCWSTR text) override;
  void UpdateState() override;
  void AttachWindow(HWND dialog) override;
  void SetNotifier(IZoruWidgetOwner* notifier) override;
  bool UsesControl(int controlId) override;

  CZoruStaticControl& Label() { return m_label.Widget(); }

 private:
  ComboBoxLabel m_label;
};
