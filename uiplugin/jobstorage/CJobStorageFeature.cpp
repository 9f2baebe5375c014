#include "uiplugin/jobstorage/CJobStorageFeature.h"

#include <iterator>
#include <string>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/jobstorage/StoredJobPin.h"
#include "uiplugin/features/MessageOption.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

// The explanations of modes 1 to 4.
constexpr DWORD kJobStorageMessages[] = {8510, 8511, 8512, 8513};
// Change kinds after which the message follows the mode: a user's choice and a devmode's.
constexpr DWORD kChangedByUser = 1;
constexpr DWORD kChangedFromDevmode = 7;
constexpr DWORD kSelectedByFeature = 2;

}  // namespace

DWORD CJobStorageFeature::MessageStringForMode(DWORD mode) {
  return mode >= 1 && mode <= std::size(kJobStorageMessages) ? kJobStorageMessages[mode - 1] : 0;
}

bool CJobStorageFeature::IsPin(LPCWSTR text) { return text != nullptr && StoredJobPin::IsPin(text); }

DWORD CJobStorageFeature::OnUserOpen(DEVMODEW*) {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CJobStorageFeature::OnUserOpen", __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is invalid");
    return ZORU_FAILURE;
  }
  // The messages only tell the user about the choice; one not shown changes no setting.
  if (m_pConfigWorker->IsFeaturePresent(JobStorageFeature)) static_cast<void>(dynamicMessageDisplay());
  static_cast<void>(CheckStoredJobText());
  return ZORU_SUCCESS;
}

DWORD CJobStorageFeature::OnNotifyFeatureChanged(DWORD featureId, DWORD changeBits) {
  if (featureId == JobStorageFeature && (changeBits == kChangedByUser || changeBits == kChangedFromDevmode)) {
    // The message only tells the user about the choice; one not shown changes no setting.
    static_cast<void>(dynamicMessageDisplay());
  }
  return ZORU_SUCCESS;
}

DWORD CJobStorageFeature::dynamicMessageDisplay() {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  // While the snapshot is being built from a devmode, the mode may be read before the message
  // feature is there: no message is due yet (the sheets put it when they open).
  if (!m_pConfigWorker->IsFeaturePresent(MessageFeature)) return ZORU_SUCCESS;
  DWORD mode = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(JobStorageFeature, &mode, nullptr));
  WCHAR text[MessageChars] = {};
  DWORD chars = MessageChars;
  const DWORD stringId = MessageStringForMode(mode);
  // A text that cannot be read leaves the message empty.
  if (stringId != 0) static_cast<void>(ReadString(stringId, text, &chars));
  text[MessageChars - 1] = 0;
  return PutMessageOption(*m_pConfigWorker, static_cast<DWORD>(m_nClassID), MessageFeature, text,
                          u"CJobStorageFeature::dynamicMessageDisplay");
}

DWORD CJobStorageFeature::CheckStoredJobText() {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  DWORD mode = 0;
  DWORD pinOption = 0;
  if (m_pConfigWorker->GetCurrentSelectedOption(JobStorageFeature, &mode, nullptr) != ZORU_SUCCESS ||
      mode != StoreUnderPinMode ||
      m_pConfigWorker->GetCurrentSelectedOption(PinFeature, &pinOption, nullptr) != ZORU_SUCCESS) {
    return ZORU_SUCCESS;
  }
  WCHAR pin[ZORU_TEXT_CHARS] = {};
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetOptionNameFromOptionID(PinFeature, pinOption, pin));
  pin[ZORU_TEXT_CHARS - 1] = 0;
  if (IsPin(pin)) return ZORU_SUCCESS;
  DWORD defaultMode = 0;
  if (m_pConfigWorker->GetDefaultOption(JobStorageFeature, &defaultMode) != ZORU_SUCCESS) return ZORU_SUCCESS;
  const DWORD featureId = JobStorageFeature;
  return m_pConfigWorker->SetCurrentSelectedOption(static_cast<DWORD>(m_nClassID), &featureId, &defaultMode,
                                                   kSelectedByFeature, 0, 0, 0);
}
