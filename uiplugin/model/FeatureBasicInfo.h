// The capability row of a feature (CAP_FEATURES_INFO) with its selection state, as the feature
// snapshot holds it. A local-heap record; the presentation library reads it through the
// snapshot's feature record.
#pragma once

#include <windows.h>

#include <cstddef>

struct _FEATURE_BASIC_INFO {
  DWORD dwSize;
  DWORD dwFeatureID;
  DWORD dwClassID;
  DWORD dwFeatureState;  // 0: the feature takes no part
  DWORD dwReserved1;
  DWORD dwCurrentOption;
  DWORD dwPreviousOption;
  DWORD dwDefaultOption;  // DefaultOption, or DefaultNonUS outside the United States
  LONG lRangeMax;
  LONG lRangeMin;
  DWORD dwReserved2;
  DWORD dwUserSelectedOption;  // 0 = none
  DWORD dwSelectedByUser;
  DWORD dwUiDataStore;  // 1 and 3: stored per user between uses of the driver UI
  DWORD dwFirstChange;  // 1 for document features until their first selection
  DWORD dwReserved3;
  LONG lUpperLimit;
  LONG lLowerLimit;
};

static_assert(sizeof(_FEATURE_BASIC_INFO) == 72);
static_assert(offsetof(_FEATURE_BASIC_INFO, dwFeatureState) == 12);
static_assert(offsetof(_FEATURE_BASIC_INFO, dwCurrentOption) == 20);
static_assert(offsetof(_FEATURE_BASIC_INFO, lRangeMax) == 32);
static_assert(offsetof(_FEATURE_BASIC_INFO, lRangeMin) == 36);
static_assert(offsetof(_FEATURE_BASIC_INFO, dwUserSelectedOption) == 44);
static_assert(offsetof(_FEATURE_BASIC_INFO, dwUiDataStore) == 52);
static_assert(offsetof(_FEATURE_BASIC_INFO, dwFirstChange) == 56);
static_assert(offsetof(_FEATURE_BASIC_INFO, lUpperLimit) == 64);
static_assert(offsetof(_FEATURE_BASIC_INFO, lLowerLimit) == 68);
