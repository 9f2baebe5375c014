/*
 * Holds the constant category rows and finds one by comparing names in turn; a null name gives
 * null before the comparison is reached.
 */
#include "uiplugin/features/CustomMediaCategories.h"

#include "common/diagnostics/QXStr.h"

const CustomMediaCategory CustomMediaCategories[CustomMediaCategoryCount] = {
    {u"CUSTOM", 1018, 19100, 100, 0},
    {u"QX_EXTENDED_MEDIA", 5406, 19101, 101, 0},
};

const CustomMediaCategory* FindCustomMediaCategory(LPCWSTR name) {
  if (name == nullptr) return nullptr;
  for (const CustomMediaCategory& category : CustomMediaCategories) {
    if (QXStr::QXWcsCmp(category.name, name) == 0) return &category;
  }
  return nullptr;
}
