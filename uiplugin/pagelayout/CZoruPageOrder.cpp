#include "uiplugin/pagelayout/CZoruPageOrder.h"

#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kOrderPageOrder = 4226;
constexpr DWORD kOrderCollate = 4236;
constexpr DWORD kOrderPreview = 4162;
constexpr DWORD kOrderPreviewTrigger = 4223;

}  // namespace

DWORD CZoruPageOrder::OnNotify(DWORD featureId) {
  if (m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  escape::Notify<escape::ESCAPE_COLLATE_PAGE_ORDER_CHANGED>(m_pConfigWorker, kOrderPageOrder, kOrderCollate, nullptr,
                                                            nullptr);
  if (featureId == kOrderPreviewTrigger) {
    escape::Notify<escape::ESCAPE_PREVIEW_REEVALUATE>(m_pConfigWorker, kOrderPageOrder, kOrderPreview, nullptr,
                                                      nullptr);
  }
  return ZORU_SUCCESS;
}

DWORD CZoruPageOrder::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) {
  if (escapeId == escape::ESCAPE_SELECT_OPTION) CZoruFeature::FeatureEscape(requestingFeatureId, escapeId, in, out);
  return ZORU_SUCCESS;
}
