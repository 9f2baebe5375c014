/*
 * Fills the two message features of a pop-up with localized texts and hands the caller the dialog
 * and container to show. The exported function checks the worker and the product-data flag,
 * composes both texts, and passes each to a helper that stores it as an option under the class
 * owning that message feature.
 */
#include "uiplugin/pagelayout/FeatureUnavailableTexts.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/features/CZoruFeature.h"
#include "uiplugin/features/SubstitutedText.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/pagelayout/LocalizedText.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kUnavailableDescriptionFeature = 6557;
constexpr DWORD kUnavailableExplanationFeature = 6561;
constexpr DWORD kUnavailableDescriptionFormat = 8637;
constexpr DWORD kUnavailableExplanation = 8636;
constexpr DWORD kUnavailableFeatureWord = 3154;
constexpr DWORD kUnavailablePopupDialog = 930;
constexpr char16_t kUnavailablePopupContainer[] = u"FeatureUnavailableWithDescription";

void UnavailablePutMessage(CZoruConfigWorker& worker, DWORD featureId, const std::u16string& text) {
  LocalRecord<_ZORU_OPTION> record = AllocateLocalRecord<_ZORU_OPTION>(u"FillFeatureUnavailableTexts", __LINE__);
  record->dwFeatureID = featureId;
  // The copy adds no terminator; a longer text is cut so that the record's last unit is never
  // written.
  text.copy(record->wchDisplayName, std::min<size_t>(text.size(), ZORU_TEXT_CHARS - 1));
  // The message features belong to the pop-up's class: the text is added on its behalf.
  DWORD owner = 0;
  // Returning before release() leaves the record with its local owner; from AddOption on it is the
  // worker's.
  if (worker.GetClassIDForFeature(featureId, &owner) != ZORU_SUCCESS) return;
  // The worker logs a refusal (and frees a refused record).
  static_cast<void>(worker.AddOption(owner, featureId, 1, record.release(), 0));
}

}  // namespace

DWORD FillFeatureUnavailableTexts(CZoruFeature& feature, int flagValue, DWORD nameString, DWORD* dialogId,
                                  LPWSTR containerName) {
  CZoruConfigWorker* worker = feature.Worker();
  if (worker == nullptr || feature.GetProductDataFlag() != flagValue) return 1;
  // LocalizedText answers an empty text for a string it cannot read, so a missing string does not
  // stop the pop-up from being named.
  UnavailablePutMessage(
      *worker, kUnavailableDescriptionFeature,
      Substituted(LocalizedText(feature, kUnavailableDescriptionFormat),
                  {LocalizedText(feature, nameString), LocalizedText(feature, kUnavailableFeatureWord)}));
  UnavailablePutMessage(*worker, kUnavailableExplanationFeature, LocalizedText(feature, kUnavailableExplanation));
  if (containerName != nullptr)
    std::u16string(kUnavailablePopupContainer).copy(containerName, std::size(kUnavailablePopupContainer));
  if (dialogId != nullptr) *dialogId = kUnavailablePopupDialog;
  return 1;
}
