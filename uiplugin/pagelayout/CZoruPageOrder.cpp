#include "uiplugin/pagelayout/CZoruPageOrder.h"

#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kPageOrder = 4226;
constexpr DWORD kCollate = 4236;
constexpr DWORD kPreview = 4162;
constexpr DWORD kPreviewTrigger = 4223;

}  // namespace

DWORD CZoruPageOrder::OnNotify(DWORD featureId) {
  if (m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  m_pConfigWorker->FeatureEscape(kPageOrder, kCollate, EscapeCollatePageOrderChanged, nullptr, nullptr);
  if (featureId == kPreviewTrigger) {
    m_pConfigWorker->FeatureEscape(kPageOrder, kPreview, EscapePreviewReevaluate, nullptr, nullptr);
  }
  return ZORU_SUCCESS;
}

DWORD CZoruPageOrder::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) {
  if (escapeId == ESCAPE_SELECT_OPTION) CZoruFeature::FeatureEscape(requestingFeatureId, escapeId, in, out);
  return ZORU_SUCCESS;
}
