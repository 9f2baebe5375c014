// Which position of an HbIj data set holds which settings key, and the data sets' query types.
#pragma once

#include <windows.h>

enum EQueryType : DWORD {
  EQueryType_HbIjStaticData = 2,
  EQueryType_HbIjMediaType = 3,
  EQueryType_HbIjPaperSize = 4,
  EQueryType_HbIjMarginData = 5,
  EQueryType_HbIjPrintQuality = 6,
  EQueryType_HbIjPDOData = 7,
};

// Key types as the maps name them.
constexpr DWORD HBIJ_KEY_DWORD = 1;
constexpr DWORD HBIJ_KEY_ENUM = 2;
constexpr DWORD HBIJ_KEY_STRING = 3;

struct HbIjStringMapEntry {
  DWORD dwPosition;
  DWORD dwKeyType;
  DWORD dwKey;
};

struct HbIjStringMap {
  const HbIjStringMapEntry* entries;
  DWORD count;
};

// The map of a query type; {null, 0} for a type without a data set.
HbIjStringMap HbIjStringMapOf(DWORD queryType);
// "EQueryType_HbIjStaticData" and the like, for log lines; "EQueryType_Unknown" otherwise.
LPCWSTR HbIjQueryTypeName(DWORD queryType);
