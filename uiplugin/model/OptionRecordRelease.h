// Freeing an option record that the snapshot did not take (or took out of its sequence). A record
// may be a copy of a stored one (GetOptionInfo hands out whole copies, custom-data pointer
// included): its custom data is then still the stored option's and is left to it.
#pragma once

#include <windows.h>

#include <memory>

#include "uiplugin/model/FeatureInfo.h"

// Frees a stored record with its custom data (null: nothing).
void FreeOptionRecord(_ZORU_OPTION* record);

// A stored record taken out of its sequence, freed with its custom data unless handed back.
struct OptionRecordFree {
  void operator()(_ZORU_OPTION* record) const { FreeOptionRecord(record); }
};
using OwnedOptionRecord = std::unique_ptr<_ZORU_OPTION, OptionRecordFree>;

// Frees the record's custom data unless the stored option of the same id in storedFeature (may be
// null) holds the same block, then frees the record.
void ReleaseOptionRecord(_FEATURE_INFO* storedFeature, DWORD optionId, _ZORU_OPTION* record);
