#include "uiplugin/preview/CZoruPrintPreview.h"

#include <winuser.h>

#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ports/PortType.h"
#include "common/printer/CPrinterService.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kSelectionKind = 2;

}  // namespace

DWORD CZoruPrintPreview::FeatureInit(CZoruConfigWorker* worker, int classId, IZoruConfigFeatureDataReader*) {
  m_nClassID = classId;
  if (worker != nullptr) {
    m_pConfigWorker = worker;
  }
  return ZORU_SUCCESS;
}

DWORD CZoruPrintPreview::OnUserOpen(DEVMODEW*) {
  SetPreviewControlStates();
  return ZORU_SUCCESS;
}

bool CZoruPrintPreview::PreviewRefused() {
  if (PrinterService() == nullptr) return false;
  if (!PrinterService()->isPrinterLocal()) return true;
  DWORD stored = 0;
  PrinterService()->GetStoredFeatureOption(FeatureStoredPreview, &stored);
  return stored == StoredPreviewRefused;
}

DWORD CZoruPrintPreview::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) {
  if (escapeId == escape::ESCAPE_PREVIEW_REEVALUATE) {
    SetPreviewControlStates();
    return ZORU_FAILURE;
  }
  if (escapeId != escape::ESCAPE_SELECT_OPTION) {
    return RefuseEscape(u"CZoruPrintPreview::FeatureEscape", requestingFeatureId, escapeId);
  }
  if (m_pConfigWorker == nullptr || in == nullptr || out == nullptr) return ZORU_FAILURE;
  const DWORD target = *escape::OutOf<escape::ESCAPE_SELECT_OPTION>(out);
  const DWORD option = PreviewRefused() ? 1 : *escape::InOf<escape::ESCAPE_SELECT_OPTION>(in);
  DWORD owner = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  if (m_pConfigWorker->GetSnapShot() != nullptr)
    static_cast<void>(m_pConfigWorker->GetClassIDForFeature(target, &owner));
  return m_pConfigWorker->SetCurrentSelectedOptionWithoutConstraints(owner, &target, &option);
}

DWORD CZoruPrintPreview::OnNotify(DWORD) {
  if (PrinterService() == nullptr) return ZORU_SUCCESS;
  DWORD textId = 0;
  if (!PrinterService()->isPrinterLocal()) {
    textId = SharedPrinterString;
  } else {
    DWORD stored = 0;
    PrinterService()->GetStoredFeatureOption(FeatureStoredPreview, &stored);
    if (stored == StoredPreviewRefused) textId = RefusedString;
  }
  if (textId == 0) return ZORU_SUCCESS;
  ShowNotice(TitleString, textId);
  return ZORU_SUCCESS;
}

void CZoruPrintPreview::SetPreviewControlStates() {
  if (m_pConfigWorker == nullptr) {
    SetLastError(ERROR_INVALID_DATA);
    return;
  }
  const DWORD self = static_cast<DWORD>(m_nClassID);
  if (m_pConfigWorker->IsFeaturePresent(FeaturePreviewOff) && PreviewRefused()) {
    const DWORD feature = FeaturePreviewOff;
    const DWORD off = 1;
    // A refused selection is logged by the worker and leaves the one before.
    static_cast<void>(m_pConfigWorker->SetCurrentSelectedOption(self, &feature, &off, kSelectionKind, 0, 0, 0));
    // A control's look only: the worker logs a refusal.
    static_cast<void>(m_pConfigWorker->SetAssociatedControlState(self, FeaturePreviewOff, ControlState::ShownDisabled));
    if (m_pConfigWorker->IsFeaturePresent(FeaturePreviewBubble)) {
      _ZORU_OPTION bubble;
      _ZORU_OPTION::Init(&bubble);
      bubble.dwIconID = BubbleIconID;
      // The worker logs a refusal (and frees a refused record).
      static_cast<void>(m_pConfigWorker->SetOptionInfo(self, FeaturePreviewBubble, 1, &bubble));
      // A control's look only: the worker logs a refusal.
      static_cast<void>(
          m_pConfigWorker->SetAssociatedControlState(self, FeaturePreviewBubble, ControlState::ShownEnabled));
    }
  }
  if (!m_pConfigWorker->IsFeaturePresent(FeatureShowPreview)) return;
  if (PrinterService() == nullptr) {
    SetLastError(ERROR_INVALID_DATA);
    return;
  }
  const PortType port = PrinterService()->IdentifyPort();
  // The printer's web address is written where the sheets find it; one not found leaves the one before.
  static_cast<void>(PrinterService()->BSetPrinterIPForEWS());
  const bool local = PrinterService()->isPrinterLocal() != FALSE;
  const bool network = PrinterService()->bIsNetworkPort() != FALSE;
  int productType = 0;
  CZoruProductDataTicketMgr* productData = m_pConfigWorker->ProductDataManager();
  if (productData == nullptr || productData->GetProductType(&productType) != ZORU_SUCCESS) productType = 0;
  if (network || port == port_usbprint) {
    // A shared printer previews only when the selections meet the application conditions.
    if (local || m_pConfigWorker->GetRawModeSettings(static_cast<DWORD>(productType)) != 0) {
      // A control's look only: the worker logs a refusal.
      static_cast<void>(
          m_pConfigWorker->SetAssociatedControlState(self, FeatureShowPreview, ControlState::ShownEnabled));
      return;
    }
  }
  DWORD defaultOption = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetDefaultOption(FeatureShowPreview, &defaultOption));
  const DWORD feature = FeatureShowPreview;
  // A refused selection is logged by the worker and leaves the one before.
  static_cast<void>(
      m_pConfigWorker->SetCurrentSelectedOption(PreviewClass, &feature, &defaultOption, kSelectionKind, 0, 0, 0));
  // A control's look only: the worker logs a refusal.
  static_cast<void>(m_pConfigWorker->SetAssociatedControlState(self, FeatureShowPreview, ControlState::Invisible));
}

CPrinterService* CZoruPrintPreview::PrinterService() const {
  return m_pConfigWorker != nullptr ? m_pConfigWorker->GetPrinterService() : nullptr;
}
