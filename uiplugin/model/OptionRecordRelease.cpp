/*
 * Frees option records, comparing custom-data pointers with the stored option's to decide whether
 * the custom data goes with them.
 */
#include "uiplugin/model/OptionRecordRelease.h"

void FreeOptionRecord(_ZORU_OPTION* record) {
  if (record == nullptr) return;
  FreeOptionCustomData(record->pCustomData);
  LocalFree(record);
}

void ReleaseOptionRecord(_FEATURE_INFO* storedFeature, DWORD optionId, _ZORU_OPTION* record) {
  if (record == nullptr) return;
  bool shared = false;
  if (storedFeature != nullptr && record->pCustomData != nullptr) {
    auto* entry = storedFeature->options.Find(optionId);
    // An entry that holds this very record does not count as sharing, so its custom data is freed.
    shared = entry != nullptr && entry->record != nullptr && entry->record != record &&
             entry->record->pCustomData == record->pCustomData;
  }
  if (!shared) FreeOptionCustomData(record->pCustomData);
  record->pCustomData = nullptr;
  LocalFree(record);
}
