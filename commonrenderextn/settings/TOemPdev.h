// The rendering plug-in's private PDEV record: the job's settings copied once out of the typed
// settings store (each with a fixed default), a few values derived from them, the run-time state
// the document, page and escape entry points keep, and the core driver's own entry points. Every
// part of the plug-in reads this record instead of the store. Sizes and margins are micrometres,
// resolutions dots per inch. The record never leaves the process; only its field order is fixed.
// The settings exporters' key tables say which key fills each field; the comments name the key
// where the field's name does not say what it holds.
#pragma once

#include <printoem.h>
#include <winddi.h>
#include <windows.h>

constexpr size_t OEMPDEV_TEXT_CHARS = 256;
constexpr size_t OEMPDEV_DOCUMENT_NAME_CHARS = 260;
constexpr size_t OEMPDEV_JOB_UUID_CHARS = 64;
constexpr size_t OEMPDEV_STAMP_DATA_BYTES = 284;
constexpr size_t OEMPDEV_UNIDRV_HOOKS = INDEX_LAST + 1;

class CProcessDDIEntry;

struct _TOemPdev {
  DWORD m_dwPaperWidthMicrons;
  DWORD m_dwPaperHeightMicrons;
  WCHAR m_wszPaperSizeName[OEMPDEV_TEXT_CHARS];
  LONG m_dwCustomPageWidthMicrons;   // RMBP page width; 0 or less keeps the computed width
  LONG m_dwCustomPageLengthMicrons;  // RMBP page length; 0 or less means 91,000,000
  DWORD m_dwLeftMarginMicrons;
  DWORD m_dwRightMarginMicrons;
  DWORD m_dwTopMarginMicrons;
  DWORD m_dwBottomMarginMicrons;
  DWORD m_dwDeviceResolution;     // rendered at; equals the requested one after the export
  DWORD m_dwRequestedResolution;  // chosen in the printing preferences
  DWORD m_dwScalingPercentage;
  DWORD m_eScaleMode;  // 2: fit to the media
  DWORD m_dwPaperSizeId;
  DWORD m_dwMediaWidthMicrons;
  DWORD m_dwMediaHeightMicrons;
  BOOL m_bMaxDetail;
  BOOL m_bExtraPasses;
  BOOL m_bEconomode;
  BOOL m_bRet;
  BOOL m_bUnidirectional;
  WCHAR m_wszGlossEnhancer[OEMPDEV_TEXT_CHARS];
  BOOL m_bCutterOption;
  BOOL m_bCropMarks;
  BOOL m_bPrintArea;
  BOOL m_bRollOrAutoSource;            // input source 257, 400-405 or unreadable
  DWORD m_dwAutoRotateWidthTolerance;  // Dword 354
  DWORD m_dwAutoRotateWidthOffset;     // Dword 355
  DWORD m_dwMaxPaperWidth;             // widest paper: inches as the settings give it
  DWORD m_dwInputSourceOption;
  BOOL m_bAutoRotateEnabled;     // Bool 29
  DWORD m_dwAnyRollInputOption;  // Dword 357: the input option that means any loaded roll
  DWORD m_dwAnyRollMediaType;    // Dword 358: the media type that takes any unprotected roll
  DWORD m_dwMediaDestination;
  WCHAR m_wszRollWidths[OEMPDEV_TEXT_CHARS];  // separated by ";"
  WCHAR m_wszMarginLayout[OEMPDEV_TEXT_CHARS];
  WCHAR m_wszMargins[OEMPDEV_TEXT_CHARS];
  BOOL m_bLightnessEnabled;
  DWORD m_dwGrayHighlightLevel;
  DWORD m_dwGrayHighlightX;
  DWORD m_dwGrayHighlightY;
  DWORD m_dwGrayMidtoneLevel;
  DWORD m_dwGrayMidtoneX;
  DWORD m_dwGrayMidtoneY;
  DWORD m_dwGrayShadowLevel;
  DWORD m_dwGrayShadowX;
  DWORD m_dwGrayShadowY;
  DWORD m_dwRedBrightness;
  DWORD m_dwGreenBrightness;
  DWORD m_dwBlueBrightness;
  DWORD m_dwLightness;
  DWORD m_eColorMode;  // 2 and 3 are grey output
  DWORD m_eColorManagement;
  DWORD m_eColorSpaceOption;
  DWORD m_eEmulatedPrinter;     // Enum 5
  DWORD m_dwJobState;           // spooler job id of the document
  DWORD m_eJobHeaderInfo;       // Enum 15: nonzero sends the header lines; 1 also the extra accounting text
  BOOL m_bJobAccountIdPresent;  // Bool 33: the job account id belongs in the accounting block
  WCHAR m_wszJobAccountId[OEMPDEV_TEXT_CHARS];  // String 14
  WCHAR m_wszDocumentName[OEMPDEV_DOCUMENT_NAME_CHARS];
  BOOL m_bRawSpooling;
  DWORD m_ePrintEnvironment;  // Enum 16, then the spooler's at StartDoc
  BOOL m_bPreview;
  BOOL m_bPreview2;
  WCHAR m_wszAppPath[OEMPDEV_TEXT_CHARS];
  WCHAR m_wszJobUuid[OEMPDEV_JOB_UUID_CHARS];
  BOOL m_bMirror;
  WCHAR m_wszMediaId[OEMPDEV_TEXT_CHARS];  // String 7: media type as decimal text
  DWORD m_dwPageCount;
  DWORD m_eEncoding;       // index of the text-encoding table of job and user names
  DWORD m_dwPrintQuality;  // Dword 330
  BOOL m_bRollWidthAutoRotate;
  DWORD m_eOrientation;           // 2 landscape
  DWORD m_dwAutoRotateRollWidth;  // micrometres
  BOOL m_bCollate;
  DWORD m_dwCopies;
  DWORD m_dwRotationOption;  // Dword 361: 1-3 and 5 let auto-rotate decide, 4 is 180, 6 is 270 degrees
  BOOL m_bReversePrintingOrder;
  BOOL m_bAttendedMode;
  DWORD m_eCopiesMode;
  BOOL m_bCollateScopeSupported;
  BOOL m_bPrintingOrderSupported;
  BOOL m_bFolderOutput;
  WCHAR m_wszUserNameOverride[OEMPDEV_TEXT_CHARS];
  WCHAR m_wszDocumentNameOverride[OEMPDEV_TEXT_CHARS];
  WCHAR m_wszPrivacyPin[OEMPDEV_TEXT_CHARS];
  DWORD m_dwPrivacyLevel;
  DWORD m_dwUserNameSource;                      // 2: the override
  DWORD m_dwDocumentNameSource;                  // 2: the override
  DWORD m_dwApplicationId;                       // flags of the printing application
  BOOL m_bStampOverlay;                          // Bool 47
  BYTE m_abStampData[OEMPDEV_STAMP_DATA_BYTES];  // Data 2
  WCHAR m_wszStampText[OEMPDEV_TEXT_CHARS];      // String 30
  DWORD m_dwPreviewResolution;
  DWORD m_dwMediaTypeStringId;
  DWORD m_dwColorManagementStringId;
  DWORD m_dwReservedStringId;  // Dword 371: a string id no importer writes
  DWORD m_dwMarginLayoutStringId;
  DWORD m_dwGlossEnhancerStringId;      // Dword 369
  DWORD m_dwPrintQualityLevelStringId;  // Dword 366
  DWORD m_dwInputSourceStringId;
  CProcessDDIEntry* m_pPreviewCapture;
  BOOL m_bPreviewPassEnabled;
  BOOL m_bRenderPass;  // 1 in the pass that prints
  BOOL m_bSleekMode;   // 0 object (vector) printing, 1 bitmap printing
  DWORD m_dwPageBandCount;
  DWORD m_dwBandDirection;  // 1 horizontal bands, 2 vertical strips
  DWORD m_ePdlType;         // 1 PCL5, 2 PCL6, 3 PostScript, 4 PCL3, 5 QX-GL/2, 6 PCL3GUI
  DWORD m_eMarginsPolicy;
  IPrintOemDriverUni* m_pSecondHelper;
  IPrintOemDriverUni* m_pOEMHelp;
  PFN m_apfnUnidrvHooks[OEMPDEV_UNIDRV_HOOKS];  // by driver function index
  DWORD m_dwPagesPerCopy;                       // escape 3883; 0 when not known
  WORD m_wDevmodePaperSize;
  BOOL m_bBorderless;  // Bool 14: the borderless margins layout
  DWORD m_dwFilterQuality;
  BOOL m_bRemoveMarginBWPages;       // RMBP mode: pages follow one another on the roll
  DWORD m_dwProductDataKey5Microns;  // Dword 319 x 254
  DWORD m_dwMinScaledWidth;          // Dword 326: lower limits of the scaling factors
  DWORD m_dwMinScaledHeight;         // Dword 327
  BOOL m_bInputSourceMargins;
  DWORD m_dwMaxResolution;
  DWORD m_eRasterCompression;
  LONG m_nSourceMarginLeft;
  LONG m_nSourceMarginRight;
  LONG m_nSourceMarginTop;
  LONG m_nSourceMarginBottom;
  LONG m_ePaperCategory;
  DWORD m_dwFirstPageFlag;                         // 1 until the first page has started
  WCHAR m_wszTargetPaperName[OEMPDEV_TEXT_CHARS];  // String 6
  DWORD m_dwChosenRollWidth;                       // micrometres, chosen by auto-rotate
  DWORD m_eFoldingMethod;
  DWORD m_dwPreviewPixelBudget;
  BOOL m_bProductDataKey25Set;  // Bool 45
  BOOL m_bMediaGroup9;          // Bool 46
  BOOL m_bStoredPreview;        // Bool 3
};

using TOemPdev = _TOemPdev;

// Readers rely on the widths of the fields; the record is filled with zero bytes before the export.
static_assert(sizeof(BOOL) == 4 && sizeof(WORD) == 2 && sizeof(DWORD) == 4);
static_assert(sizeof(_TOemPdev::m_abStampData) == 284);
static_assert(sizeof(_TOemPdev::m_apfnUnidrvHooks) == 99 * sizeof(void*));
