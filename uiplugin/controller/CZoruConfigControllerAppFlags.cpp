// The application flags that the controller's devmode carries for its printer, read for the
// snapshot's application conditions.
#include "common/devmode/CZoruPrivateDevmodeSettingsImporter.h"
#include "common/printer/CPrinterService.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/settings/CZoruSettingsManager.h"

namespace {

constexpr DWORD kApplicationFlagsKey = 0;

}  // namespace

bool CZoruConfigController::DevmodeApplicationFlags(DWORD* flags) {
  if (flags == nullptr) return false;
  *flags = 0;
  if (m_pPrinterService == nullptr || m_pPrivateDevmode == nullptr) return false;
  // A settings store of its own for the one key, gone when the question is answered.
  CZoruSettingsManager settings;
  if (!settings.Init(m_pPrinterService->PrinterHandle())) return false;
  CZoruPrivateDevmodeSettingsImporter* importer = settings.PrivateDevmodeImporter();
  if (importer == nullptr || !importer->Init(&settings) || !importer->InitFromPrivateDm(m_pPrivateDevmode) ||
      !importer->RefreshDword(kApplicationFlagsKey)) {
    return false;
  }
  return settings.GetDword(kApplicationFlagsKey, flags);
}
