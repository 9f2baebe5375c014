// The base of the features that paint a preview picture off screen and copy it to its control,
// turned by 180 degrees when the data file asks for it (the preview picture's feature 6002 in
// category 1).
#pragma once

#include <windows.h>

#include "common/featureids/FeatureIds.h"
#include "uiplugin/features/CZoruFeature.h"

class CZoruFeatureWithConceptPreview : public CZoruFeature {
 public:
  // The concept-preview picture's feature, whose UI category says how the pictures are turned.
  static constexpr DWORD ConceptPreviewFeature = kFeaturePreview;
  static constexpr DWORD TurnedCategory = 1;

  // Copies the rectangle of the off-screen picture to the window's context at the same place,
  // turned by 180 degrees (the picture is flipped on `offscreen` first) when the data file asks
  // for it. Nothing without a worker.
  void RotateConceptPreview(HDC offscreen, HDC window, const RECT& picture);
};
