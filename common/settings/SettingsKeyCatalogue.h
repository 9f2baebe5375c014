// Numbers of the settings keys whose meaning the system fixes. The rest of the key space is
// described by the ranges below; the store itself keeps no table of names.
#pragma once

#include <windows.h>

// Bool keys.
constexpr DWORD EKeyBool_Collate = 35;
constexpr DWORD EKeyBool_PreviewPassEnabled = 43;
constexpr DWORD EKeyBool_RenderPass = 44;  // computed on import: !PreviewPassEnabled || flag 0x4

// Dword keys.
constexpr DWORD EKeyDword_AppFlags = 0;
constexpr DWORD EKeyDword_UiScalingPercentage = 2;
constexpr DWORD EKeyDword_PaperSourceOption = 3;  // selected option of feature 4117
constexpr DWORD EKeyDword_PmReportedHorzDpi = 316;
constexpr DWORD EKeyDword_PmReportedVertDpi = 317;
constexpr DWORD EKeyDword_PmPaperHeightMicrons = 320;
constexpr DWORD EKeyDword_PmPaperWidthMicrons = 321;
constexpr DWORD EKeyDword_PmPaperLeftMarginMicrons = 322;
constexpr DWORD EKeyDword_PmPaperTopMarginMicrons = 323;
constexpr DWORD EKeyDword_PmPaperRightMarginMicrons = 324;
constexpr DWORD EKeyDword_PmPaperBottomMarginMicrons = 325;
constexpr DWORD EKeyDword_UiPrintQuality = 330;
constexpr DWORD EKeyDword_UiResolution = 331;
constexpr DWORD EKeyDword_Feature4311Option = 361;  // the rotation option

// Selected options of the features: key k holds feature first + (k - 10).
constexpr DWORD EKeyDword_FirstFeatureOption = 10;
constexpr DWORD EKeyDword_LastFeatureOption = 299;
constexpr DWORD EKeyDword_LastEagerFeatureOption = 269;  // 270-299 are imported on demand only
// Public devmode mirror keys, imported separately from a private devmode block.
constexpr DWORD EKeyDword_FirstPublicMirror = 301;
constexpr DWORD EKeyDword_LastPublicMirror = 314;

// Enum keys.
constexpr DWORD EKeyEnum_UiOrientation = 1;
constexpr DWORD EKeyEnum_SdPdlType = 14;
constexpr DWORD EKeyEnum_LfSendJobAsBitmap = 17;

// String keys.
constexpr DWORD EKeyString_AppFileName = 0;  // file name and extension of the owning application
constexpr DWORD EKeyString_AppPath = 1;
constexpr DWORD EKeyString_UserName = 5;
constexpr DWORD EKeyString_JobAccountId = 14;     // the job's account id (the render's)
constexpr DWORD EKeyString_JobAccountField = 21;  // the same text, as its pseudo-feature carries it
// Texts of the string pseudo-features 5940 to 5950, one key each. Keys 27 to 30 carry 5943 to 5946,
// as the rendering plug-in reads them (27 the document name, 28 the job's PIN), so 5947 to 5950
// take the keys 23 to 26 and every text has a key of its own.
constexpr DWORD EKeyString_FirstPseudoFeature = 20;
constexpr DWORD EKeyString_LastPseudoFeature = 30;
constexpr DWORD StringKeyPseudoFeatures[EKeyString_LastPseudoFeature - EKeyString_FirstPseudoFeature + 1] = {
    5940, 5941, 5942, 5947, 5948, 5949, 5950, 5943, 5944, 5945, 5946};
// The pseudo-feature whose text a String key from 20 to 30 carries.
constexpr DWORD StringKeyPseudoFeature(DWORD key) {
  return StringKeyPseudoFeatures[key - EKeyString_FirstPseudoFeature];
}

// Data keys.
constexpr DWORD EKeyData_CommandList = 0;
constexpr DWORD EKeyData_CustomPaper = 1;  // 724 bytes
constexpr DWORD EKeyData_StampData = 2;    // 284 bytes
