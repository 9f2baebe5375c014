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
  if (m_pConfigWorker->IsFeaturePresent(FeatureEpsPreview) && PrinterService()->IdentifyPort() == port_eps) {
    m_pConfigWorker->SetAssociatedControlState(static_cast<DWORD>(m_nClassID), FeatureEpsPreview,
                                               ControlState::ShownEnabled);
  }
}
