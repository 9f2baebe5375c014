/*
 * Translates between the public devmode's fields and the index values of features, in both
 * directions. CopyToMirror records the public values in the private block, and ApplicationChoice
 * later compares a devmode with that record to find what an application changed. The comparison
 * works only if the table's two readers and CopyToMirror treat a field alike, so a change to one
 * of them must be made in the others too.
 */
#include "uiplugin/devmode/PublicDevmodeFields.h"

#include "common/featureids/FeatureIds.h"

namespace PublicDevmodeFields {

namespace {

// dmColor's two values (the platform's DMCOLOR_MONOCHROME and DMCOLOR_COLOR).
constexpr SHORT kMonochrome = 1;
// The devmode's numbering runs opposite to the feature's: option 1 is colour and becomes 2 here,
// while the other options become 1.
constexpr SHORT kDevmodeColor = 2;

}  // namespace

// Keeps the low 16 bits only: 0xFFFE becomes -2 and 0x10003 becomes 3. Without this a negative
// index held in a DWORD field would read as a large positive one and pass the sign test in
// ApplicationChoice.
LONG SignExtend(DWORD value) { return static_cast<LONG>(static_cast<SHORT>(value & 0xFFFF)); }

// The rows are not the same set SetFromReportedIndex writes: resolution and paper size appear only
// here, TrueType and colour only there. Collate is turned into index 2 or 1 on both sides, so any
// two nonzero values compare as equal.
const ApplicationField ApplicationFields[9] = {
    {kFeatureOrientation, DM_ORIENTATION, [](const DEVMODEW& d) -> LONG { return d.dmOrientation; },
     [](const _TPrivateDm& b) -> LONG { return b.lPublicOrientation; }},
    {kFeatureMediaType, DM_MEDIATYPE, [](const DEVMODEW& d) -> LONG { return SignExtend(d.dmMediaType); },
     [](const _TPrivateDm& b) -> LONG { return static_cast<LONG>(b.dwPublicMediaType); }},
    {kFeaturePaperSource, DM_DEFAULTSOURCE, [](const DEVMODEW& d) -> LONG { return d.dmDefaultSource; },
     [](const _TPrivateDm& b) -> LONG { return b.lPublicDefaultSource; }},
    {kFeatureResolution, DM_PRINTQUALITY, [](const DEVMODEW& d) -> LONG { return d.dmPrintQuality; },
     [](const _TPrivateDm& b) -> LONG { return b.lPublicPrintQuality; }},
    {kFeaturePaperSize, DM_PAPERSIZE, [](const DEVMODEW& d) -> LONG { return d.dmPaperSize; },
     [](const _TPrivateDm& b) -> LONG { return b.lPublicPaperSize; }},
    {kFeatureColorMatchingIntent, DM_ICMINTENT, [](const DEVMODEW& d) -> LONG { return SignExtend(d.dmICMIntent); },
     [](const _TPrivateDm& b) -> LONG { return static_cast<LONG>(b.dwPublicICMIntent); }},
    {kFeatureColorMatchingMethod, DM_ICMMETHOD, [](const DEVMODEW& d) -> LONG { return SignExtend(d.dmICMMethod); },
     [](const _TPrivateDm& b) -> LONG { return static_cast<LONG>(b.dwPublicICMMethod); }},
    {kFeatureCollate, DM_COLLATE, [](const DEVMODEW& d) -> LONG { return d.dmCollate != 0 ? 2 : 1; },
     [](const _TPrivateDm& b) -> LONG { return b.dwCollate != 0 ? 2 : 1; }},
    {kFeatureCopies, DM_COPIES, [](const DEVMODEW& d) -> LONG { return d.dmCopies; },
     [](const _TPrivateDm& b) -> LONG { return b.lPublicCopies; }},
};

// With copies at 3, the bit set and a mirror of 1, the index becomes 3. On false the caller's
// index is left as it was.
bool ApplicationChoice(const DEVMODEW& devmode, const _TPrivateDm& block, const ApplicationField& field, LONG* index) {
  if ((devmode.dmFields & field.fieldBit) == 0) return false;
  const LONG value = field.publicValue(devmode);
  // The sign test also turns away a quality level such as -4, which is no resolution index.
  if (value < 0 || value == field.mirrorValue(block)) return false;
  *index = value;
  return true;
}

// Each case sets value and dmFields bit together, since a reader that finds the bit clear ignores
// the value.
bool SetFromReportedIndex(DEVMODEW& devmode, DWORD featureId, LONG index) {
  switch (featureId) {
    case kFeatureOrientation:
      devmode.dmOrientation = static_cast<SHORT>(index);
      devmode.dmFields |= DM_ORIENTATION;
      return true;
    case kFeaturePaperSource:
      devmode.dmDefaultSource = static_cast<SHORT>(index);
      devmode.dmFields |= DM_DEFAULTSOURCE;
      return true;
    case kFeatureMediaType:
      devmode.dmMediaType = static_cast<DWORD>(SignExtend(static_cast<DWORD>(index)));
      devmode.dmFields |= DM_MEDIATYPE;
      return true;
    case kFeatureColorMatchingIntent:
      devmode.dmICMIntent = static_cast<DWORD>(SignExtend(static_cast<DWORD>(index)));
      devmode.dmFields |= DM_ICMINTENT;
      return true;
    case kFeatureColorMatchingMethod:
      devmode.dmICMMethod = static_cast<DWORD>(SignExtend(static_cast<DWORD>(index)));
      devmode.dmFields |= DM_ICMMETHOD;
      return true;
    case kFeatureTrueTypeFont:
      devmode.dmTTOption = static_cast<SHORT>(index);
      devmode.dmFields |= DM_TTOPTION;
      return true;
    case kFeatureCollate:
      // Any index but 1 switches collating on, so index 2 gives 1 and the table reads that back as
      // 2.
      devmode.dmCollate = index != 1 ? 1 : 0;
      devmode.dmFields |= DM_COLLATE;
      return true;
    case kFeatureCopies:
      devmode.dmCopies = static_cast<SHORT>(index);
      devmode.dmFields |= DM_COPIES;
      return true;
    case kFeatureColor:
      devmode.dmColor = index == ColorOption ? kDevmodeColor : kMonochrome;
      devmode.dmFields |= DM_COLOR;
      return true;
    // Resolution and paper size end here too, so a caller has to handle them itself when it gets
    // false.
    default:
      return false;
  }
}

void CopyToMirror(const DEVMODEW& devmode, _TPrivateDm& block) {
  block.lPublicPaperSize = devmode.dmPaperSize;
  block.lPublicOrientation = devmode.dmOrientation;
  // Extended exactly as the table's reader does it, so an untouched value compares equal at the
  // next check.
  block.dwPublicMediaType = static_cast<DWORD>(SignExtend(devmode.dmMediaType));
  block.lPublicDefaultSource = devmode.dmDefaultSource;
  block.dwCollate = static_cast<DWORD>(static_cast<LONG>(devmode.dmCollate));
  block.lPublicCopies = devmode.dmCopies;
  // With a level such as -4, or with 0, the mirror keeps the last resolution, and a later return
  // to that same resolution is not taken for a change.
  if (devmode.dmPrintQuality > 0) block.lPublicPrintQuality = devmode.dmPrintQuality;
  // The colour-matching pair too: a mirror left at 0 would make an application's own values look
  // changed behind the driver's back at every document event.
  block.dwPublicICMIntent = static_cast<DWORD>(SignExtend(devmode.dmICMIntent));
  block.dwPublicICMMethod = static_cast<DWORD>(SignExtend(devmode.dmICMMethod));
}

}  // namespace PublicDevmodeFields
