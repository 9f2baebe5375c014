// The coded values some settings keys carry, named once for every library that reads or writes
// them: the page-description language (Enum 14), the paper sources (Dword 3, the options of the
// paper-source feature), the send-as-bitmap choice (Enum 17), the colour modes, the orientation
// (Enum 1), the scale mode (Enum 20), the copies mode (Enum 23) and the rotation option (Dword 361). The codes are
// unscoped enumerations of the width their keys and the private records store, so they compare
// with a value as it was read and store into a field without a cast.
#pragma once

#include <windows.h>

#include "common/settings/SettingsKeyCatalogue.h"

// EKeyEnum_SdPdlType: the page-description language of the job.
enum SettingsPdlType : DWORD {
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

// EKeyEnum_LfSendJobAsBitmap: the send-as-bitmap feature's option, or the preset when the product
// data has no such feature.
enum SettingsSendJobAsBitmap : LONG {
  kSendJobAsObjects = 1,
  kSendJobAsBitmap = 2,
  kSendJobAsBitmapPreset = 3,
};

// Whether a job whose settings hold this send-as-bitmap choice goes to the printer as bitmaps:
// only the objects choice asks for object (vector) printing. What a failed read means is the
// caller's to say.
constexpr bool SendsJobAsBitmap(LONG choice) { return choice != kSendJobAsObjects; }

// EKeyDword_PaperSourceOption: the paper-source options, which double as the bin numbers.
enum SettingsPaperSource : DWORD {
  kSourceAutomatic = 257,  // any loaded roll
  kSourceSheet = 258,
  kSourceTray = 259,
  kSourceFirstRoll = 400,
  kSourceLastRoll = 405,
};

// The colour mode (the render-mode index); true black and greyscale are grey output.
enum SettingsColorMode : DWORD {
  kColorModeColor = 1,
  kColorModeTrueBlack = 2,
  kColorModeGrayscale = 3,
  kColorModeBlackAndWhite = 4,
};

// EKeyEnum_UiOrientation.
enum SettingsOrientation : DWORD {
  kOrientationPortrait = 1,
  kOrientationLandscape = 2,
};

// Enum 20, the scale mode: fitting to the media prints on the paper the settings hold.
enum SettingsScaleMode : DWORD {
  kScaleModeFitToMedia = 2,
};

// Enum 23: who makes the copies.
enum SettingsCopiesMode : DWORD {
  kCopiesByJobLanguage = 1,   // the job header's COPIES
  kCopiesByPageLanguage = 2,  // the page language replicates the page
};

// EKeyDword_Feature4311Option, the rotation option: 1-3 and 5 let auto-rotate decide; 3 and 6 turn
// the left and bottom margins of the private devmode, 5 on a wide page from the automatic input or
// the tray.
enum SettingsRotationOption : DWORD {
  kRotationOptionNone = 1,
  kRotationOptionAutomatic = 2,
  kRotationOption90 = 3,
  kRotationOption180 = 4,
  kRotationOptionBySource = 5,
  kRotationOption270 = 6,
};
