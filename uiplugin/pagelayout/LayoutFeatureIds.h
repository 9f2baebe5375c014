// The feature ids, option ids and escapes the page-layout classes share.
#pragma once

#include <windows.h>

#include "uiplugin/model/FeatureEscapes.h"

namespace layout {

// Features.
constexpr DWORD FeaturePaperSize = 4114;
constexpr DWORD FeaturePaperSource = 4117;
constexpr DWORD FeatureOrientation = 4118;
constexpr DWORD FeatureBorderless = 4119;
constexpr DWORD FeatureResizeMode = 4120;
constexpr DWORD FeatureTargetPaper = 4121;
constexpr DWORD FeatureScale = 4131;
constexpr DWORD FeatureMarginsMessage = 4132;
constexpr DWORD FeatureOversizeSwitch = 4163;
constexpr DWORD FeaturePrintingOrientation = 4197;
constexpr DWORD FeaturePaperDimensions = 4211;
constexpr DWORD FeatureLayoutMode = 4271;
constexpr DWORD FeatureImageEnlargement = 4272;
constexpr DWORD FeatureMarginOptions = 4273;
constexpr DWORD FeatureApplicationFlags = 4237;
constexpr DWORD FeatureRotation = 4311;
constexpr DWORD FeatureRollWidthForAutoRotate = 4314;
constexpr DWORD FeatureTargetWidth = 4322;
constexpr DWORD FeatureTargetLength = 4323;
constexpr DWORD FeatureTargetDimensions = 4326;
constexpr DWORD FeaturePaperSizeShown = 4327;
constexpr DWORD FeatureQuickSet = 4328;

// The class of the document features that have no class of their own (served by the base feature).
constexpr DWORD PlainDocumentClass = 4121;

// Options.
constexpr DWORD ResizeActualSize = 1;
constexpr DWORD ResizeDocumentOn = 2;
constexpr DWORD ResizeByPercentage = 3;
constexpr DWORD LayoutWithMargins = 1;
constexpr DWORD LayoutBorderless = 2;
constexpr DWORD RotationAutomatic = 2;
constexpr DWORD Rotation90 = 3;
constexpr DWORD Rotation180 = 4;
constexpr DWORD Rotation270 = 6;
constexpr DWORD PaperSizeCustom = 99999;

// Paper categories of the paper size's options: 4 to 7 are oversize, 8 is never re-marked.
inline bool IsOversizeCategory(DWORD category) { return category >= 4 && category <= 7; }
inline bool IsCustomFormCategory(DWORD category) {
  return category == 2 || category == 3 || category == 6 || category == 7;
}
constexpr DWORD CategoryLeftAlone = 8;

// The state of a feature shown in the UI.
constexpr DWORD FeatureStateShown = 3;

// Change bits of a feature the user changed.
constexpr DWORD ChangedByUser = 7;

}  // namespace layout
