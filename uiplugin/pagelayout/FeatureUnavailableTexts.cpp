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

constexpr DWORD kDescriptionFeature = 6557;
constexpr DWORD kExplanationFeature = 6561;
constexpr DWORD kDescriptionFormat = 8637;
constexpr DWORD kExplanation = 8636;
constexpr DWORD kFeatureWord = 3154;
constexpr DWORD kPopupDialog = 930;
constexpr char16_t kPopupContainer[] = u"FeatureUnavailableWithDescription";

void PutMessage(CZoruConfigWorker& worker, DWORD featureId, const std::u16string& text) {
  LocalRecord<_ZORU_OPTION> record = AllocateLocalRecord<_ZORU_OPTION>(u"FillFeatureUnavailableTexts", __LINE__);
  record->dwFeatureID = featureId;
  text.copy(record->wchDisplayName, std::min<size_t>(text.size(), ZORU_TEXT_CHARS - 1));
  // The message features belong to the pop-up's class: the text is added on its behalf.
  DWORD owner = 0;
  if (worker.GetClassIDForFeature(featureId, &owner) != ZORU_SUCCESS) return;
  worker.AddOption(owner, featureId, 1, record.release(), 0);
}

}  // namespace

DWORD FillFeatureUnavailableTexts(CZoruFeature& feature, int flagValue, DWORD nameString, DWORD* dialogId,
                                  LPWSTR containerName) {
  CZoruConfigWorker* worker = feature.Worker();
  if (worker == nullptr || feature.GetProductDataFlag() != flagValue) return 1;
  PutMessage(*worker, kDescriptionFeature,
             Substituted(LocalizedText(feature, kDescriptionFormat),
                         {LocalizedText(feature, nameString), LocalizedText(feature, kFeatureWord)}));
  PutMessage(*worker, kExplanationFeature, LocalizedText(feature, kExplanation));
  if (containerName != nullptr) std::u16string(kPopupContainer).copy(containerName, std::size(kPopupContainer));
  if (dialogId != nullptr) *dialogId = kPopupDialog;
  return 1;
}
