#include "uiplugin/pagelayout/CZoruBorderless.h"

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/pagelayout/LayoutFeatureIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

DWORD CZoruBorderless::FeatureEscape(DWORD, DWORD escapeId, void* in, void*) {
  if (escapeId != layout::EscapeSelectBorderlessOption && escapeId != layout::EscapeSetBorderlessControlState) {
    return ZORU_SUCCESS;
  }
  if (m_pConfigWorker == nullptr || in == nullptr) {
    Refuse(u"CZoruBorderless::FeatureEscape", __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is invalid");
    return ZORU_FAILURE;
  }
  const DWORD value = *static_cast<const DWORD*>(in);
  const DWORD feature = layout::FeatureBorderless;
  if (escapeId == layout::EscapeSelectBorderlessOption) {
    return m_pConfigWorker->SetCurrentSelectedOption(static_cast<DWORD>(m_nClassID), &feature, &value,
                                                     OptionState::Enabled, 0, 0, 0);
  }
  return m_pConfigWorker->SetAssociatedControlState(static_cast<DWORD>(m_nClassID), feature, value);
}
