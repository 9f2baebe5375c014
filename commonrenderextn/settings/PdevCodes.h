// The coded values of the private PDEV record's fields, named once for the whole plug-in; the
// codes the record copies from the settings (language, paper source, send-as-bitmap choice, colour,
// scale and copies modes, orientation, rotation option) are the settings' own. The record's fields keep the width its
// layout fixes, so each set of codes is an unscoped enumeration of that width: it compares with the field as it stands
// and stores into it without a cast.
#pragma once

#include <windows.h>

#include "common/settings/SettingsValueCodes.h"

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

// m_ePrintEnvironment, the print environment taken from the spooler's job at StartDoc: 0 until then.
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

// m_dwPrivacyLevel: the job stored at the printer until its PIN is typed there.
enum PdevPrivacyLevel : DWORD {
  kPrivacyLevelPin = 4,
};

// m_dwFirstPageFlag.
enum PdevFirstPageFlag : DWORD {
  kFirstPageStarted = 0,
  kFirstPagePending = 1,
};

// Dots per inch wherever neither the settings nor the surface give a resolution.
constexpr LONG kDefaultResolution = 300;
