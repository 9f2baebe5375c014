/*
 * Drives the two alert triangles in both directions. An escape from the worker is mapped to one
 * triangle's feature id, and its payload is handed back to the worker as that control's new state.
 * A click on a triangle arrives in OnNotify, which shows the matching localized warning.
 */
#include "uiplugin/services/CAlertsTriangles.h"

#include <winuser.h>

#include <string>

#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/pagelayout/LocalizedText.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

DWORD CAlertsTriangles::FeatureEscape(DWORD, DWORD escapeId, void* in, void*) {
  DWORD featureId = 0;
  // 56 and 57 carry the same payload.
  if (escapeId == escape::ESCAPE_MEDIA_TYPE_ALERT) {
    featureId = FeatureMediaAlert;
  } else if (escapeId == escape::ESCAPE_PAPER_SOURCE_ALERT) {
    featureId = FeatureSourceAlert;
  } else {
    ZLogMessage(LogLevel::Warning, u"CAlertsTriangles::FeatureEscape", __LINE__,
                u"FeatureEscape called with unknown Escape mode: %d", escapeId);
    return ZORU_FAILURE;
  }
  // Tested after the escape id, so an unknown escape is logged even without a worker or payload.
  if (m_pConfigWorker == nullptr || in == nullptr) return ZORU_FAILURE;
  // A control's look only: the worker logs a refusal.
  static_cast<void>(m_pConfigWorker->SetAssociatedControlState(
      static_cast<DWORD>(m_nClassID), featureId,
      static_cast<DWORD>(*escape::InOf<escape::ESCAPE_MEDIA_TYPE_ALERT>(in))));
  return ZORU_SUCCESS;
}

DWORD CAlertsTriangles::OnNotify(DWORD featureId) {
  if (featureId != FeatureSourceAlert && featureId != FeatureMediaAlert) return ZORU_FAILURE;
  const bool source = featureId == FeatureSourceAlert;
  const std::u16string text = LocalizedText(*this, source ? SourceAlertText : MediaAlertText);
  const std::u16string title = LocalizedText(*this, source ? SourceAlertTitle : MediaAlertTitle);
  // Modal: the call returns once the user closes the box. Without a foreground window the handle
  // is null and the box has no owner.
  MessageBoxW(GetForegroundWindow(), text.c_str(), title.c_str(), MB_ICONWARNING);
  return ZORU_SUCCESS;
}
