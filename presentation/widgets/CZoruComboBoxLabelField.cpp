/*
 * Runs a combo box and its label as one unit: state, window and owner changes go to the combo box
 * first and then to the label, and a control id counts as this widget's when either of the two
 * uses it.
 */
#include "presentation/widgets/CZoruComboBoxLabelField.h"

CZoruComboBoxLabelField::CZoruComboBoxLabelField(CZoruWidgetInfo& info) : CZoruComboBox(info), m_label(info) {}

void CZoruComboBoxLabelField::SetState(int state) {
  CZoruWidget::SetState(state);
  m_label.SetState(state);
}

void CZoruComboBoxLabelField::UpdateState() {
  CZoruComboBox::UpdateState();
  m_label.UpdateState();
}

void CZoruComboBoxLabelField::AttachWindow(HWND dialog) {
  CZoruComboBox::AttachWindow(dialog);
  m_label.AttachWindow(dialog);
}

void CZoruComboBoxLabelField::SetNotifier(IZoruWidgetOwner* notifier) {
  CZoruComboBox::SetNotifier(notifier);
  m_label.SetNotifier(notifier);
}

// The label always shows its own localized text; the given text is not used.
void CZoruComboBoxLabelField::SetLabelText(HWND dialog, LPCWSTR) { m_label.ShowText(dialog); }

bool CZoruComboBoxLabelField::UsesControl(int controlId) {
  return CZoruComboBox::UsesControl(controlId) || m_label.Widget().UsesControl(controlId);
}
