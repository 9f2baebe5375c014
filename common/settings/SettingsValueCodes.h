// The coded values some settings keys carry, named once for every library that reads or writes
// them: the page-description language (Enum 14), the paper sources (Dword 3, the options of the
// paper-source feature), the send-as-bitmap choice (Enum 17) and the colour modes. The codes are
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
