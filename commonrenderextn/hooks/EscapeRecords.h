// The records the rendering plug-in and the outside print processor exchange through their private
// escapes. Both are wire formats, little-endian, fixed byte for byte; fields the renderer does not
// write keep what the print processor put there.
#pragma once

#include <windows.h>

#include <cstddef>

// Escape numbers.
constexpr ULONG ESCAPE_RENDER_TO_PP_JOB_DATA = 3880;
constexpr ULONG ESCAPE_PP_TO_RENDER_JOB_DATA = 3882;
constexpr ULONG ESCAPE_PAGES_PER_COPY = 3883;

// Escape 3882, print processor to renderer: which pass of the job is being played.
struct _TPPToRenderJobData {
  BOOL bPreviewPassEnabled;
  BOOL bRenderPass;  // 1 the pass that prints, 0 the preview capture pass
  DWORD dwPreviewResolution;
};
static_assert(sizeof(_TPPToRenderJobData) == 12);
static_assert(offsetof(_TPPToRenderJobData, bRenderPass) == 4);
static_assert(offsetof(_TPPToRenderJobData, dwPreviewResolution) == 8);

constexpr size_t JOBDATA_DATA2_TEXT_CHARS = 64;
constexpr size_t JOBDATA_TEXT_CHARS = 256;

// The private PDEV record's 284-byte block of print-processor data, as it is laid out.
struct _TJobData2 {
  DWORD adwValues[6];
  WORD wFirst;
  WORD wSecond;
  WCHAR wszFirst[JOBDATA_DATA2_TEXT_CHARS];
  WCHAR wszSecond[JOBDATA_DATA2_TEXT_CHARS];
};
static_assert(sizeof(_TJobData2) == 284);
static_assert(offsetof(_TJobData2, wFirst) == 24 && offsetof(_TJobData2, wszFirst) == 28);
static_assert(offsetof(_TJobData2, wszSecond) == 156);

// Escape 3880, renderer to print processor: the job's settings as the print processor needs them.
struct _TRenderToPPJobData {
  DWORD dwPdlType;
  DWORD dwUnused4;
  DWORD dwScaleMode;
  DWORD dwUnused12;
  DWORD dwObjectModeOverride;
  DWORD dwPaperSizeId;
  DWORD dwScalingPercentage;
  DWORD dwMediaWidth;   // 100 micrometre units
  DWORD dwMediaHeight;  // 100 micrometre units
  DWORD dwPaperHeightMicrons;
  DWORD dwPaperWidthMicrons;
  DWORD dwRotationAnswer;  // 0 failed, 1 rotated by the renderer, 2 by the device
  LONG lChosenRollWidth;   // 100 micrometre units
  DWORD dwSleekMode;
  DWORD dwCopiesMode;
  BOOL bCollateScopeSupported;
  BOOL bPrintingOrderSupported;
  BOOL bBool47;
  DWORD adwData2Values[6];
  WORD wData2First;
  WORD wData2Second;
  WCHAR wszData2First[JOBDATA_DATA2_TEXT_CHARS];
  WCHAR wszData2Second[JOBDATA_DATA2_TEXT_CHARS];
  WCHAR wszMarginLayout[JOBDATA_TEXT_CHARS];
  BOOL bPreviewPassEnabled;
  BOOL bInputSourceMargins;
  BYTE abUnused876[16];
  DWORD dwOversize;
  DWORD dwColorMode4;
  BYTE abUnused900[512];
  WCHAR wszString6[JOBDATA_TEXT_CHARS];
  DWORD dwMediaTypeStringId;
  DWORD dwColorManagementStringId;
  DWORD dwDword371;
  DWORD dwMarginLayoutStringId;
  DWORD dwDword369;
  DWORD dwDword366;
  DWORD dwInputSourceStringId;
  BOOL bRollOrAutoSource;
  BOOL bRemoveMarginBWPages;
  BOOL bMaxDetail;
  BOOL bExtraPasses;
  BOOL bCutterOption;
  BOOL bPrintArea;
  DWORD dwAlwaysOne;
  DWORD dwRotationOption;
  DWORD dwPreviewResolution;
  DWORD dwBitmapMode;          // 0 object mode, 1 sleek mode
  BOOL bReversePrintingOrder;  // the last page first: the print processor plays the pages so
  BOOL bMirror;
  BYTE abUnused2000[12];
  BOOL bBool45;
  BOOL bBool46;
  DWORD dwRotationCode;  // 3, 4, 6, or 0 for none
  DWORD dwMarginsPolicy;
  DWORD dwRotatedScaleMode;
};
static_assert(sizeof(_TRenderToPPJobData) == 2032);
static_assert(offsetof(_TRenderToPPJobData, dwScaleMode) == 8);
static_assert(offsetof(_TRenderToPPJobData, dwObjectModeOverride) == 16);
static_assert(offsetof(_TRenderToPPJobData, dwMediaWidth) == 28);
static_assert(offsetof(_TRenderToPPJobData, dwRotationAnswer) == 44);
static_assert(offsetof(_TRenderToPPJobData, lChosenRollWidth) == 48);
static_assert(offsetof(_TRenderToPPJobData, dwCopiesMode) == 56);
static_assert(offsetof(_TRenderToPPJobData, bBool47) == 68);
static_assert(offsetof(_TRenderToPPJobData, adwData2Values) == 72);
static_assert(offsetof(_TRenderToPPJobData, wData2First) == 96);
static_assert(offsetof(_TRenderToPPJobData, wszData2First) == 100);
static_assert(offsetof(_TRenderToPPJobData, wszData2Second) == 228);
static_assert(offsetof(_TRenderToPPJobData, wszMarginLayout) == 356);
static_assert(offsetof(_TRenderToPPJobData, bPreviewPassEnabled) == 868);
static_assert(offsetof(_TRenderToPPJobData, bInputSourceMargins) == 872);
static_assert(offsetof(_TRenderToPPJobData, dwOversize) == 892);
static_assert(offsetof(_TRenderToPPJobData, dwColorMode4) == 896);
static_assert(offsetof(_TRenderToPPJobData, wszString6) == 1412);
static_assert(offsetof(_TRenderToPPJobData, dwMediaTypeStringId) == 1924);
static_assert(offsetof(_TRenderToPPJobData, dwInputSourceStringId) == 1948);
static_assert(offsetof(_TRenderToPPJobData, bRollOrAutoSource) == 1952);
static_assert(offsetof(_TRenderToPPJobData, dwAlwaysOne) == 1976);
static_assert(offsetof(_TRenderToPPJobData, dwPreviewResolution) == 1984);
static_assert(offsetof(_TRenderToPPJobData, dwBitmapMode) == 1988);
static_assert(offsetof(_TRenderToPPJobData, bReversePrintingOrder) == 1992);
static_assert(offsetof(_TRenderToPPJobData, bMirror) == 1996);
static_assert(offsetof(_TRenderToPPJobData, bBool45) == 2012);
static_assert(offsetof(_TRenderToPPJobData, dwRotationCode) == 2020);
static_assert(offsetof(_TRenderToPPJobData, dwMarginsPolicy) == 2024);
static_assert(offsetof(_TRenderToPPJobData, dwRotatedScaleMode) == 2028);
