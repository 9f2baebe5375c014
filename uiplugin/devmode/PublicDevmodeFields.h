// The public devmode fields that mirror one feature each: a feature's reported index (the value
// applications see, such as a DMBIN or DMMEDIA number) written into its field with its dmFields
// bit, and the private block's mirror of the public fields that the document events compare with.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include "common/devmode/TPrivateDm.h"

namespace PublicDevmodeFields {

// Option 1 of the colour feature (kFeatureColor) prints in colour, every other option (greyscale,
// black and white) in one colour.
constexpr LONG ColorOption = 1;

// A 16-bit index as the signed number the 32-bit fields hold.
LONG SignExtend(DWORD value);

// Writes the index of a feature whose public field takes it as it is: orientation, paper source,
// media type, the two colour-matching fields, the TrueType option, collate (index 1 is "off"),
// copies and colour (dmColor). False, with nothing written, for any other feature.
bool SetFromReportedIndex(DEVMODEW& devmode, DWORD featureId, LONG index);

// The public fields into the block's mirror, as the settings were last applied: paper size,
// orientation, media type, paper source, collate, copies and both colour-matching fields; the
// print quality only when it is a resolution (above 0).
void CopyToMirror(const DEVMODEW& devmode, _TPrivateDm& block);

// A public field an application may set behind the driver's back: the feature it chooses, its
// dmFields bit, its value as the feature's reported index, and the block's mirror of it.
struct ApplicationField {
  DWORD featureId;
  DWORD fieldBit;
  LONG (*publicValue)(const DEVMODEW&);
  LONG (*mirrorValue)(const _TPrivateDm&);
};

// Orientation, media type, paper source, resolution, paper size, the two colour-matching fields,
// collate (index 2 on, 1 off) and copies.
extern const ApplicationField ApplicationFields[9];

// The one rule by which a devmode's public field changes the settings its block holds, on every
// road that reads both (document events, PrintTicket conversions, property sheets): a field whose
// dmFields bit is set, that is not negative and that differs from the block's mirror is the
// application's choice; the index is then set and true returned. Otherwise the block's own choice
// stands: a field whose bit is clear holds nothing the application chose, whatever its value.
bool ApplicationChoice(const DEVMODEW& devmode, const _TPrivateDm& block, const ApplicationField& field, LONG* index);

}  // namespace PublicDevmodeFields
