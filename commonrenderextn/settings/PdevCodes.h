// The coded values of the private PDEV record's fields, named once for the whole plug-in. The
// record's fields keep the width its layout fixes, so each set of codes is an unscoped enumeration
// of that width: it compares with the field as it stands and stores into it without a cast.
#pragma once

#include <windows.h>

// m_ePdlType: the page-description language of the job.
enum PdevPdlType : DWORD {
  kPdlPcl5 = 1,
  kPdlPcl6 = 2,
  kPdlPostScript = 3,
  kPdlPcl3 = 4,  // announced to the printer as PCL3GUI
  kPdlQxGl2 = 5,
  kPdlPcl3Gui = 6,
};

// PCL3 and PCL3GUI jobs are written by the raster (GUI) device; every other language by the
// object device.
constexpr bool IsPcl3GuiLanguage(DWORD pdl) { return pdl == kPdlPcl3 || pdl == kPdlPcl3Gui; }

// The settings' "send job as bitmap" choice that m_bSleekMode is derived from: 1 asks for object
// (vector) printing, any other value for sleek (bitmap) printing; 3 is what a failed read leaves.
enum PdevSendJobAsBitmap : LONG {
  kSendJobAsObjects = 1,
  kSendJobAsBitmapPreset = 3,
};

// m_eColorMode: the RENDERMODE index; true black and greyscale are grey output.
enum PdevColorMode : DWORD {
  kColorModeColor = 1,
  kColorModeTrueBlack = 2,
  kColorModeGrayscale = 3,
  kColorModeBlackAndWhite = 4,
};

// m_eScaleMode.
enum PdevScaleMode : DWORD {
  kScaleModeFitToMedia = 2,
};

// m_ePaperCategory: the roll categories.
enum PdevPaperCategory : LONG {
  kPaperCategoryRoll = 2,
  kPaperCategoryOtherRoll = 6,
};

// m_dwBandDirection: 0 until the first band of a page is cut.
enum PdevBandDirection : DWORD {
  kBandsHorizontal = 1,
  kBandsVertical = 2,
};

// m_eOrientation.
enum PdevPageOrientation : DWORD {
  kOrientationPortrait = 1,
  kOrientationLandscape = 2,
};

// m_dwDword361, the rotation option: 1-3 and 5 let auto-rotate decide.
enum PdevRotationOption : DWORD {
  kRotationOptionNone = 1,
  kRotationOptionAutomatic = 2,
  kRotationOption90 = 3,
  kRotationOption180 = 4,
  kRotationOptionBySource = 5,
  kRotationOption270 = 6,
};

// m_eCopiesMode: who makes the copies.
enum PdevCopiesMode : DWORD {
  kCopiesByJobLanguage = 1,   // the job header's COPIES
  kCopiesByPageLanguage = 2,  // the page language replicates the page
};

// m_eEnum16, the print environment taken from the spooler's job at StartDoc: 0 until then.
enum PdevPrintEnvironment : DWORD {
  kPrintEnvironmentRaw = 1,
  kPrintEnvironmentRenderedBySpooler = 2,
};

// m_dwUserNameSource and m_dwDocumentNameSource.
enum PdevNameSource : DWORD {
  kNameFromJob = 1,
  kNameFromOverride = 2,
};

// m_eEncoding: the index of the text-encoding table of job and user names.
enum PdevTextEncoding : DWORD {
  kEncodingUtf8 = 1,
};

// m_dwMediaDestination.
enum PdevMediaDestination : DWORD {
  kDestinationFolder = 2,
  kDestinationDefault = 3,
  kDestinationFoldingAccessory = 6,
};

// Input sources (m_dwInputSourceOption and the settings' input source).
enum PdevInputSource : DWORD {
  kSourceAutomatic = 257,
  kSourceSheet = 258,
  kSourceTray = 259,
};

// m_dwFirstPageFlag.
enum PdevFirstPageFlag : DWORD {
  kFirstPageStarted = 0,
  kFirstPagePending = 1,
};

// Dots per inch wherever neither the settings nor the surface give a resolution.
constexpr LONG kDefaultResolution = 300;
