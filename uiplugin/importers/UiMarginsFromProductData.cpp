#include "uiplugin/importers/UiMarginsFromProductData.h"

#include <cstdlib>
#include <string>

#include "common/diagnostics/ZoruStatus.h"
#include "common/settings/SettingsValueCodes.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"

namespace {

// Far above any paper's margin, and inside an unsigned 32-bit number after the largest factor (5).
constexpr double kLargestMargin = 1.0e8;

// A margin key's value: a number from 0 to the largest margin, the whole text; anything else
// (negative, not a number, trailing text) counts as no value.
bool ReadKey(CZoruProductDataTicketMgr& productData, int key, float* value) {
  std::string text;
  if (productData.GetProductDataValue(key, text) != ZORU_SUCCESS || text.empty()) return false;
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !(number >= 0 && number <= kLargestMargin)) return false;
  *value = static_cast<float>(number);
  return true;
}

}  // namespace

DWORD GetMarginsFromProductData(DWORD paperSource, DWORD layoutMode, DWORD layoutOptions, DWORD factor, float* top,
                                float* bottom, float* left, float* right) {
  CZoruProductDataTicketMgr productData;
  float margin = 0;
  if (!ReadKey(productData, 23, &margin)) return ZORU_FAILURE;
  if (layoutMode != 1 || layoutOptions != 1) {
    *top = *bottom = *left = *right = 0;
    return ZORU_SUCCESS;
  }
  *top = *bottom = *left = *right = static_cast<float>(factor) * margin;
  const int bottomKey = paperSource == kSourceSheet ? 24 : paperSource == kSourceTray ? 26 : 0;
  float bottomMargin = margin;
  if (bottomKey != 0) {
    if (!ReadKey(productData, bottomKey, &bottomMargin)) bottomMargin = margin;
    *bottom = bottomMargin;
  }
  return ZORU_SUCCESS;
}
