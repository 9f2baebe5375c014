/*
 * Derives the layout option from the snapshot's current paper size by way of that paper's
 * category.
 */
#include "uiplugin/model/OversizeLayout.h"

#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/PaperCategories.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace oversizelayout {

bool PaperIsOversize(IZoruSnapShot& snapshot) {
  DWORD paper = 0;
  DWORD userValue = 0;
  DWORD category = 0;
  // The category look-up needs the paper id the first call fills in. If either look-up fails the
  // paper counts as not oversize, and LayoutOption returns the selected option.
  return snapshot.GetCurrentSelectedOption(TARNU_FEATURE_PAPERSIZE, &paper, &userValue) == ZORU_SUCCESS &&
         snapshot.GetOptionCategoryForOptionID(TARNU_FEATURE_PAPERSIZE, paper, &category) == ZORU_SUCCESS &&
         papercategory::IsOversize(category);
}

DWORD LayoutOption(IZoruSnapShot& snapshot, DWORD selected) {
  return PaperIsOversize(snapshot) ? OversizeOption : selected;
}

}  // namespace oversizelayout
