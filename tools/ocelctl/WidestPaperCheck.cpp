/*
 * Both checks reduce a page to one width in micrometres and pass it to Problem, which compares it
 * with the printer's widest paper and returns the refusal text or an empty string. Scaled takes
 * the page's shorter side, Turned the extent the driver's answer lays across. Widest keeps the
 * driver's answer in the object, so later comparisons don't ask again.
 */
#include "tools/ocelctl/WidestPaperCheck.h"

#include <winspool.h>

#include <algorithm>
#include <optional>

#include "common/featureids/FeatureIds.h"
#include "tools/ocelctl/RollFitWarning.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"
#include "common/identity/RegionalNumbers.h"

namespace {

constexpr double kMicrometresPerInch = 25400.0;
constexpr double kMicrometresPerTenth = 100.0;

// The settings' scale in percent, if they give one.
std::optional<LONG> ScaleOf(const JobSettings& settings) {
  const auto scale = std::find_if(settings.numbers.begin(), settings.numbers.end(),
                                  [](const auto& number) { return number.first == kFeatureScale; });
  if (scale == settings.numbers.end()) return std::nullopt;
  return scale->second;
}

}  // namespace

double WidestPaperCheck::Widest() {
  if (!m_widest) {
    // Its largest extent's width, in the low word, in tenths of a millimetre.
    const int packed = DeviceCapabilitiesW(Utf8ToWide(m_printerName).c_str(), nullptr, DC_MAXEXTENT, nullptr, nullptr);
    // A failed query is kept as 0 and not retried. A low word of 9144 gives 914400 micrometres.
    m_widest = packed <= 0 ? 0 : static_cast<double>(static_cast<DWORD>(packed) & 0xFFFF) * kMicrometresPerTenth;
  }
  return *m_widest;
}

std::string WidestPaperCheck::Problem(const std::string& subject, double across, const std::string& qualifier) {
  const double widest = Widest();
  // An unknown widest paper refuses nothing, and a page exactly as wide still fits.
  if (widest <= 0 || across <= widest) return std::string();
  return ToolTexts::Text(ToolText::WiderThanWidest, {subject, RegionalNumbers::Decimal(across / 1000, 1), qualifier,
                                                     RegionalNumbers::Decimal(widest / 1000, 1),
                                                     RegionalNumbers::Decimal(widest / kMicrometresPerInch, 1)});
}

std::string WidestPaperCheck::Scaled(SIZEL paper, const JobSettings& settings) {
  const std::optional<LONG> scale = ScaleOf(settings);
  if (!scale) return std::string();
  // The shorter side is the least the page can take up: 297000 by 420000 at 400 percent gives
  // 1188000.
  return Problem(ToolTexts::Text(ToolText::ScaledPageIs, {std::to_string(*scale)}),
                 static_cast<double>(std::min(paper.cx, paper.cy)) * *scale / 100,
                 ToolTexts::Text(ToolText::AtItsNarrowest));
}

std::string WidestPaperCheck::Turned(SIZEL paper, const JobSettings& settings,
                                     const std::vector<standin::RenderEscape>& answers) {
  // Without a scale the page counts as 100 percent; the division by 100 follows in the call below.
  const double across = static_cast<double>(RollFitWarning::Across(paper, answers)) * ScaleOf(settings).value_or(100);
  return Problem(ToolTexts::Text(ToolText::TurnedPageIs), across / 100, "");
}
