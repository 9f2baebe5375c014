// Feature ids the code uses that the sample product data does not name (FeatureIds.h, generated,
// names the rest): features of other models the importers and the plug-in know, and features of
// the sample data that carry no text. Kept by hand; an id named here must not be named there too
// (the same name twice does not compile).
#pragma once

#include "common/featureids/FeatureIds.h"

// Features of the sample data without a text, named after what the data's other tables and the
// code read them as.
constexpr DWORD kFeatureMorePasses = 4213;         // the print modes' MorePasses
constexpr DWORD kFeatureColorCalibration = 4263;   // colour keys take the feature's own choice when on
constexpr DWORD kFeatureMaximumDetail = 4268;      // the print modes' MaximumDetail
constexpr DWORD kFeatureEconomode = 4269;          // the print modes' Economode
constexpr DWORD kFeatureMarginsLayoutMode = 4271;  // with margins, or borderless
constexpr DWORD kFeatureMarginsLayoutOptions = 4273;
constexpr DWORD kFeatureMarginSize = 4317;
constexpr DWORD kFeatureAlignment = 4359;       // the page's alignment on the paper
constexpr DWORD kFeatureCollatePicture = 4238;  // option 1's bitmap shows the page stack
constexpr DWORD kFeatureCollateInfo = 6393;     // the application makes the copies or collates
constexpr DWORD kFeatureCollateWarning = 6394;  // the application may make copies itself

// Features of other models.
// The printing orientation's class id (its feature is the autorotate feature): the private key
// Bool 42 reads a feature of this id first, which a model's data may carry, and falls back to the
// output destination when there is none.
constexpr DWORD kFeaturePrintingOrientationClassId = 4270;
constexpr DWORD kFeatureResolutionMode = 4299;   // option 2 ties the print-quality levels to resolutions
constexpr DWORD kFeatureApplicationPath = 4309;  // option 1's name is the path
constexpr DWORD kFeatureRollOptions = 4315;      // the rolls the device reports; the default's name is a width
constexpr DWORD kFeatureApplicationConditions = 4318;
constexpr DWORD kFeatureStampPreview = 4371;  // redrawn when the orientation changes
