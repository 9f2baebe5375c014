// The UI columns of a feature's capability row, as the feature snapshot holds them. A local-heap
// record read by the presentation library through the snapshot's feature record.
#pragma once

#include <windows.h>

#include <cstddef>

struct _FEATURE_UI_INFO {
  DWORD dwSize;
  DWORD dwCategoryID;  // 2: the feature has sub-features
  DWORD dwStringID;    // the feature's label
  DWORD dwLabelStringID;
  DWORD dwBitmapID;
  DWORD dwIconID;
  DWORD dwIsFeatureUserInput;  // non-zero: any value is valid
  DWORD dwHelpID;
  DWORD dwOptionNameLengthLimit;
  DWORD dwDisplayState;
  DWORD dwControlState;  // 0 and 1 hidden, 2 shown disabled, 3 shown enabled
  DWORD dwFeatureID;
};

static_assert(sizeof(_FEATURE_UI_INFO) == 48);
static_assert(offsetof(_FEATURE_UI_INFO, dwCategoryID) == 4);
static_assert(offsetof(_FEATURE_UI_INFO, dwStringID) == 8);
static_assert(offsetof(_FEATURE_UI_INFO, dwBitmapID) == 16);
static_assert(offsetof(_FEATURE_UI_INFO, dwIconID) == 20);
static_assert(offsetof(_FEATURE_UI_INFO, dwIsFeatureUserInput) == 24);
static_assert(offsetof(_FEATURE_UI_INFO, dwHelpID) == 28);
static_assert(offsetof(_FEATURE_UI_INFO, dwOptionNameLengthLimit) == 32);
static_assert(offsetof(_FEATURE_UI_INFO, dwControlState) == 40);
static_assert(offsetof(_FEATURE_UI_INFO, dwFeatureID) == 44);
