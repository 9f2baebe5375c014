#include "uiplugin/importers/HbIjStringMap.h"

namespace {

constexpr DWORD D = HBIJ_KEY_DWORD;
constexpr DWORD E = HBIJ_KEY_ENUM;
constexpr DWORD S = HBIJ_KEY_STRING;

// Product-data attributes 1, 3-12 and 18, in that order.
constexpr HbIjStringMapEntry kStaticData[] = {{0, E, 14},  {1, E, 13},  {2, E, 15},  {3, D, 319},
                                              {4, D, 318}, {5, D, 333}, {6, D, 334}, {7, D, 356},
                                              {8, D, 354}, {9, D, 355}, {10, E, 18}, {11, E, 23}};
constexpr HbIjStringMapEntry kMediaType[] = {{0, S, 7}};
constexpr HbIjStringMapEntry kPrintQuality[] = {{0, D, 316}, {1, D, 317}, {2, D, 330}};
constexpr HbIjStringMapEntry kPaperSize[] = {{0, D, 329}, {1, D, 321}, {2, D, 320}};
constexpr HbIjStringMapEntry kMarginData[] = {{0, D, 322}, {1, D, 323}, {2, D, 324}, {3, D, 325}};
constexpr HbIjStringMapEntry kPDOData[] = {{0, D, 352}, {1, D, 353}};

template <DWORD N>
constexpr HbIjStringMap MapOf(const HbIjStringMapEntry (&entries)[N]) {
  return {entries, N};
}

}  // namespace

HbIjStringMap HbIjStringMapOf(DWORD queryType) {
  switch (queryType) {
    case EQueryType_HbIjStaticData:
      return MapOf(kStaticData);
    case EQueryType_HbIjMediaType:
      return MapOf(kMediaType);
    case EQueryType_HbIjPaperSize:
      return MapOf(kPaperSize);
    case EQueryType_HbIjMarginData:
      return MapOf(kMarginData);
    case EQueryType_HbIjPrintQuality:
      return MapOf(kPrintQuality);
    case EQueryType_HbIjPDOData:
      return MapOf(kPDOData);
    default:
      return {nullptr, 0};
  }
}

LPCWSTR HbIjQueryTypeName(DWORD queryType) {
  switch (queryType) {
    case EQueryType_HbIjStaticData:
      return u"EQueryType_HbIjStaticData";
    case EQueryType_HbIjMediaType:
      return u"EQueryType_HbIjMediaType";
    case EQueryType_HbIjPaperSize:
      return u"EQueryType_HbIjPaperSize";
    case EQueryType_HbIjMarginData:
      return u"EQueryType_HbIjMarginData";
    case EQueryType_HbIjPrintQuality:
      return u"EQueryType_HbIjPrintQuality";
    case EQueryType_HbIjPDOData:
      return u"EQueryType_HbIjPDOData";
    default:
      return u"EQueryType_Unknown";
  }
}
