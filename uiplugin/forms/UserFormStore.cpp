/*
 * Keeps a printer's custom forms as binary values in a registry key that OpenStore opens for the
 * printer. Forms reads the values into a list; Add checks a size against the ticket manager's
 * limits, takes an option id from that list and the printer's papers, and hands the record to
 * Write. The key is opened afresh for every read, write and delete, so no form is cached between
 * calls, and only Write asks for the key to be created.
 */
#include "uiplugin/forms/UserFormStore.h"

#include <algorithm>

#include "common/ownership/RegistryKey.h"
#include "common/printer/CRegistry.h"
#include "common/tickets/CZoruPaperSizeTicketMgr.h"
#include "uiplugin/forms/CPaperSizeWithCustomFeature.h"

namespace {

// A null printer and a failed open both give an empty RegistryKey, which the callers test before
// they use it.
RegistryKey OpenStore(HANDLE printer, int create) {
  HKEY key = nullptr;
  if (printer == nullptr ||
      !CRegistry::GetGUIDKeyForRestrictedUser(printer, CPaperSizeWithCustomFeature::StoreKey, &key, create)) {
    return RegistryKey();
  }
  return RegistryKey(key);
}

}  // namespace

std::vector<UserFormStore::Form> UserFormStore::Forms() const {
  std::vector<Form> forms;
  RegistryKey key = OpenStore(m_printer, 0);
  if (!key) return forms;
  for (DWORD index = 0;; ++index) {
    WCHAR name[customforms::NameChars] = {};
    // RegEnumValueW overwrites both lengths with what it found, so they are set back to the full
    // buffer sizes for each value. A value too large for the buffers comes back as an error and is
    // skipped below.
    DWORD chars = customforms::NameChars;
    BYTE data[customforms::StoredBytes] = {};
    DWORD size = sizeof(data);
    const LSTATUS status = RegEnumValueW(key.get(), index, name, &chars, nullptr, nullptr, data, &size);
    if (status == ERROR_NO_MORE_ITEMS) break;
    REGCUSTOMFORM stored{};
    if (status != ERROR_SUCCESS || !customforms::ReadStoredForm(data, size, &stored)) continue;
    forms.push_back(
        {name, stored.fiForm.Size.cx, stored.fiForm.Size.cy, stored.dwOptionID, stored.dwBorderlessFlag == 1});
  }
  return forms;
}

void UserFormStore::Limits(LONG* minWidth, LONG* minLength, LONG* maxWidth, LONG* maxLength) const {
  DWORD values[4] = {};
  CZoruPaperSizeTicketMgr(m_printer).GetCustomPaperLimits(&values[0], &values[1], &values[2], &values[3]);
  *minWidth = static_cast<LONG>(values[0]);
  *minLength = static_cast<LONG>(values[1]);
  *maxWidth = static_cast<LONG>(values[2]);
  *maxLength = static_cast<LONG>(values[3]);
}

UserFormStore::Result UserFormStore::Add(const std::u16string& name, LONG width, LONG length, bool borderless,
                                         DWORD* optionId) const {
  // The name has to leave room for its terminator in the NameChars buffer that Forms reads it back
  // into.
  if (name.empty() || name.size() >= customforms::NameChars) return Result::BadName;
  CPaperSizeWithCustomFeature::Limits limits;
  Limits(&limits.minWidth, &limits.minLength, &limits.maxWidth, &limits.maxLength);
  if (!CPaperSizeWithCustomFeature::WithinLimits(limits, width, length)) return Result::OutsideLimits;
  const std::vector<Form> stored = Forms();
  const auto same = std::find_if(stored.begin(), stored.end(), [&](const Form& form) { return form.name == name; });
  DWORD id = 0;
  if (same != stored.end()) {
    id = same->optionId;
  } else {
    // As the driver gives them: above the largest standard paper and 999, above every stored form.
    const auto papers = CZoruPaperSizeTicketMgr(m_printer).GetPaperDetailsList();
    // Takes the highest id in use and adds one: with a floor of 999, a largest paper of 300 and
    // stored forms 1000 and 1004, the new id is 1005.
    id = std::max<DWORD>(CPaperSizeWithCustomFeature::FirstCustomOptionId - 1,
                         papers.empty() ? 0 : papers.rbegin()->first);
    for (const Form& form : stored) id = std::max(id, form.optionId);
    ++id;
  }
  REGCUSTOMFORM form{};
  form.fiForm.Size = {width, length};
  // The imageable area is the whole sheet, whether or not the form is borderless.
  form.fiForm.ImageableArea = {0, 0, width, length};
  form.dwBorderlessFlag = borderless ? 1 : 0;
  form.dwOptionID = id;
  form.dwUserFormFlag = 1;
  if (!Write(name, form)) return Result::StoreFailed;
  if (optionId != nullptr) *optionId = id;
  return same != stored.end() ? Result::Replaced : Result::Added;
}

bool UserFormStore::Write(const std::u16string& name, const REGCUSTOMFORM& form) const {
  RegistryKey key = OpenStore(m_printer, 1);
  if (!key) return false;
  const std::vector<BYTE> bytes = customforms::StoredBytesOf(form);
  return RegSetValueExW(key.get(), name.c_str(), 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())) ==
         ERROR_SUCCESS;
}

// A store that does not open counts as NotFound, just like a missing value; StoreFailed is left
// for other errors of the delete itself.
UserFormStore::Result UserFormStore::Delete(const std::u16string& name) const {
  RegistryKey key = OpenStore(m_printer, 0);
  if (!key) return Result::NotFound;
  const LSTATUS status = RegDeleteValueW(key.get(), name.c_str());
  if (status == ERROR_FILE_NOT_FOUND) return Result::NotFound;
  return status == ERROR_SUCCESS ? Result::Deleted : Result::StoreFailed;
}
