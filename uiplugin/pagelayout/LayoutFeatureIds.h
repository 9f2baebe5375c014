// The feature ids, option ids and escapes the page-layout classes share.
#pragma once

#include <windows.h>

#include "common/featureids/ExtraFeatureIds.h"
#include "uiplugin/model/FeatureEscapes.h"

namespace layout {

// Features.
constexpr DWORD FeaturePaperSize = kFeaturePaperSize;
constexpr DWORD FeaturePaperSource = kFeaturePaperSource;
constexpr DWORD FeatureOrientation = kFeatureOrientation;
constexpr DWORD FeatureBorderless = kFeatureBorderlessPrinting;
constexpr DWORD FeatureResizeMode = kFeatureResizingOptions;
constexpr DWORD FeatureTargetPaper = kFeatureTargetPaper;
constexpr DWORD FeatureScale = kFeatureScale;
constexpr DWORD FeatureMarginsMessage = 4132;
constexpr DWORD FeatureOversizeSwitch = kFeatureOversizePapers;
constexpr DWORD FeaturePrintingOrientation = kFeatureAutorotate;
constexpr DWORD FeaturePaperDimensions = kFeaturePaperDimensions;
constexpr DWORD FeatureLayoutMode = kFeatureMarginsLayoutMode;
constexpr DWORD FeatureImageEnlargement = kFeatureBorderlessMode;
constexpr DWORD FeatureMarginOptions = kFeatureMarginsLayoutOptions;
constexpr DWORD FeatureApplicationFlags = 4237;
constexpr DWORD FeatureRotation = kFeatureRotation;
constexpr DWORD FeatureRollWidthForAutoRotate = kFeatureRollWidth;
constexpr DWORD FeatureTargetWidth = kFeatureTargetWidth;
constexpr DWORD FeatureTargetLength = kFeatureTargetLength;
constexpr DWORD FeatureTargetDimensions = kFeatureTargetDimensions;
constexpr DWORD FeaturePaperSizeShown = kFeaturePaperSizeShown;
constexpr DWORD FeatureQuickSet = kFeatureQuickSets;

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

// The state of a feature shown in the UI.
constexpr DWORD FeatureStateShown = 3;

// Change bits of a feature the user changed.
constexpr DWORD ChangedByUser = 7;

}  // namespace layout
