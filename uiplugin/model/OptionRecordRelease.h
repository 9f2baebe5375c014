// Freeing an option record that the snapshot did not take (or took out of its sequence). A record
// may be a copy of a stored one (GetOptionInfo hands out whole copies, custom-data pointer
// included): its custom data is then still the stored option's and is left to it.
#pragma once

#include <windows.h>

#include "uiplugin/model/FeatureInfo.h"

// Frees a stored record with its custom data (null: nothing).
void FreeOptionRecord(_ZORU_OPTION* record);

// Frees the record's custom data unless the stored option of the same id in storedFeature (may be
// null) holds the same block, then frees the record.
void ReleaseOptionRecord(_FEATURE_INFO* storedFeature, DWORD optionId, _ZORU_OPTION* record);
