/*
 * Reads page margins from the product data: one value for every side, then a separate one for
 * index 1 when the input source is the sheet or the tray.
 */
#include "commonrenderextn/settings/GetMarginsFromProductData.h"

#include <cstdlib>
#include <string>

#include "common/diagnostics/ZoruStatus.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"
#include "commonrenderextn/settings/PdevCodes.h"

namespace {

constexpr int kMarginKey = 23;
constexpr int kSheetSecondMarginKey = 24;
constexpr int kTraySecondMarginKey = 26;

// A key the product data holds a value for; a missing key reads as empty and counts as not read.
bool ReadKey(CZoruProductDataTicketMgr& productData, int key, std::string& value) {
  return productData.GetProductDataValue(key, value) == ZORU_SUCCESS && !value.empty();
}

}  // namespace

DWORD GetMarginsFromProductData(LONG inputSourceOption, int, int, int, double margins[PRODUCT_DATA_MARGIN_COUNT]) {
  CZoruProductDataTicketMgr productData;
  std::string value;
  // Without this key the call fails before margins is written, so the caller's array keeps its
  // contents.
  if (!ReadKey(productData, kMarginKey, value)) return ZORU_FAILURE;
  const double margin = std::atoi(value.c_str());
  for (size_t side = 0; side < PRODUCT_DATA_MARGIN_COUNT; ++side) margins[side] = margin;
  const int secondKey = inputSourceOption == kSourceSheet  ? kSheetSecondMarginKey
                        : inputSourceOption == kSourceTray ? kTraySecondMarginKey
                                                           : 0;
  // A missing second value is not a failure: index 1 then keeps the common margin. Text that does
  // not begin with a number reads as 0.
  if (secondKey != 0 && ReadKey(productData, secondKey, value)) margins[1] = std::atoi(value.c_str());
  return ZORU_SUCCESS;
}
