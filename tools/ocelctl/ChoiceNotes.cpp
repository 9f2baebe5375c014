#include "tools/ocelctl/ChoiceNotes.h"

#include "common/featureids/FeatureIds.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

struct Note {
  DWORD feature;
  DWORD option;  // 0: the feature
  const char* what;
};

// Options by their data-file numbers.
constexpr DWORD kPrintDocumentOn = 2;
constexpr DWORD kPercentOfActualSize = 3;
constexpr DWORD kOn = 2;
constexpr DWORD kQualityCustom = 4;
constexpr DWORD kBorderlessManually = 2;
constexpr DWORD kRotationAutomatic = 2;
constexpr DWORD kGrayscale = 3;
constexpr DWORD kNoSet = 11;

constexpr Note kNotes[] = {
    {kFeaturePrintQuality, kQualityCustom,
     "the print quality level and print mode as chosen apart; the preview names it"},
    {kFeatureAutorotate, 0,
     "whether a program's print ticket lets the page be turned; the job turns pages by Rotation"},
    {kFeatureBorderlessMode, kBorderlessManually,
     "the page is not enlarged to cover the paper's edges; the preview and print ticket show it"},
    {kFeatureRotation, kRotationAutomatic, "the driver turns a page by a quarter when it then fits the roll"},
    {kFeatureResizingOptions, kPercentOfActualSize, "prints the page at Scale; at 100 it is the actual size"},
    {kFeatureAdvancedColorAdjustments, 0, "sends the lightness and balances below, which print as set once moved"},
    {kFeatureQuickSets, kNoSet, "no set: the settings as they are chosen"},
    {kFeatureOversizePapers, 0,
     "the oversize papers are for applications, which ask for one by its paper number, whatever this says; no "
     "paper list offers them"},
    {kFeaturePaperDimensions, 0, "the paper's size, shown in the unit chosen here"},
    {kFeatureTargetDimensions, 0, "the printed page's size, shown in the unit chosen here"},
    {kFeaturePaperSizeShown, 0, "the paper's size in the layout page, shown in the unit chosen here"},
    {kFeatureShowPreviewBeforePrinting, 0,
     "opens the preview before the job is printed; offered for a printer on a USB or network port"},
    {kFeatureBidirectionalCommunication, 0, "whether the driver asks the printer about its media and state"},
    {kFeatureCheckPrinterModel, 0,
     "which model's data the driver uses: its own or the one the printer reports; chosen on the printing "
     "preferences' pages"},
    {kFeaturePreviewPass, 0, "the job is captured for a preview, then printed as it is"},
    {kFeatureTrueTypeFont, 0,
     "prints a TrueType font with the printer's own font the font substitution names; for printers with fonts of "
     "their own"},
    {kFeaturePreviewAsEPS, 0,
     "the job asks the printer for an EPS preview; offered for a printer on the maker's large-format port"},
    {kFeatureOneColorBalanceForAllTones, 0, "whether one colour point of the greyscale pads serves all three tones"},
    {kFeatureResetGrayscaleAdjustments, 0, "a button of the pages: puts the greyscale adjustments back"},
    {kFeatureCalibrationInUse, 0, "follows Color management, for print tickets; the job takes Color management"},
    {kFeatureCalibrationFromApplication, 0,
     "follows Color management, for print tickets; the job takes Color management"},
    // The colour-matching choices are the public settings' fields for applications, which match
    // colours before the driver sees the page; no step of the driver's job reads them, nor the
    // rendering intent, which only the settings keep.
    {kFeatureRenderingIntent, 0, "kept with the settings only; it does not change the driver's job"},
    {kFeatureColorMatchingIntent, 0,
     "kept in the settings' colour-matching fields for applications; it does not change the driver's job"},
    {kFeatureColorMatchingMethod, 0,
     "kept in the settings' colour-matching fields for applications; it does not change the driver's job"},
};

struct Waiting {
  DWORD feature;
  ChoiceNotes::Switch on;
};

constexpr ChoiceNotes::Switch kColourAdjustmentsOn = {kFeatureAdvancedColorAdjustments, kOn};
constexpr ChoiceNotes::Switch kGreyscale = {kFeatureColor, kGrayscale};
constexpr ChoiceNotes::Switch kStampOn = {kFeatureStamp, kOn};

// A feature listed twice waits for both switches.
constexpr Waiting kWaiting[] = {
    {kFeatureTargetPaper, {kFeatureResizingOptions, kPrintDocumentOn}},
    {kFeatureScale, {kFeatureResizingOptions, kPercentOfActualSize}},
    {kFeatureLightness, kColourAdjustmentsOn},
    {kFeatureCyanRed, kColourAdjustmentsOn},
    {kFeatureMagentaGreen, kColourAdjustmentsOn},
    {kFeatureYellowBlue, kColourAdjustmentsOn},
    // What the stamp prints, where and with which font, is drawn once the stamp is on.
    {kFeatureStampText, kStampOn},
    {kFeatureStampPosition, kStampOn},
    {kFeatureStampOnFirstPageOnly, kStampOn},
    {kFeatureStampFont, kStampOn},
    // The greyscale adjustments are sent while the adjustments are on and greyscale is printed.
    {kFeatureOneColorBalanceForAllTones, kColourAdjustmentsOn},
    {kFeatureOneColorBalanceForAllTones, kGreyscale},
    {kFeatureGrayscaleLightness, kColourAdjustmentsOn},
    {kFeatureGrayscaleLightness, kGreyscale},
    {kFeatureHighlights, kColourAdjustmentsOn},
    {kFeatureHighlights, kGreyscale},
    {kFeatureMidtones, kColourAdjustmentsOn},
    {kFeatureMidtones, kGreyscale},
    {kFeatureShadows, kColourAdjustmentsOn},
    {kFeatureShadows, kGreyscale},
    {kFeatureMidtoneColorX, kColourAdjustmentsOn},
    {kFeatureMidtoneColorX, kGreyscale},
    {kFeatureMidtoneColorY, kColourAdjustmentsOn},
    {kFeatureMidtoneColorY, kGreyscale},
    {kFeatureHighlightColorX, kColourAdjustmentsOn},
    {kFeatureHighlightColorX, kGreyscale},
    {kFeatureHighlightColorY, kColourAdjustmentsOn},
    {kFeatureHighlightColorY, kGreyscale},
    {kFeatureShadowColorX, kColourAdjustmentsOn},
    {kFeatureShadowColorX, kGreyscale},
    {kFeatureShadowColorY, kColourAdjustmentsOn},
    {kFeatureShadowColorY, kGreyscale},
};

}  // namespace

const char* ChoiceNotes::What(DWORD featureId, DWORD optionId) {
  for (const Note& note : kNotes) {
    if (note.feature == featureId && note.option == optionId) return note.what;
  }
  return nullptr;
}

std::vector<ChoiceNotes::Switch> ChoiceNotes::SwitchesOf(DWORD featureId) {
  std::vector<Switch> switches;
  for (const Waiting& waiting : kWaiting) {
    if (waiting.feature == featureId) switches.push_back(waiting.on);
  }
  return switches;
}

DWORD ChoiceNotes::Follows(DWORD featureId) {
  // The media group is the chosen medium's: a group chosen apart would contradict it.
  return featureId == TARNU_FEATURE_MEDIA_GROUP ? TARNU_FEATURE_MEDIATYPE : 0;
}

bool ChoiceNotes::IsUnitToggle(DWORD featureId) {
  return featureId == kFeaturePaperDimensions || featureId == kFeatureTargetDimensions ||
         featureId == kFeaturePaperSizeShown;
}
