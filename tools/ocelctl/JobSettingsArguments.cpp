#include "tools/ocelctl/JobSettingsArguments.h"

#include <algorithm>
#include <cstdlib>

#include "common/featureids/FeatureIds.h"
#include "common/jobstorage/StoredJobPin.h"
#include "tools/ocelctl/CommandReport.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

// The settings named on the command line and the driver's features they choose in.
constexpr struct {
  const char* option;
  DWORD feature;
} kNamedSettings[] = {
    // A QuickSet first, so that the settings named beside it are chosen over its values.
    {"--quickset", kFeatureQuickSets},    {"--paper", TARNU_FEATURE_PAPERSIZE},
    {"--media", TARNU_FEATURE_MEDIATYPE}, {"--quality", TARNU_FEATURE_PRINTQUALITY},
    {"--color", kFeatureColor},           {"--orientation", TARNU_FEATURE_ORIENTATION},
    {"--mode", kFeaturePrintMode},        {"--source", TARNU_FEATURE_PAPER_SOURCE},
    {"--resolution", kFeatureResolution},
};

// The layout settings named by a word of their own, each word standing for an option of the
// feature (by the option's name in the driver's data).
struct WordSetting {
  const char* option;
  DWORD feature;
  std::vector<std::pair<std::string, std::string>> words;  // word -> option name
};

const std::vector<WordSetting>& WordSettings() {
  static const std::vector<WordSetting> settings = {
      {"--rotate",
       kFeatureRotation,
       {{"auto", "AutoRotate"}, {"0", "Rotate0"}, {"90", "Rotate90"}, {"180", "Rotate180"}, {"270", "Rotate270"}}},
      {"--page-order", kFeaturePageOrder, {{"first", "FrontToBack"}, {"last", "BackToFront"}}},
      {"--cutter", kFeatureCutter, {{"on", "On"}, {"off", "Off"}}},
      {"--store",
       kFeatureJobStorage,
       {{"off", "Off"},
        {"print-and-store", "PrintAndStore"},
        {"store-only", "StoreOnly"},
        {JobSettingsArguments::kStoreUnderPin, "StoreWithPIN"}}},
  };
  return settings;
}

// How the page is sized on the paper: as it is, on another paper, or by a percentage.
constexpr char kPrintDocumentOn[] = "PrintDocumentOn";
constexpr char kScaleByPercent[] = "Scale";
constexpr char kBorderlessOn[] = "On";

}  // namespace

std::vector<Arguments::Option> JobSettingsArguments::Options() {
  std::vector<Arguments::Option> options{{"--scale"}, {"--fit-to"}, {"--borderless", false}};
  for (const auto& setting : kNamedSettings) options.push_back({setting.option});
  for (const WordSetting& setting : WordSettings()) options.push_back({setting.option});
  return options;
}

std::string JobSettingsArguments::Parse(const Arguments& args, JobSettings& settings) {
  for (const auto& setting : kNamedSettings) {
    if (const auto value = args.Value(setting.option)) settings.choices.emplace_back(setting.feature, *value);
  }
  for (const WordSetting& setting : WordSettings()) {
    const auto value = args.Value(setting.option);
    if (!value) continue;
    const auto word = std::find_if(setting.words.begin(), setting.words.end(),
                                   [&](const auto& entry) { return entry.first == *value; });
    if (word == setting.words.end()) {
      std::vector<std::string> words;
      for (const auto& entry : setting.words) words.push_back(entry.first);
      return CommandReport::BadValue(setting.option, *value,
                                     ToolTexts::Text(ToolText::Expected, {CommandReport::Alternatives(words)}));
    }
    settings.choices.emplace_back(setting.feature, word->second);
  }
  const auto scale = args.Value("--scale");
  const auto fitTo = args.Value("--fit-to");
  if (scale && fitTo) return "--scale and --fit-to exclude each other";
  if (scale) {
    if (const std::string ambiguous = CommandReport::AmbiguousNumber(*scale); !ambiguous.empty()) {
      return CommandReport::BadValue("--scale", *scale, ambiguous);
    }
    char* end = nullptr;
    const long long percent = std::strtoll(scale->c_str(), &end, 10);
    // The printer's own range is asked of the driver's model.
    if (scale->empty() || *end != 0 || percent < 1 || percent > 100000) {
      return CommandReport::BadValue("--scale", *scale,
                                     ToolTexts::Text(ToolText::Expected, {ToolTexts::Text(ToolText::APercentage)}));
    }
    settings.choices.emplace_back(kFeatureResizingOptions, kScaleByPercent);
    settings.numbers.emplace_back(kFeatureScale, static_cast<LONG>(percent));
  }
  if (fitTo) {
    // Without a document paper the pages are laid on the paper they are fitted to, not on the one
    // the preferences hold.
    if (!args.Value("--paper")) settings.choices.emplace_back(TARNU_FEATURE_PAPERSIZE, *fitTo);
    settings.choices.emplace_back(kFeatureResizingOptions, kPrintDocumentOn);
    settings.choices.emplace_back(kFeatureTargetPaper, *fitTo);
  }
  if (args.Has("--borderless")) settings.choices.emplace_back(kFeatureBorderlessPrinting, kBorderlessOn);
  return std::string();
}

std::string JobSettingsArguments::PinRule() { return ToolTexts::Text(ToolText::PinRule); }

bool JobSettingsArguments::IsPin(const std::string& text) { return StoredJobPin::IsPin(Utf8ToWide(text)); }
