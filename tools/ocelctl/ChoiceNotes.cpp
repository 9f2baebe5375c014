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

constexpr Note kNotes[] = {
    {kFeaturePrintQuality, kQualityCustom,
     "the print quality level and print mode as chosen apart; the preview names it"},
    {kFeatureAutorotate, 0,
     "whether a program's print ticket lets the page be turned; the job turns pages by Rotation"},
    {kFeatureBorderlessMode, kBorderlessManually,
     "the page is not enlarged to cover the paper's edges; the preview and print ticket show it"},
    {kFeatureRotation, kRotationAutomatic, "the driver turns a page by a quarter when it then fits the roll"},
    {kFeatureCalibrationInUse, 0, "follows Color management, for print tickets; the job takes Color management"},
    {kFeatureCalibrationFromApplication, 0,
     "follows Color management, for print tickets; the job takes Color management"},
};

struct Waiting {
  DWORD feature;
  ChoiceNotes::Switch on;
};

constexpr Waiting kWaiting[] = {
    {kFeatureTargetPaper, {kFeatureResizingOptions, kPrintDocumentOn}},
    {kFeatureScale, {kFeatureResizingOptions, kPercentOfActualSize}},
    {kFeatureLightness, {kFeatureAdvancedColorAdjustments, kOn}},
    {kFeatureCyanRed, {kFeatureAdvancedColorAdjustments, kOn}},
    {kFeatureMagentaGreen, {kFeatureAdvancedColorAdjustments, kOn}},
    {kFeatureYellowBlue, {kFeatureAdvancedColorAdjustments, kOn}},
};

}  // namespace

const char* ChoiceNotes::What(DWORD featureId, DWORD optionId) {
  for (const Note& note : kNotes) {
    if (note.feature == featureId && note.option == optionId) return note.what;
  }
  return nullptr;
}

std::optional<ChoiceNotes::Switch> ChoiceNotes::SwitchOf(DWORD featureId) {
  for (const Waiting& waiting : kWaiting) {
    if (waiting.feature == featureId) return waiting.on;
  }
  return std::nullopt;
}

DWORD ChoiceNotes::Follows(DWORD featureId) {
  // The media group is the chosen medium's: a group chosen apart would contradict it.
  return featureId == TARNU_FEATURE_MEDIA_GROUP ? TARNU_FEATURE_MEDIATYPE : 0;
}

bool ChoiceNotes::IsUnitToggle(DWORD featureId) {
  return featureId == kFeaturePaperDimensions || featureId == kFeatureTargetDimensions ||
         featureId == kFeaturePaperSizeShown;
}
