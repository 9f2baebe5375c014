/*
 * Passes one DWORD from the caller to the worker, either as the borderless option to select or as
 * the state of its control. The escape id is checked before the pointers, so an unrelated escape
 * succeeds even with a null payload. A selection first looks up the option's state and is dropped,
 * still with success, if the option is unavailable; a control state goes through without that
 * look.
 */
#include "uiplugin/pagelayout/CZoruBorderless.h"

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/pagelayout/LayoutFeatureIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

DWORD CZoruBorderless::FeatureEscape(DWORD, DWORD escapeId, void* in, void*) {
  if (escapeId != escape::ESCAPE_SELECT_BORDERLESS_OPTION && escapeId != escape::ESCAPE_SET_BORDERLESS_CONTROL_STATE) {
    return ZORU_SUCCESS;
  }
  if (m_pConfigWorker == nullptr || in == nullptr) {
    Refuse(u"CZoruBorderless::FeatureEscape", __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is invalid");
    return ZORU_FAILURE;
  }
  // 17 and 18 carry the same payload.
  const DWORD value = *escape::InOf<escape::ESCAPE_SELECT_BORDERLESS_OPTION>(in);
  const DWORD feature = layout::FeatureBorderless;
  if (escapeId == escape::ESCAPE_SELECT_BORDERLESS_OPTION) {
    // A form's setting, or the person's given back, gives way to a medium that does not allow it:
    // the constraints that took the option away stand.
    DWORD state = OptionState::Enabled;
    IZoruSnapShot* snapshot = m_pConfigWorker->GetSnapShot();
    // Only a state that was read and is unavailable stops the selection. Without a snapshot, or
    // when the state cannot be read, the value still goes to the worker, whose status is returned.
    if (snapshot != nullptr && snapshot->GetOptionStateFromOptionID(feature, value, &state) == ZORU_SUCCESS &&
        OptionState::IsUnavailable(state)) {
      ZLogMessage(LogLevel::Warning, u"CZoruBorderless::FeatureEscape", __LINE__,
                  u"Borderless option %u is not allowed with the other settings: it is not selected", value);
      return ZORU_SUCCESS;
    }
    return m_pConfigWorker->SetCurrentSelectedOption(static_cast<DWORD>(m_nClassID), &feature, &value,
                                                     OptionState::Enabled, 0, 0, 0);
  }
  return m_pConfigWorker->SetAssociatedControlState(static_cast<DWORD>(m_nClassID), feature, value);
}
