// The plug-in object's owned objects and the reads it makes of the model.
#include <cstring>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/printer/CPrinterService.h"
#include "uiplugin/entry/CTarnuUnidrvPlugin.h"

namespace {

// Size of the local keyword buffer with its closing zero, so at most 259 characters of a 260-byte
// buffer carry text.
constexpr size_t kKeywordBytes = MAX_PATH;

}  // namespace

void CTarnuUnidrvPlugin::SetNamespace() {
  if (m_bstrNamespace != nullptr) return;
  m_bstrNamespace = SysAllocString(PrivateNamespace);
  if (m_bstrNamespace == nullptr) {
    ThrowVOZException(u"CTarnuUnidrvPlugin::Init", __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  }
}

// The flag goes up before the work, so later calls return at once. Each member is made only where
// it is still null, which keeps objects that exist already.
void CTarnuUnidrvPlugin::Init() {
  if (m_bInitialized) return;
  m_bInitialized = 1;
  CaughtAs(u"CTarnuUnidrvPlugin::Init", __LINE__, LogLevel::Exception, u"General Exception caught", [&] {
    SetNamespace();
    if (m_poZoruDevmode == nullptr) m_poZoruDevmode = std::make_unique<CZoruDevmode>();
    if (m_pZoruConfigController == nullptr) m_pZoruConfigController = std::make_unique<CZoruConfigController>();
    if (m_pEvents == nullptr) m_pEvents = std::make_unique<CTarnuUIEvents>();
    if (m_pPTPCAccess == nullptr) m_pPTPCAccess = std::make_unique<CZoruPTPCAccess>();
  });
}

void CTarnuUnidrvPlugin::Init(LPCWSTR printerName) {
  if (printerName == nullptr) {
    Refuse(u"CTarnuUnidrvPlugin::Init", __LINE__, ERROR_INVALID_DATA, u"pPrinterName is invalid");
    return;
  }
  // Called here outside the CaughtAs of Init(), so a failed allocation is not caught there; Init()
  // then finds the namespace set and leaves it.
  SetNamespace();
  CPrinterService service(printerName);
  Init();
}

// An existing manager is kept and initialised again with the new handle. It stays held when Init
// fails, so a non-null pointer alone does not mean the store is ready; callers go by the result.
DWORD CTarnuUnidrvPlugin::LoadSettingsManager(HANDLE hPrinter) {
  if (hPrinter == nullptr) {
    Refuse(u"CTarnuUnidrvPlugin::LoadSettingsManager", __LINE__, ERROR_INVALID_DATA, u"hPrinter is invalid");
    return ZORU_FAILURE;
  }
  if (m_pSettingsManager == nullptr) m_pSettingsManager = std::make_unique<CZoruSettingsManager>();
  // The store logs why it cannot be made.
  return m_pSettingsManager->Init(hPrinter) ? ZORU_SUCCESS : ZORU_FAILURE;
}

// Bridge() hands out the raw pointer, so no bridge made earlier may still be using it. Without a
// manager, UpdateSnapshotFromDevMode counts the paper as not locked.
void CTarnuUnidrvPlugin::UnLoadSettingsManager() { m_pSettingsManager.reset(); }

void CTarnuUnidrvPlugin::GetProductTypeFromProductData(int* productType) {
  if (productType == nullptr) return;
  *productType = m_pZoruConfigController != nullptr ? m_pZoruConfigController->ProductType() : 0;
}

// Logs under the caller's method name. The snapshot stays the controller's; null covers both a
// missing controller and a controller that has no model yet.
IZoruSnapShot* CTarnuUnidrvPlugin::ControllerSnapshot(LPCWSTR method) {
  if (m_pZoruConfigController == nullptr) {
    Refuse(method, __LINE__, ERROR_INVALID_DATA, u"m_pZoruConfigController is invalid");
    return nullptr;
  }
  IZoruSnapShot* snapshot = m_pZoruConfigController->GetSnapShot();
  if (snapshot == nullptr) Refuse(method, __LINE__, ERROR_INVALID_DATA, u"pSnapShot is invalid");
  return snapshot;
}

// Bridge() passes this method on as its callback. A null or empty option keyword stands for the
// feature's current option, which is then read from the snapshot.
void CTarnuUnidrvPlugin::SetPublicDevmodeOptionInOptItem(const DEVMODEW* publicDevmode, DWORD featureId,
                                                         LPCSTR featureKeyword, LPCSTR optionKeyword) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::SetPublicDevmodeOptionInOptItem";
  if (publicDevmode == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"publicDevMode is invalid");
    return;
  }
  if (featureKeyword == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pcFeatureName is invalid");
    return;
  }
  IZoruSnapShot* snapshot = ControllerSnapshot(kMethod);
  if (snapshot == nullptr) return;
  // The core driver's helper is published by the property sheets' core driver only.
  if (m_pPrintCoreHelper == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pPrintCoreHelper is invalid");
    return;
  }
  char keyword[kKeywordBytes] = {};
  if (optionKeyword != nullptr && optionKeyword[0] != 0) {
    // Copying one byte less than the zeroed buffer holds keeps the last byte zero, since strncpy
    // does not terminate a text that fills its limit.
    std::strncpy(keyword, optionKeyword, kKeywordBytes - 1);
  } else if (!DevmodeModelBridge::CurrentOptionKeyword(snapshot, featureId, keyword, sizeof(keyword))) {
    return;
  }
  // The pair holds pointers to the caller's text and the local buffer, so both must live until
  // SetOptions returns.
  const PRINT_FEATURE_OPTION pair{featureKeyword, keyword};
  DWORD written = 0;
  DWORD result = 0;
  // The devmode argument is null: publicDevmode supplies just the total size, public part plus
  // driver extra, for example 220 + 1000 = 1220 bytes.
  m_pPrintCoreHelper->SetOptions(nullptr, publicDevmode->dmSize + publicDevmode->dmDriverExtra, TRUE, &pair, 1,
                                 &written, &result);
}

// The snapshot is checked first, so the bridge is asked only when there is a model; without one
// the answer is false and the reason is logged.
bool CTarnuUnidrvPlugin::IsBPEReportedFromApplication() {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::IsBPEReportedFromApplication";
  return ControllerSnapshot(kMethod) != nullptr && Bridge().ReportsColourCalibration();
}
