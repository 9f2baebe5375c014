#include "uiplugin/controller/cZoruRegFeatureDataAccess.h"

#include <winreg.h>
#include <winspool.h>

#include <vector>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/RegistryKey.h"
#include "common/printer/CPrinterService.h"
#include "common/printer/CRegistry.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

DWORD cZoruRegFeatureDataAccess::GetPresetRootPath(CZoruConfigWorker* worker, LPWSTR path) {
  constexpr WCHAR kMethod[] = u"cZoruRegFeatureDataAccess::GetPresetRootPath";
  const auto Fail = [&](LPCWSTR text) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, text);
    return ZORU_FAILURE;
  };
  if (worker == nullptr) return Fail(u"pConfigWorker is invalid");
  if (m_pSnapShot == nullptr) return Fail(u"m_pSnapShot is invalid");
  if (path == nullptr) return Fail(u"pwchPresetRootPath is invalid");
  CPrinterService* service = worker->GetPrinterService();
  if (service == nullptr) return Fail(u"pPrinterService is invalid");
  HANDLE printer = service->PrinterHandle();
  if (printer == nullptr) return Fail(u"hPrinter is invalid");
  // The preset root and the GUID are read through the printer's own data: a connection's name
  // would not make a registry path. A text that is no GUID names no user key: every printer
  // would otherwise share "Software\Corvane\".
  WCHAR guid[MAX_PATH + 1] = {};
  DWORD type = 0;
  DWORD needed = 0;
  if (GetPrinterDataExW(printer, CRegistry::GuidKey, CRegistry::GuidValue, &type, reinterpret_cast<BYTE*>(guid),
                        MAX_PATH * sizeof(WCHAR), &needed) != ERROR_SUCCESS ||
      type != REG_SZ || !CRegistry::IsWellFormedUserGuid(guid)) {
    return ZORU_FAILURE;
  }
  const std::u16string text = std::u16string(CRegistry::UserRoot) + guid;
  text.copy(path, text.size());
  path[text.size()] = 0;
  return ZORU_SUCCESS;
}

DWORD cZoruRegFeatureDataAccess::SaveFeatureDataToReg(const std::list<DWORD>& featureIds, CZoruConfigWorker* worker) {
  WCHAR userKeyPath[MAX_PATH] = {};
  if (GetPresetRootPath(worker, userKeyPath) != ZORU_SUCCESS) return ZORU_FAILURE;
  constexpr REGSAM kAccess = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;
  RegistryKey userKey;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, userKeyPath, 0, nullptr, 0, kAccess, nullptr, userKey.put(), nullptr) !=
      ERROR_SUCCESS) {
    return ZORU_FAILURE;
  }
  RegistryKey store;
  if (RegCreateKeyExW(userKey.get(), DataStoreKey, 0, nullptr, 0, kAccess, nullptr, store.put(), nullptr) !=
      ERROR_SUCCESS) {
    return ZORU_FAILURE;
  }
  std::vector<BYTE> records(featureIds.size() * RecordBytes, 0);
  BYTE* cursor = records.data();
  for (DWORD featureId : featureIds) {
    DWORD optionId = 0;
    DWORD optionState = 0;
    // A selection that cannot be read is not stored as another one: the store stays as it was.
    if (m_pSnapShot->GetCurrentSelectedOption(featureId, &optionId, nullptr) != ZORU_SUCCESS) return ZORU_FAILURE;
    // An option held without a record is stored with state 0.
    static_cast<void>(m_pSnapShot->GetOptionStateFromOptionID(featureId, optionId, &optionState));
    // The state stored is the one read back: the feature's controls' state.
    const DWORD controlState = m_pSnapShot->GetAssociatedCurrentControlState(featureId);
    CRegistry::PutRegInt(&cursor, featureId);
    CRegistry::PutRegInt(&cursor, controlState);
    CRegistry::PutRegInt(&cursor, optionId);
    CRegistry::PutRegInt(&cursor, optionState);
  }
  return RegSetValueExW(store.get(), DataStoreValue, 0, REG_BINARY, records.data(),
                        static_cast<DWORD>(records.size())) == ERROR_SUCCESS
             ? ZORU_SUCCESS
             : ZORU_FAILURE;
}

DWORD cZoruRegFeatureDataAccess::ReadFeatureDataFromReg(DWORD count, CZoruConfigWorker* worker) {
  WCHAR userKeyPath[MAX_PATH] = {};
  if (GetPresetRootPath(worker, userKeyPath) != ZORU_SUCCESS) return ZORU_SUCCESS;
  const std::u16string path = std::u16string(userKeyPath) + u"\\" + DataStoreKey;
  if (path.size() >= MAX_PATH) {
    ZLogMessage(LogLevel::General, u"cZoruRegFeatureDataAccess::ReadFeatureDataFromReg", __LINE__,
                u"StringCchPrintfW() failed for wchPresetRootPath and pwstrRegDataStore");
    return ZORU_SUCCESS;
  }
  RegistryKey store;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, store.put()) != ERROR_SUCCESS) {
    return ZORU_SUCCESS;
  }
  DWORD size = 0;
  DWORD type = 0;
  if (RegQueryValueExW(store.get(), DataStoreValue, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0 ||
      type != REG_BINARY || size % RecordBytes != 0) {
    return ZORU_SUCCESS;
  }
  std::vector<BYTE> records(size, 0);
  if (RegQueryValueExW(store.get(), DataStoreValue, nullptr, &type, records.data(), &size) != ERROR_SUCCESS) {
    return ZORU_SUCCESS;
  }
  // The value is read only as far as it goes.
  const DWORD stored = size / RecordBytes;
  BYTE* cursor = records.data();
  for (DWORD record = 0; record < count && record < stored; ++record) {
    const DWORD featureId = CRegistry::GetRegInt(&cursor);
    const DWORD controlState = CRegistry::GetRegInt(&cursor);
    const DWORD optionId = CRegistry::GetRegInt(&cursor);
    const DWORD optionState = CRegistry::GetRegInt(&cursor);
    DWORD owner = 0;
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(worker->GetClassIDForFeature(featureId, &owner));
    // The option is selected with the state it was stored with: an option stored hidden or
    // disabled is not taken.
    // A refused selection is logged by the worker and leaves the one before.
    static_cast<void>(worker->SetCurrentSelectedOption(owner, &featureId, &optionId, optionState, 0, 0, 0));
    // A control's look, and the state of an option the feature may not hold: the selection above stands.
    static_cast<void>(m_pSnapShot->SetAssociatedControlState(featureId, controlState));
    static_cast<void>(m_pSnapShot->SetOptionState(featureId, optionId, optionState, 0));
  }
  return ZORU_SUCCESS;
}
