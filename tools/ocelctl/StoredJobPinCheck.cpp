#include "tools/ocelctl/StoredJobPinCheck.h"

#include "common/jobstorage/StoredJobPin.h"
#include "tools/ocelctl/JobDevmodeSettings.h"
#include "tools/ocelctl/JobSettingsArguments.h"
#include "tools/ocelctl/ToolTexts.h"

namespace {

// The privacy level of a job the printer keeps until its PIN is typed there, and the text key
// that carries the PIN.
constexpr DWORD kPrivacyLevelKey = 362;
constexpr DWORD kPrivacyLevelPin = 4;
constexpr DWORD kPinKey = 28;

}  // namespace

std::string StoredJobPinCheck::Problem(const std::vector<BYTE>& devmode, const std::string& printerName) {
  JobDevmodeSettings settings(devmode);
  DWORD level = 0;
  if (!settings.GetDword(kPrivacyLevelKey, &level) || level != kPrivacyLevelPin) return std::string();
  std::u16string pin;
  if (!settings.GetString(kPinKey, &pin) || pin.empty()) {
    return ToolTexts::Text(ToolText::StoredPinMissing);
  }
  if (StoredJobPin::IsPin(pin)) return std::string();
  // Preferences an earlier model kept may hold a PIN the printer never takes ("0123").
  return ToolTexts::Text(ToolText::StoredPinRefused, {JobSettingsArguments::PinRule(), printerName});
}
