/*
 * Enables the preview choice when its feature is present and the printer's port is identified as
 * port_eps.
 */
#include "uiplugin/preview/CZoruEPSPrintPreview.h"

#include "common/diagnostics/ZoruStatus.h"
#include "common/ports/PortType.h"
#include "common/printer/CPrinterService.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

DWORD CZoruEPSPrintPreview::OnApplySettings() {
  SetPreviewControlStates();
  return ZORU_SUCCESS;
}

void CZoruEPSPrintPreview::SetPreviewControlStates() {
  if (m_pConfigWorker == nullptr || PrinterService() == nullptr) {
    SetLastError(ERROR_INVALID_DATA);
    return;
  }
  // No branch handles the other ports: there the control keeps the state it had, so a 1 set
  // beforehand still reads 1.
  if (m_pConfigWorker->IsFeaturePresent(FeatureEpsPreview) && PrinterService()->IdentifyPort() == port_eps) {
    // A control's look only: the worker logs a refusal.
    static_cast<void>(m_pConfigWorker->SetAssociatedControlState(static_cast<DWORD>(m_nClassID), FeatureEpsPreview,
                                                                 ControlState::ShownEnabled));
  }
}
