#include "uiplugin/pagelayout/CZoruCurrLoadedRollInfo.h"

#include <algorithm>
#include <string>

#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/pagelayout/LayoutFeatureIds.h"
#include "uiplugin/pagelayout/LocalizedText.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

DWORD CZoruCurrLoadedRollInfo::OnUserOpen(DEVMODEW*) {
  // A printer that does not answer shows no loaded roll; the page opens the same.
  static_cast<void>(DisplayCurrLoadedRollInfoFromPrinter());
  return ZORU_SUCCESS;
}

DWORD CZoruCurrLoadedRollInfo::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void*, void*) {
  if (escapeId != escape::ESCAPE_REFRESH_LOADED_ROLL_INFO) {
    return RefuseEscape(u"CZoruCurrLoadedRollInfo::FeatureEscape", requestingFeatureId, escapeId);
  }
  return DisplayCurrLoadedRollInfoFromPrinter();
}

DWORD CZoruCurrLoadedRollInfo::AddLine(DWORD optionId, const std::u16string& text, DWORD stringId, DWORD iconId) {
  LocalRecord<_ZORU_OPTION> record =
      AllocateLocalRecord<_ZORU_OPTION>(u"CZoruCurrLoadedRollInfo::DisplayCurrLoadedRollInfoFromPrinter", __LINE__);
  record->dwFeatureID = ListFeature;
  record->dwStringID = stringId;
  record->dwIconID = iconId;
  record->dwOptionState = record->dwBaseState = OptionState::Enabled;
  const size_t count = std::min<size_t>(text.size(), ZORU_TEXT_CHARS - 1);
  text.copy(record->wchDisplayName, count);
  text.copy(record->wchOptionName, count);
  return m_pConfigWorker->AddOption(static_cast<DWORD>(m_nClassID), ListFeature, optionId, record.release(), 0);
}

void CZoruCurrLoadedRollInfo::ShowList(DWORD state) {
  // A control's look only: the worker logs a refusal.
  static_cast<void>(m_pConfigWorker->SetAssociatedControlState(static_cast<DWORD>(m_nClassID), ListFeature, state));
  static_cast<void>(m_pConfigWorker->SetAssociatedControlState(static_cast<DWORD>(m_nClassID), LabelControl, state));
}

DWORD CZoruCurrLoadedRollInfo::DisplayCurrLoadedRollInfoFromPrinter() {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  DWORD unit = 0;
  DWORD status = m_pConfigWorker->GetCurrentSelectedOption(layout::FeaturePaperDimensions, &unit, nullptr);
  const DWORD featureId = ListFeature;
  _FEATURE_INFO* info = nullptr;
  if (m_pConfigWorker->GetFeatureInfo(&featureId, &info) != ZORU_SUCCESS || info == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruCurrLoadedRollInfo::DisplayCurrLoadedRollInfoFromPrinter", __LINE__,
                u"Unable to Get the Feature Info for FeatureID =%d", ListFeature);
    return ZORU_FAILURE;
  }
  const DWORD stringId = info->pUIInfo != nullptr ? info->pUIInfo->dwStringID : 0;
  const DWORD protectedIcon = info->pUIInfo != nullptr ? info->pUIInfo->dwIconID : 0;
  // The worker logs a refusal (and frees a refused record).
  static_cast<void>(m_pConfigWorker->RemoveOptions(ListFeature));
  ShowList(ControlState::Invisible);
  CHstIOWrapper& hostIO = m_pConfigWorker->HostIOWrapper();
  hostIO.InitBidi();
  std::u16string message;
  DWORD added = 0;
  if (hostIO.IsBidiEnabled()) {
    const bool fromPrinter = hostIO.IsUpdated() != FALSE;
    DWORD rotation = 0;
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureRotation, &rotation, nullptr));
    DWORD rollWidthOwner = 0;
    if (m_pConfigWorker->GetClassIDForFeature(layout::FeatureRollWidthForAutoRotate, &rollWidthOwner) == ZORU_SUCCESS) {
      // A control's look only: the worker logs a refusal.
      static_cast<void>(m_pConfigWorker->SetAssociatedControlState(
          rollWidthOwner, layout::FeatureRollWidthForAutoRotate,
          rotation == layout::RotationAutomatic && !fromPrinter ? ControlState::ShownEnabled
                                                                : ControlState::ShownDisabled));
    }
    if (fromPrinter) {
      for (DWORD index = 0; index < hostIO.MediaCount(); ++index) {
        std::u16string text;
        DWORD isProtected = 0;
        status = hostIO.DWGetMedia(index, unit == 2 ? 2 : CHstIOWrapper::UnitInches, text, &isProtected);
        if (status != ZORU_SUCCESS) continue;
        // A line the list refuses is logged by the worker; the other rolls are still listed.
        static_cast<void>(AddLine(++added, text, stringId, isProtected != 0 ? protectedIcon : 0));
        if (added == 1) ShowList(ControlState::ShownEnabled);
      }
    } else {
      message = LocalizedText(*this, MessageNotFromPrinter);
    }
  } else {
    message = LocalizedText(*this, MessageBidiOff);
  }
  if (added == 0) {
    // A refused message is logged by the worker; the list is shown as it is.
    static_cast<void>(AddLine(1, message, stringId, 0));
    ShowList(ControlState::ShownEnabled);
  }
  return status;
}
