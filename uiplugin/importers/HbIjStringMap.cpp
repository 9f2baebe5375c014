/*
 * Holds one constant table per query type that says which settings key each position of that data
 * set fills. HbIjStringMapOf picks the table and hands it out with its length, and
 * HbIjQueryTypeName gives the same query types as text. A new type needs a case in both switches,
 * or it falls to their defaults.
 */
#include "uiplugin/importers/HbIjStringMap.h"

namespace {

constexpr DWORD kDword = HBIJ_KEY_DWORD;
constexpr DWORD kEnum = HBIJ_KEY_ENUM;
constexpr DWORD kString = HBIJ_KEY_STRING;

// Product-data attributes 1, 3-12 and 18, in that order.
constexpr HbIjStringMapEntry kStaticData[] = {{0, kEnum, 14},   {1, kEnum, 13},   {2, kEnum, 15},   {3, kDword, 319},
                                              {4, kDword, 318}, {5, kDword, 333}, {6, kDword, 334}, {7, kDword, 356},
                                              {8, kDword, 354}, {9, kDword, 355}, {10, kEnum, 18},  {11, kEnum, 23}};
constexpr HbIjStringMapEntry kMediaType[] = {{0, kString, 7}};
constexpr HbIjStringMapEntry kPrintQuality[] = {{0, kDword, 316}, {1, kDword, 317}, {2, kDword, 330}};
// Keys do not rise with the positions here: position 1 fills 321 and position 2 fills 320.
constexpr HbIjStringMapEntry kPaperSize[] = {{0, kDword, 329}, {1, kDword, 321}, {2, kDword, 320}};
constexpr HbIjStringMapEntry kMarginData[] = {{0, kDword, 322}, {1, kDword, 323}, {2, kDword, 324}, {3, kDword, 325}};
constexpr HbIjStringMapEntry kPDOData[] = {{0, kDword, 352}, {1, kDword, 353}};

// N is deduced from the array, so the count always matches the table. The returned pointer stays
// valid because the tables have static storage.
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
      // With a count of 0, a loop over the entries never touches the null pointer.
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
