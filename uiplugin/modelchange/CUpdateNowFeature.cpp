#include "uiplugin/modelchange/CUpdateNowFeature.h"

#include <winreg.h>
#include <winspool.h>
#include <winuser.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/hostio/CHstIOQuery.h"
#include "common/printer/CPrinterService.h"
#include "common/printer/CRegistryKey.h"
#include "common/strings/CStringLocalize.h"
#include "uiplugin/features/CProductName2Id.h"
#include "uiplugin/features/SubstitutedText.h"
#include "uiplugin/modelchange/CZoruPrinterModelCheck.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kHiddenState = 0;
constexpr DWORD kShownDisabledState = 2;
constexpr DWORD kSelectedByFeature = 2;
constexpr DWORD kProductType3 = 3;
// Of an option's name, this many characters name the model.
constexpr size_t kModelNameChars = 100;
constexpr DWORD kUtf8NameBytes = MAX_PATH;
constexpr DWORD kTextChars = MAX_PATH;

// The printer data keys of the old model's customisations: the custom papers and the printer-wide
// QuickSets with their counters.
constexpr LPCWSTR kModelPrinterKeys[] = {u"PrinterDriverData\\PaperList", u"QXPresetRoot\\CustomShortcutPoolData",
                                         u"QXPresetRoot\\CoustomShortcutCountData"};
constexpr WCHAR kDriverDataKey[] = u"PrinterDriverData";
constexpr WCHAR kDeviceAddressValue[] = u"QXEWSIPAddress";
constexpr WCHAR kPresetRootKey[] = u"QXPresetRoot";
constexpr WCHAR kUserGuidValue[] = u"QXRestrictedUserGuid";
constexpr WCHAR kUserKeyRoot[] = u"Software\\Corvane\\";
constexpr DWORD kUserGuidBytes = 520;

// Narrow text of the system code page as wide text, cut to the buffer.
std::u16string WideOfAnsi(const char* text) {
  WCHAR wide[kTextChars] = {};
  if (text != nullptr && text[0] != '\0') MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, wide, kTextChars);
  wide[kTextChars - 1] = 0;
  return wide;
}

std::u16string Localized(DWORD stringId) {
  WCHAR text[kTextChars] = {};
  DWORD chars = kTextChars;
  if (CStringLocalize::LoadLocalizedStringEx(&stringId, text, &chars) != ZORU_SUCCESS) return {};
  text[kTextChars - 1] = 0;
  return text;
}

}  // namespace

int CUpdateNowFeature::ProductType() {
  return CZoruPrinterModelCheck(m_pConfigWorker, m_pConfigWorker->GetPrinterService()).ProductType();
}

