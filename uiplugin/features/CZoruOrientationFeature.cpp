/*
 * Selects options on request of other features and passes orientation changes on to the stamp
 * preview. Both paths go through the worker: a select escape ends in a selection that runs no
 * constraints, and a change notice becomes an escape to the stamp preview feature.
 */
#include "uiplugin/features/CZoruOrientationFeature.h"

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/ExtraFeatureIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

DWORD CZoruOrientationFeature::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) {
  constexpr WCHAR kMethod[] = u"CZoruOrientationFeature::FeatureEscape";
  if (escapeId != escape::ESCAPE_SELECT_OPTION) return RefuseEscape(kMethod, requestingFeatureId, escapeId);
  if (m_pConfigWorker == nullptr || in == nullptr || out == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is invalid");
    return ZORU_FAILURE;
  }
  // The output pointer is read as well: it carries the target feature id, so it must be filled
  // before the call.
  const DWORD optionId = *escape::InOf<escape::ESCAPE_SELECT_OPTION>(in);
  const DWORD featureId = *escape::OutOf<escape::ESCAPE_SELECT_OPTION>(out);
  return m_pConfigWorker->SetCurrentSelectedOptionWithoutConstraints(static_cast<DWORD>(m_nClassID), &featureId,
                                                                     &optionId);
}

DWORD CZoruOrientationFeature::OnNotifyFeatureChanged(DWORD featureId, DWORD changeBits) {
  // The bits must equal 7 exactly. A partial change such as 3 or 4 answers ZORU_FAILURE and sends
  // nothing.
  if (m_pConfigWorker == nullptr || featureId != kFeatureOrientation || changeBits != ChangedByUser) {
    return ZORU_FAILURE;
  }
  return escape::Send<escape::ESCAPE_UPDATE_STAMP_PICTURE>(m_pConfigWorker, kFeatureOrientation, kFeatureStampPreview,
                                                           nullptr, nullptr);
}
