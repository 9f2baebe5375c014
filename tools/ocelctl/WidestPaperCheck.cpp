#include "tools/ocelctl/WidestPaperCheck.h"

#include <winspool.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "common/featureids/FeatureIds.h"
#include "tools/ocelctl/RollFitWarning.h"
#include "tools/ocelctl/TextConversion.h"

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
    m_widest = packed <= 0 ? 0 : static_cast<double>(static_cast<DWORD>(packed) & 0xFFFF) * kMicrometresPerTenth;
  }
  return *m_widest;
}

std::string WidestPaperCheck::Problem(const std::string& subject, double across, const std::string& qualifier) {
  const double widest = Widest();
  if (widest <= 0 || across <= widest) return std::string();
  char text[200];
  std::snprintf(text, sizeof text, "%s %.1f mm across%s; the printer's widest paper is %.1f mm (%.1f in)",
                subject.c_str(), across / 1000, qualifier.c_str(), widest / 1000, widest / kMicrometresPerInch);
  return text;
}

std::string WidestPaperCheck::Scaled(SIZEL paper, const JobSettings& settings) {
  const std::optional<LONG> scale = ScaleOf(settings);
  if (!scale) return std::string();
  return Problem("the page scaled to " + std::to_string(*scale) + " % is",
                 static_cast<double>(std::min(paper.cx, paper.cy)) * *scale / 100, " at its narrowest");
}

std::string WidestPaperCheck::Turned(SIZEL paper, const JobSettings& settings,
                                     const std::vector<standin::RenderEscape>& answers) {
  const double across = static_cast<double>(RollFitWarning::Across(paper, answers)) * ScaleOf(settings).value_or(100);
  return Problem("the page as it is turned for printing is", across / 100, "");
}