DWORD CUpdateNowFeature::CreateOptionPost() {
  if (m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  HANDLE printer = nullptr;
  if (m_pConfigWorker->GetPrinterHandle(&printer) == ZORU_SUCCESS) {
    DWORD stored = 0;
    DWORD type = 0;
    DWORD needed = 0;
    if (GetPrinterDataW(printer, CZoruPrinterModelCheck::kModelIdValue, &type, reinterpret_cast<BYTE*>(&stored),
                        sizeof(stored), &needed) == ERROR_SUCCESS &&
        needed == sizeof(stored)) {
      m_dwModelId = stored;
    }
  }
  // An option the snapshot refuses leaves the model's option as it was.
  static_cast<void>(SelectModelOption(m_dwModelId));
  CPrinterService* service = m_pConfigWorker->GetPrinterService();
  if (service == nullptr) return ZORU_SUCCESS;
  const DWORD self = static_cast<DWORD>(m_nClassID);
  if (!service->BIsKnownDriverFamily()) {
    // A control's look only: the worker logs a refusal.
    static_cast<void>(m_pConfigWorker->SetAssociatedControlState(self, UpdateNowFeature, kHiddenState));
    static_cast<void>(m_pConfigWorker->SetFeatureState(self, UpdateNowFeature, kHiddenState));
  } else if (!service->isPrinterLocal()) {
    // A control's look only: the worker logs a refusal.
    static_cast<void>(m_pConfigWorker->SetAssociatedControlState(self, UpdateNowFeature, kShownDisabledState));
    static_cast<void>(m_pConfigWorker->SetFeatureState(self, UpdateNowFeature, kShownDisabledState));
  }
  return ZORU_SUCCESS;
}

DWORD CUpdateNowFeature::SelectOption(DWORD optionId) {
  const DWORD featureId = UpdateNowFeature;
  return m_pConfigWorker->SetCurrentSelectedOption(static_cast<DWORD>(m_nClassID), &featureId, &optionId,
                                                   kSelectedByFeature, 0, 0, 0);
}

DWORD CUpdateNowFeature::SelectModelOption(DWORD modelId) {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  if (modelId == 0 || modelId == StandardModelOthers || modelId == StandardModelType3) {
    m_dwAppliedOption = StandardModelOption;
    return SelectOption(StandardModelOption);
  }
  WCHAR name[kTextChars] = {};
  if (!GetModelNameForId(modelId, name)) {
    // A model the list cannot show leaves the list as it is, and what it shows counts as applied:
    // an Apply that does not touch the list must not store another model and reset the old one's data.
    DWORD shown = 0;
    if (m_pConfigWorker->GetCurrentSelectedOption(UpdateNowFeature, &shown, nullptr) == ZORU_SUCCESS) {
      m_dwAppliedOption = shown;
    }
    return ZORU_SUCCESS;
  }
  DWORD optionId = 0;
  if (const DWORD status = m_pConfigWorker->GetOptionIDForString(UpdateNowFeature, name, &optionId);
      status != ZORU_SUCCESS) {
    return status;
  }
  const DWORD status = SelectOption(optionId);
  m_dwAppliedOption = optionId;
  return status;
}

DWORD CUpdateNowFeature::GetModelNameForId(DWORD modelId, LPWSTR name) {
  if (name == nullptr || m_pConfigWorker == nullptr) return 0;
  std::string model;
  const CProductName2Id knownModels;
  if (!knownModels.GetModelName(ProductType(), static_cast<int>(modelId), &model)) return 0;
  const std::u16string wide = WideOfAnsi(model.c_str());
  std::copy_n(wide.c_str(), wide.size() + 1, name);
  return 1;
}

DWORD CUpdateNowFeature::SetModelFromOption(DWORD optionId) {
  CZoruPrinterModelCheck check(m_pConfigWorker,
                               m_pConfigWorker != nullptr ? m_pConfigWorker->GetPrinterService() : nullptr);
  if (optionId == StandardModelOption) {
    const DWORD answer =
        check.CompareModelId(check.ProductType() == kProductType3 ? StandardModelType3 : StandardModelOthers);
    if (answer == ModelNotStored) TellModelNotStored(check.StoreStatus());
    return answer;
  }
  WCHAR name[ZORU_TEXT_CHARS] = {};
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  if (m_pConfigWorker != nullptr)
    static_cast<void>(m_pConfigWorker->GetOptionNameFromOptionID(UpdateNowFeature, optionId, name));
  name[kModelNameChars] = 0;
  char utf8[kUtf8NameBytes] = {};
  WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8, kUtf8NameBytes, nullptr, nullptr);
  utf8[kUtf8NameBytes - 1] = '\0';
  const DWORD storedModel = m_dwModelId;
  const DWORD answer = check.CompareModelName(&m_dwModelId, utf8);
  if (answer == ModelNotStored) {
    m_dwModelId = storedModel;
    TellModelNotStored(check.StoreStatus());
  }
  return answer;
}

void CUpdateNowFeature::TellModelNotStored(DWORD storeStatus) {
  if (m_pConfigWorker == nullptr) return;
  WCHAR applied[ZORU_TEXT_CHARS] = {};
  // Unread, the name stays empty.
  static_cast<void>(m_pConfigWorker->GetOptionNameFromOptionID(UpdateNowFeature, m_dwAppliedOption, applied));
  const std::u16string text = Substituted(
      Localized(storeStatus == ERROR_ACCESS_DENIED ? TextModelNotStoredForRights : TextModelNotStored), {applied});
  const std::u16string caption = Localized(CaptionPrinterModel);
  MessageBoxW(GetForegroundWindow(), text.c_str(), caption.c_str(), MB_ICONWARNING);
  // An option the snapshot refuses leaves the model's option as it was.
  static_cast<void>(SelectModelOption(m_dwModelId));
}

DWORD CUpdateNowFeature::OnApplySettings() {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CUpdateNowFeature::OnApplySettings", __LINE__, ERROR_INVALID_DATA, u" The config worker is NULL");
    return ZORU_FAILURE;
  }
  DWORD selected = 0;
  if (m_pConfigWorker->GetCurrentSelectedOption(UpdateNowFeature, &selected, nullptr) != ZORU_SUCCESS ||
      selected == m_dwAppliedOption) {
    return ZORU_SUCCESS;
  }
  if (selected == AskPrinterOption) {
    UpdateFromPrinter();
    return ZORU_SUCCESS;
  }
  // Each deletion that fails is logged; the model change stands. A model not stored is no change:
  // the list shows the model applied again.
  const DWORD answer = SetModelFromOption(selected);
  if (answer == ModelChanged) static_cast<void>(resetRegistryonModelChange());
  if (answer != ModelNotStored) m_dwAppliedOption = selected;
  return ZORU_SUCCESS;
}

