#include "tools/ocelctl/ChoiceNotes.h"

#include "common/featureids/FeatureIds.h"
#include "tools/ocelctl/ToolTexts.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

struct Note {
  DWORD feature;
  DWORD option;  // 0: the feature
  ToolText what;
  DWORD named;  // the feature whose name the text takes, 0: none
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
    {kFeaturePrintQuality, kQualityCustom, ToolText::NoteCustomQuality, 0},
    {kFeatureAutorotate, 0, ToolText::NoteAutorotate, kFeatureRotation},
    {kFeatureBorderlessMode, kBorderlessManually, ToolText::NoteBorderlessManually, 0},
    {kFeatureRotation, kRotationAutomatic, ToolText::NoteRotationAutomatic, 0},
    {kFeatureResizingOptions, kPercentOfActualSize, ToolText::NotePercent, kFeatureScale},
    {kFeatureAdvancedColorAdjustments, 0, ToolText::NoteColorAdjustments, 0},
    {kFeatureQuickSets, kNoSet, ToolText::NoteNoSet, 0},
    {kFeatureOversizePapers, 0, ToolText::NoteOversizePapers, 0},
    {kFeaturePaperDimensions, 0, ToolText::NotePaperDimensions, 0},
    {kFeatureTargetDimensions, 0, ToolText::NoteTargetDimensions, 0},
    {kFeaturePaperSizeShown, 0, ToolText::NotePaperSizeShown, 0},
    {kFeatureShowPreviewBeforePrinting, 0, ToolText::NotePreviewBeforePrinting, 0},
    {kFeatureBidirectionalCommunication, 0, ToolText::NoteBidirectional, 0},
    {kFeatureCheckPrinterModel, 0, ToolText::NoteCheckPrinterModel, 0},
    {kFeaturePreviewPass, 0, ToolText::NotePreviewPass, 0},
    {kFeatureTrueTypeFont, 0, ToolText::NoteTrueTypeFont, 0},
    {kFeaturePreviewAsEPS, 0, ToolText::NotePreviewAsEps, 0},
    {kFeatureOneColorBalanceForAllTones, 0, ToolText::NoteOneBalance, 0},
    {kFeatureResetGrayscaleAdjustments, 0, ToolText::NoteResetGrayscale, 0},
    {kFeatureCalibrationInUse, 0, ToolText::NoteFollowsForTickets, kFeatureColorManagement},
    {kFeatureCalibrationFromApplication, 0, ToolText::NoteFollowsForTickets, kFeatureColorManagement},
    // The colour-matching choices are the public settings' fields for applications, which match
    // colours before the driver sees the page; no step of the driver's job reads them, nor the
    // rendering intent, which only the settings keep.
    {kFeatureRenderingIntent, 0, ToolText::NoteRenderingIntent, 0},
    {kFeatureColorMatchingIntent, 0, ToolText::NoteColorMatching, 0},
    {kFeatureColorMatchingMethod, 0, ToolText::NoteColorMatching, 0},
};

struct Waiting {
  DWORD feature;
  ChoiceNotes::Switch on;
};

constexpr ChoiceNotes::Switch kColourAdjustmentsOn = {kFeatureAdvancedColorAdjustments, kOn};
constexpr ChoiceNotes::Switch kGreyscale = {kFeatureColor, kGrayscale};
constexpr ChoiceNotes::Switch kStampOn = {kFeatureStamp, kOn};
constexpr ChoiceNotes::Switch kBorderlessOn = {kFeatureBorderlessPrinting, kOn};

// A feature listed twice waits for both switches.
constexpr Waiting kWaiting[] = {
    {kFeatureTargetPaper, {kFeatureResizingOptions, kPrintDocumentOn}},
    {kFeatureScale, {kFeatureResizingOptions, kPercentOfActualSize}},
    // How a borderless page fills the paper: a bordered job has no edge to trim or enlarge.
    {kFeatureBorderlessMode, kBorderlessOn},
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

std::string ChoiceNotes::What(DWORD featureId, DWORD optionId, const std::function<std::string(DWORD)>& nameOf) {
  for (const Note& note : kNotes) {
    if (note.feature == featureId && note.option == optionId) {
      return ToolTexts::Text(note.what, {note.named != 0 ? nameOf(note.named) : std::string()});
    }
  }
  return std::string();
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
