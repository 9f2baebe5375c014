#include "uiplugin/features/CZoruFeatureWithConceptPreview.h"

#include <wingdi_dc.h>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/FeatureInfo.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

void CZoruFeatureWithConceptPreview::RotateConceptPreview(HDC offscreen, HDC window, const RECT& picture) {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CZoruFeatureWithConceptPreview::RotateConceptPreview", __LINE__, ERROR_INVALID_DATA,
           u"m_pConfigWorker is NULL");
    return;
  }
  ModifyWorldTransform(offscreen, nullptr, MWT_IDENTITY);
  const int width = picture.right - picture.left;
  const int height = picture.bottom - picture.top;
  DWORD featureId = ConceptPreviewFeature;
  _FEATURE_INFO* info = nullptr;
  const bool turned = m_pConfigWorker->GetFeatureInfo(&featureId, &info) == ZORU_SUCCESS && info != nullptr &&
                      info->pUIInfo != nullptr && info->pUIInfo->dwCategoryID == TurnedCategory;
  if (turned) {
    // Top to bottom in place, then left to right on the way to the window: half a turn. A negative
    // extent covers the rows (columns) before its corner, so both copies keep to the rectangle.
    StretchBlt(offscreen, picture.left, picture.bottom, width, -height, offscreen, picture.left, picture.top, width,
               height, SRCCOPY);
    StretchBlt(window, picture.right, picture.top, -width, height, offscreen, picture.left, picture.top, width, height,
               SRCCOPY);
    return;
  }
  BitBlt(window, picture.left, picture.top, width, height, offscreen, picture.left, picture.top, SRCCOPY);
}
