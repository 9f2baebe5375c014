// CUnidrvUIWrapper::DrvDocumentPropertySheets without UI: the private modes answered here, every
// other mode forwarded and its output's paper fields fixed up.
#include <memory>

#include "common/diagnostics/CaughtAs.h"
#include "filterui/CFilterUISettingsManager.h"
#include "filterui/CUnidrvUIWrapper.h"
#include "filterui/FilterDevmode.h"
#include "filterui/PaperFixUp.h"
#include "filterui/PrivateModeReplies.h"

namespace {

constexpr WCHAR kMethod[] = u"CUnidrvUIWrapper::DrvDocumentPropertySheets";

// The settings of the input's private block; the manager also when its Init failed (its getters
// then read nothing). *pfRead tells whether the settings could be read.
std::unique_ptr<CFilterUISettingsManager> ReadPrivateSettings(const DEVMODEW* pdmIn, bool* pfRead) {
  std::unique_ptr<CFilterUISettingsManager> manager;
  *pfRead = false;
  CaughtAs(kMethod, __LINE__, LogLevel::Exception, u"General Exception caught", [&] {
    if (pdmIn == nullptr || pdmIn->dmDriverExtra < PRIVATEDM_SIZE) return;
    if (!IsValidPrivateDevmode(pdmIn)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"pDPHdr->pdmIn Invalid");
      return;
    }
    manager = std::make_unique<CFilterUISettingsManager>();
    *pfRead = manager->Init(PrivateBlockOf(pdmIn));
    if (!*pfRead) ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Initializing the FilterUi Settings Manager Failed");
  });
  return manager;
}

}  // namespace

LONG CUnidrvUIWrapper::DocumentPropertiesWithoutUI(LPARAM lParam) {
  auto* header = reinterpret_cast<PDOCUMENTPROPERTYHEADER>(lParam);
  bool settingsRead = false;
  std::unique_ptr<CFilterUISettingsManager> manager = ReadPrivateSettings(header->pdmIn, &settingsRead);
  if (header->pdmOut != nullptr && header->fMode == FILTER_MODE_DOCUMENT_SUMMARY) {
    return VFillXMODE(header, manager.get());
  }
  if (header->pdmOut != nullptr && header->fMode == FILTER_MODE_PAPER_OVERSIZE) {
    return VFillXPAPERMODE(header, manager.get());
  }
  const LONG result = Call(kMethod, u"m_fpfnDrvDocumentPropertySheets", m_fpfnDrvDocumentPropertySheets,
                           static_cast<PPROPSHEETUI_INFO>(nullptr), lParam);
  // The core driver's answer stands even when the fix-up fails; pdmOut then stays as it made it.
  // Out of memory alone runs on to the entry's guard, which fails the call, as everywhere.
  CaughtAs(kMethod, __LINE__, LogLevel::Exception | LogCategory::UndrvEntry, u"General exception caught",
           [&] { VFixUpPaperFields(*header, settingsRead ? manager.get() : nullptr); });
  return result;
}
