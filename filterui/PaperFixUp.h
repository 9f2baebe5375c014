// After a document-property call without UI was forwarded: the output devmode carries the input's
// paper again where the core driver changed it, or the paper the driver's own settings hold.
#pragma once

#include <winddiui.h>
#include <windows.h>

#include "common/settings/ITarnuSettingsManager.h"

// The three paper fields of a devmode (dmPaperSize, dmPaperLength, dmPaperWidth).
struct TPaperFields {
  SHORT size;
  SHORT length;  // tenths of a millimetre
  SHORT width;
  bool operator==(const TPaperFields&) const = default;
};

// pSettings: the settings of the input's private block, null when none could be read. Fields are
// only read and written within each devmode's own size and the caller's cbOut; the output devmode
// is changed in one step at the end, so a failure on the way leaves it as the core driver made it.
void VFixUpPaperFields(const DOCUMENTPROPERTYHEADER& header, ITarnuSettingsManager* pSettings);

// A length in micrometres as a devmode length: tenths of a millimetre rounded up, at most 32767.
SHORT MicronsToDevmodeLength(DWORD microns);
