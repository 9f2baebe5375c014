/*
 * Passes a page order change on to the collate feature and, if the print mode feature set off the
 * call, asks the preview to evaluate again. Neither method lets a failure through to its caller:
 * the answers to the escapes are not used, and without a worker OnNotify does nothing and still
 * reports success.
 */
#include "uiplugin/pagelayout/CZoruPageOrder.h"

#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kOrderPageOrder = kFeaturePageOrder;
constexpr DWORD kOrderCollate = kFeatureCollate;
constexpr DWORD kOrderPreview = kFeatureShowPreviewBeforePrinting;
constexpr DWORD kOrderPreviewTrigger = kFeaturePrintMode;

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

// Only the select escape reaches the base class. Any other id gets success with out untouched, so
// the status does not tell a caller whether its escape was acted on.
DWORD CZoruPageOrder::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) {
  // A refused selection is logged by the worker and leaves the one before.
  if (escapeId == escape::ESCAPE_SELECT_OPTION)
    static_cast<void>(CZoruFeature::FeatureEscape(requestingFeatureId, escapeId, in, out));
  return ZORU_SUCCESS;
}
