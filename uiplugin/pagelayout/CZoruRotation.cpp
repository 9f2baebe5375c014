#include "uiplugin/pagelayout/CZoruRotation.h"

#include <winuser.h>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/pagelayout/LayoutFeatureIds.h"
#include "uiplugin/pagelayout/LocalizedText.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr WCHAR kRotationNoWorker[] = u"m_pConfigWorker is NULL";
constexpr DWORD kRotationTurningOptions[] = {layout::Rotation90, layout::Rotation180, layout::Rotation270};

// The warning's text of a turning option; 0 for any other option.
DWORD RotationWarningString(DWORD rotation) {
  switch (rotation) {
    case layout::Rotation90:
      return 8481;
    case layout::Rotation180:
      return 8638;
    case layout::Rotation270:
      return 8639;
    default:
      return 0;
  }
}

}  // namespace

bool CZoruRotation::IsRotationRestrictedByApplication() {
  if (m_pConfigWorker == nullptr) return false;
  _ZORU_OPTION flags{};
  return m_pConfigWorker->GetOptionInfo(layout::FeatureApplicationFlags, 1, &flags) == ZORU_SUCCESS &&
         (flags.dwCategory & RotationRestrictedBit) != 0;
}

DWORD CZoruRotation::OnUserOpen(DEVMODEW*) {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CZoruRotation::OnUserOpen", __LINE__, ERROR_INVALID_DATA, kRotationNoWorker);
    return ZORU_FAILURE;
  }
  if (!IsRotationRestrictedByApplication()) return ZORU_SUCCESS;
  for (const DWORD option : kRotationTurningOptions) {
    _ZORU_OPTION record{};
    if (m_pConfigWorker->GetOptionInfo(layout::FeatureRotation, option, &record) != ZORU_SUCCESS) continue;
    record.dwIconID = WarningIcon;
    record.dwOptionState = OptionState::Yellow;
    // The worker logs a refusal (and frees a refused record).
    static_cast<void>(
        m_pConfigWorker->SetOptionInfo(static_cast<DWORD>(m_nClassID), layout::FeatureRotation, option, &record));
  }
  return ZORU_SUCCESS;
}

DWORD CZoruRotation::RestorePreviousRotation() {
  DWORD previous = 0;
  if (m_pConfigWorker->GetPreviousSelectedOption(layout::FeatureRotation, &previous, nullptr) == ZORU_FAILURE) {
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->GetDefaultOption(layout::FeatureRotation, &previous));
  }
  const DWORD feature = layout::FeatureRotation;
  // Re-entering: this runs inside the rotation's own notification, where a selection without the
  // flag is dropped and the refused turn would stay.
  // A refused selection is logged by the worker and leaves the one before.
  static_cast<void>(m_pConfigWorker->SetCurrentSelectedOption(static_cast<DWORD>(m_nClassID), &feature, &previous,
                                                              OptionState::Enabled, 0, 0, 1));
  return previous;
}

void CZoruRotation::UpdateRollWidthControl(DWORD rotation) {
  CHstIOWrapper& hostIO = m_pConfigWorker->HostIOWrapper();
  if (rotation == layout::RotationAutomatic) hostIO.InitBidi();
  const DWORD state = rotation == layout::RotationAutomatic && !hostIO.IsUpdated() ? ControlState::ShownEnabled
                                                                                   : ControlState::ShownDisabled;
  // The roll width is another class's feature: its state is set on behalf of its owner.
  DWORD owner = 0;
  if (m_pConfigWorker->GetClassIDForFeature(layout::FeatureRollWidthForAutoRotate, &owner) != ZORU_SUCCESS) return;
  // A control's look only: the worker logs a refusal.
  static_cast<void>(m_pConfigWorker->SetAssociatedControlState(owner, layout::FeatureRollWidthForAutoRotate, state));
}

DWORD CZoruRotation::OnNotify(DWORD featureId) {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CZoruRotation::OnNotify", __LINE__, ERROR_INVALID_DATA, kRotationNoWorker);
    return ZORU_FAILURE;
  }
  if (featureId != layout::FeatureRotation) return ZORU_SUCCESS;
  DWORD rotation = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureRotation, &rotation, nullptr));
  const DWORD warning = RotationWarningString(rotation);
  if (warning != 0 && IsRotationRestrictedByApplication()) {
    const std::u16string text = LocalizedText(*this, warning);
    const std::u16string caption = LocalizedText(*this, RotationCaptionString);
    MessageBoxW(GetForegroundWindow(), text.c_str(), caption.c_str(), MB_ICONWARNING);
    rotation = RestorePreviousRotation();
  }
  UpdateRollWidthControl(rotation);
  return ZORU_SUCCESS;
}
