/*
 * Settles the paper size, length and width of an output devmode. The entry point checks that both
 * devmodes are large enough, then works on copies: it first takes back the input's paper where the
 * size differs, then lets the settings' rules replace all three fields together. The rules are
 * tried in order and the first match wins.
 */
#include "filterui/PaperFixUp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/diagnostics/ZLog.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "filterui/DefaultPaper.h"
#include "filterui/FilterDevmode.h"

namespace {

constexpr WCHAR kMethod[] = u"VFixUpPaperFields";
constexpr DWORD kKeyFlags = 0;
constexpr DWORD kKeySettingsPaper = 329;
constexpr DWORD kFlagFollowSettingsPaper = 0x100;
constexpr SHORT kLetter = 1;
constexpr SHORT kUserDefinedPaper = 256;  // DMPAPER_USER
constexpr DWORD kDefaultHeightMicrons = 11;
constexpr DWORD kDefaultWidthMicrons = 8;

DWORD DwordOr(ITarnuSettingsManager* pSettings, DWORD key, DWORD fallback) {
  DWORD value = 0;
  return pSettings->GetDword(key, &value) ? value : fallback;
}

TPaperFields FieldsOf(const DEVMODEW& devmode) {
  return {devmode.dmPaperSize, devmode.dmPaperLength, devmode.dmPaperWidth};
}

// Whether the paper fields lie within the devmode's public part and its own size.
bool HasPaperFields(const DEVMODEW* devmode) {
  return devmode->dmSize >= FILTER_PAPER_FIELDS_END && DevmodeBytes(devmode) >= FILTER_PAPER_FIELDS_END;
}

// Rules that take the paper from the driver's settings.
bool ApplySettingsPaper(const DOCUMENTPROPERTYHEADER& header, ITarnuSettingsManager* pSettings,
                        const TPaperFields& input, TPaperFields& output) {
  const int64_t settingsPaper = DwordOr(pSettings, kKeySettingsPaper, 1);
  const TPaperFields fromSettings{
      static_cast<SHORT>(settingsPaper),
      MicronsToDevmodeLength(DwordOr(pSettings, EKeyDword_PmPaperHeightMicrons, kDefaultHeightMicrons)),
      MicronsToDevmodeLength(DwordOr(pSettings, EKeyDword_PmPaperWidthMicrons, kDefaultWidthMicrons))};
  const DWORD flags = DwordOr(pSettings, kKeyFlags, 0);
  // Without a printer handle there is no queue to ask, and letter counts as its default.
  const int64_t queueDefault =
      header.hPrinter != nullptr ? GetDefaultPaperIndexFromPrintQueue(header.hPrinter, header.pszPrinterName) : kLetter;

  if (input.length == 0 && input.size == kLetter) {
    output = fromSettings;
    return true;
  }
  // With settings' paper 9 and queue default 1 the output becomes 9. When both are 9 this rule
  // does not apply.
  if ((output.size == kUserDefinedPaper || output.size == 0) && settingsPaper != queueDefault) {
    output = fromSettings;
    return true;
  }
  // Only a letter or queue default gives way: an output of 5 stays 5 even with the flag set.
  if ((flags & kFlagFollowSettingsPaper) != 0 && (output.size == kLetter || output.size == queueDefault) &&
      output.size != settingsPaper) {
    output = fromSettings;
    return true;
  }
  return false;
}

}  // namespace

SHORT MicronsToDevmodeLength(DWORD microns) {
  const double tenths = std::ceil(static_cast<double>(microns) / 100.0);
  // The cap comes before the cast because a larger value does not fit a SHORT: 50000000
  // micrometres are 500000 tenths and become 32767.
  return static_cast<SHORT>(std::min(tenths, 32767.0));
}

void VFixUpPaperFields(const DOCUMENTPROPERTYHEADER& header, ITarnuSettingsManager* pSettings) {
  if (header.pdmIn == nullptr || header.pdmOut == nullptr) return;
  // cbOut is tested before the output devmode is read, since its dmSize may lie outside a shorter
  // buffer.
  if (!HasPaperFields(header.pdmIn) || header.cbOut < FILTER_PAPER_FIELDS_END || !HasPaperFields(header.pdmOut)) {
    ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"The devmodes are too small for their paper fields");
    return;
  }
  const TPaperFields input = FieldsOf(*header.pdmIn);
  TPaperFields output = FieldsOf(*header.pdmOut);
  // An input length of 0 is not restored: input {1, 0, 0} leaves an output of {9, 2970, 2100} as
  // it is.
  if (output.size != input.size && input.length != 0) output = input;
  if (pSettings != nullptr) ApplySettingsPaper(header, pSettings, input, output);
  header.pdmOut->dmPaperSize = output.size;
  header.pdmOut->dmPaperLength = output.length;
  header.pdmOut->dmPaperWidth = output.width;
}
