#include "tools/ocelctl/PaperRangeCheck.h"

#include <winspool.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/featureids/FeatureIds.h"
#include "tools/ocelctl/PreferencesModel.h"
#include "tools/ocelctl/RollFitWarning.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"
#include "common/identity/RegionalNumbers.h"

namespace {

constexpr double kMicrometresPerInch = 25400.0;
constexpr LONG kMicrometresPerTenth = 100;
// A paper this much smaller or larger than an extent is that extent (a tenth of a millimetre
// rounded either way).
constexpr double kSameExtent = 50;

// The settings' scale in percent, if they give one.
std::optional<LONG> ScaleOf(const JobSettings& settings) {
  const auto scale = std::find_if(settings.numbers.begin(), settings.numbers.end(),
                                  [](const auto& number) { return number.first == kFeatureScale; });
  if (scale == settings.numbers.end()) return std::nullopt;
  return scale->second;
}

}  // namespace

SIZEL PaperRangeCheck::Extent(WORD capability, std::optional<SIZEL>& kept) {
  if (!kept) {
    // The width in the low word, the length in the high word, in tenths of a millimetre.
    const int packed = DeviceCapabilitiesW(Utf8ToWide(m_printerName).c_str(), nullptr, capability, nullptr, nullptr);
    const auto word = static_cast<DWORD>(std::max(packed, 0));
    kept = SIZEL{static_cast<LONG>((word & 0xFFFF) * kMicrometresPerTenth),
                 static_cast<LONG>((word >> 16) * kMicrometresPerTenth)};
  }
  return *kept;
}

PaperRangeCheck::Extents PaperRangeCheck::PrinterExtents() {
  return Extents{Extent(DC_MINEXTENT, m_smallest), Extent(DC_MAXEXTENT, m_largest)};
}

std::string PaperRangeCheck::Problem(const std::string& subject, double across, const std::string& qualifier) {
  const double widest = Extent(DC_MAXEXTENT, m_largest).cx;
  if (widest <= 0 || across <= widest) return std::string();
  return ToolTexts::Text(ToolText::WiderThanWidest, {subject, RegionalNumbers::Decimal(across / 1000, 1), qualifier,
                                                     RegionalNumbers::Decimal(widest / 1000, 1),
                                                     RegionalNumbers::Decimal(widest / kMicrometresPerInch, 1)});
}

std::string PaperRangeCheck::Scaled(SIZEL paper, const JobSettings& settings) {
  const std::optional<LONG> scale = ScaleOf(settings);
  if (!scale) return std::string();
  return Problem(ToolTexts::Text(ToolText::ScaledPageIs, {std::to_string(*scale)}),
                 static_cast<double>(std::min(paper.cx, paper.cy)) * *scale / 100,
                 ToolTexts::Text(ToolText::AtItsNarrowest));
}

std::string PaperRangeCheck::Turned(SIZEL paper, const JobSettings& settings,
                                    const std::vector<standin::RenderEscape>& answers) {
  const double across = static_cast<double>(RollFitWarning::Across(paper, answers)) * ScaleOf(settings).value_or(100);
  return Problem(ToolTexts::Text(ToolText::TurnedPageIs), across / 100, "");
}

std::string PaperRangeCheck::OutsideRange(SIZEL paper, const std::vector<standin::RenderEscape>& answers) {
  const std::optional<LONG> percent = RollFitWarning::ScalePercent(answers);
  // The printer's own papers are within its range: only a scale takes one out of it.
  if (!percent || *percent <= 0 || *percent == 100) return std::string();
  const Extents extents = PrinterExtents();
  if (extents.smallest.cx <= 0 || extents.largest.cx <= 0) return std::string();
  const double narrow = std::min(paper.cx, paper.cy), wide = std::max(paper.cx, paper.cy);
  // The factors that keep a side within the printer's range across or along.
  const auto within = [](double side, LONG least, LONG most) {
    return std::pair{(least - kSameExtent) / side, (most + kSameExtent) / side};
  };
  // Either way round: the narrow side across, or along.
  double lowest = 0, highest = -1;
  for (const bool narrowAcross : {true, false}) {
    const auto [acrossLow, acrossHigh] = within(narrowAcross ? narrow : wide, extents.smallest.cx, extents.largest.cx);
    const auto [alongLow, alongHigh] = within(narrowAcross ? wide : narrow, extents.smallest.cy, extents.largest.cy);
    const double low = std::max(acrossLow, alongLow), high = std::min(acrossHigh, alongHigh);
    if (high >= low && (highest < lowest || high - low > highest - lowest)) {
      lowest = low;
      highest = high;
    }
  }
  const double factor = *percent / 100.0;
  if (highest >= lowest && factor >= lowest && factor <= highest) return std::string();
  const auto size = [](double across, double along) {
    return RegionalNumbers::Decimal(across / 1000, 1) + " x " + RegionalNumbers::Decimal(along / 1000, 1) + " mm";
  };
  auto lowestPercent = static_cast<LONG>(std::ceil(lowest * 100 - 1e-9));
  auto highestPercent = static_cast<LONG>(std::floor(highest * 100 + 1e-9));
  // Within the scales the driver takes.
  PreferencesModel model(m_printerName);
  if (model.Open().empty()) {
    for (const PreferencesModel::ValueFeatureEntry& feature : model.ValueFeatures()) {
      if (feature.id != kFeatureScale) continue;
      lowestPercent = std::max(lowestPercent, feature.least);
      highestPercent = std::min(highestPercent, feature.most);
    }
  }
  const std::string scales =
      highest >= lowest && lowestPercent <= highestPercent
          ? ToolTexts::Text(ToolText::ScalesThatFit, {std::to_string(lowestPercent), std::to_string(highestPercent)})
          : ToolTexts::Text(ToolText::NoScaleFits);
  return ToolTexts::Text(
      ToolText::ScaledPaperOutsideRange,
      {size(paper.cx, paper.cy), std::to_string(*percent), size(paper.cx * factor, paper.cy * factor),
       size(extents.smallest.cx, extents.smallest.cy), size(extents.largest.cx, extents.largest.cy), scales});
}