void CUpdateNowFeature::UpdateFromPrinter() {
  DWORD newModelId = 0;
  char deviceModel[CHstIOQuery::ModelNameBytes] = {};
  CZoruPrinterModelCheck check(m_pConfigWorker, m_pConfigWorker->GetPrinterService());
  const DWORD answer = check.AskPrinter(&newModelId, deviceModel);
  deviceModel[CHstIOQuery::ModelNameBytes - 1] = '\0';
  const std::u16string device = WideOfAnsi(deviceModel);
  WCHAR applied[ZORU_TEXT_CHARS] = {};
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetOptionNameFromOptionID(UpdateNowFeature, m_dwAppliedOption, applied));
  if (answer == ModelNotStored) {
    TellModelNotStored(check.StoreStatus());
    return;
  }
  std::u16string text;
  switch (answer) {
    case ModelUnknown:
      text = Substituted(Localized(TextModelNotKnown), {device, applied});
      break;
    case ModelUnchanged:
      text = Substituted(Localized(TextModelUnchanged), {device});
      break;
    case ModelChanged:
      text = Substituted(Localized(TextModelChanged), {device});
      m_dwModelId = newModelId;
      m_dwAppliedOption = AskPrinterOption;
      // Each deletion that fails is logged; the model change stands.
      static_cast<void>(resetRegistryonModelChange());
      break;
    default:
      text = Substituted(Localized(TextPrinterNotAsked), {applied});
      break;
  }
  const std::u16string caption = Localized(CaptionPrinterModel);
  MessageBoxW(GetForegroundWindow(), text.c_str(), caption.c_str(), MB_ICONINFORMATION);
  // An option the snapshot refuses leaves the model's option as it was.
  static_cast<void>(SelectModelOption(m_dwModelId));
}

DWORD CUpdateNowFeature::resetRegistryonModelChange() {
  constexpr WCHAR kMethod[] = u"CUpdateNowFeature::resetRegistryonModelChange";
  CPrinterService* service = m_pConfigWorker != nullptr ? m_pConfigWorker->GetPrinterService() : nullptr;
  HANDLE printer = service != nullptr ? service->PrinterHandle() : nullptr;
  if (printer == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"printerService is invalid");
    return ZORU_FAILURE;
  }
  // Through the spooler, so that its cache follows and a connection's name addresses its own keys.
  for (LPCWSTR key : kModelPrinterKeys) {
    const DWORD status = DeletePrinterKeyW(printer, key);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
      ZLogMessage(LogLevel::General, kMethod, __LINE__, u"Deleting the key and its subkeys for CustomMedia failed");
    }
  }
  DeletePrinterDataExW(printer, kDriverDataKey, kDeviceAddressValue);
  // A user key that is not there has nothing to delete; each deletion that fails is logged.
  static_cast<void>(deleteSubKeysUnderGUIDKey(printer));
  return ZORU_SUCCESS;
}

DWORD CUpdateNowFeature::deleteSubKeysUnderGUIDKey(HANDLE hPrinter) {
  constexpr WCHAR kMethod[] = u"CUpdateNowFeature::deleteSubKeysUnderGUIDKey";
  if (hPrinter == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u" hPrinter is NULL");
    return ZORU_FAILURE;
  }
  WCHAR guid[kUserGuidBytes / sizeof(WCHAR) + 1] = {};
  DWORD type = 0;
  DWORD needed = 0;
  if (GetPrinterDataExW(hPrinter, kPresetRootKey, kUserGuidValue, &type, reinterpret_cast<BYTE*>(guid), kUserGuidBytes,
                        &needed) != ERROR_SUCCESS ||
      guid[0] == 0) {
    return ZORU_FAILURE;
  }
  const std::u16string userKey = std::u16string(kUserKeyRoot) + guid;
  CRegistryKey key;
  if (!key.Open(HKEY_CURRENT_USER, userKey.c_str())) return ZORU_FAILURE;
  // The names first: deleting while enumerating by index would skip every other sub-key.
  std::vector<std::u16string> subKeys;
  BOOL found = TRUE;
  for (DWORD index = 0; found; ++index) {
    WCHAR name[MAX_PATH] = {};
    if (!key.EnumKey(index, name, MAX_PATH, &found)) break;
    if (found) subKeys.emplace_back(name);
  }
  // The key was only read: a close that fails loses nothing.
  static_cast<void>(key.Close());
  for (size_t index = 0; index < subKeys.size(); ++index) {
    if (RegDeleteTreeW(HKEY_CURRENT_USER, (userKey + u"\\" + subKeys[index]).c_str()) != ERROR_SUCCESS) {
      ZLogMessage(LogLevel::General, kMethod, __LINE__, u"Deleting the key and its subkeys for index %d failed",
                  static_cast<int>(index));
    }
  }
  return ZORU_SUCCESS;
}
