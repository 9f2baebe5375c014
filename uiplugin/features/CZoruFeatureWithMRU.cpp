/*
 * Keeps a short list of recently used options for a feature, with the current option in front, and
 * makes the worker's option states and order follow it. The list is loaded from the printer's
 * registry data, repaired by CheckMRUSanity, shown through InitializeSnapshotFromMRUList and
 * written back by SaveMRUToRegistry. Short or empty lists are filled from m_DefaultMRUList, so
 * UpdateDefaultMRU has to collect the defaults before the repair runs. The caller owns the list,
 * and the methods change it in place.
 */
#include "uiplugin/features/CZoruFeatureWithMRU.h"

#include <algorithm>
#include <cstring>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/printer/CPrinterService.h"
#include "common/printer/CRegistry.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr WCHAR kNoWorker[] = u"m_pConfigWorker is NULL";
// A list with one to three entries is filled up to this size from the defaults. The current option
// is put in front afterwards and can make it one longer.
constexpr size_t kMinimumEntries = 4;

bool Contains(const std::list<DWORD>& list, DWORD value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Saving starts switched on; with a nonzero m_bSkipMRUSave, SaveMRUToRegistry reports success and
// writes nothing.
CZoruFeatureWithMRU::CZoruFeatureWithMRU() : m_bSkipMRUSave(0) {}

CZoruFeatureWithMRU::~CZoruFeatureWithMRU() = default;

// Needs m_pConfigWorker, which the methods below check before they come here. A query that fails
// counts as no.
bool CZoruFeatureWithMRU::IsSupport(DWORD featureId, DWORD optionId) {
  DWORD support = 0;
  return m_pConfigWorker->IsSupportOption(featureId, optionId, &support) == ZORU_SUCCESS && support != 0;
}

bool CZoruFeatureWithMRU::IsValid(DWORD featureId, DWORD optionId) {
  DWORD valid = 0;
  return m_pConfigWorker->IsOptionValidForFeature(featureId, optionId, &valid) == ZORU_SUCCESS && valid != 0;
}

// The class id under which option states are set and options added; when the worker cannot name
// one, this object's own class id stands in.
DWORD CZoruFeatureWithMRU::OwnerOf(DWORD featureId) {
  DWORD owner = 0;
  return m_pConfigWorker->GetClassIDForFeature(featureId, &owner) == ZORU_SUCCESS ? owner
                                                                                  : static_cast<DWORD>(m_nClassID);
}

// Logs which link is missing, so callers only test for null. The handle stays with the printer
// service and is not closed here.
HANDLE CZoruFeatureWithMRU::PrinterHandle(LPCWSTR method) {
  if (m_pConfigWorker == nullptr) {
    Refuse(method, __LINE__, ERROR_INVALID_DATA, kNoWorker);
    return nullptr;
  }
  CPrinterService* service = m_pConfigWorker->GetPrinterService();
  if (service == nullptr) {
    Refuse(method, __LINE__, ERROR_INVALID_DATA, u"pZoruPrinterService is NULL");
    return nullptr;
  }
  if (service->PrinterHandle() == nullptr) Refuse(method, __LINE__, ERROR_INVALID_DATA, u"hPrinter is NULL");
  return service->PrinterHandle();
}

// Returns 1 when the value was read, even if no entry survives, and 0 otherwise. Null names leave
// the list as it was, while a later failure leaves it empty.
DWORD CZoruFeatureWithMRU::RetrieveMRUListFromRegistry(DWORD featureId, LPCWSTR keyName, LPCWSTR valueName,
                                                       std::list<DWORD>& mruList) {
  if (keyName == nullptr || valueName == nullptr) return 0;
  mruList.clear();
  HANDLE printer = PrinterHandle(u"CZoruFeatureWithMRU::RetrieveMRUListFromRegistry");
  if (printer == nullptr) return 0;
  BYTE* data = nullptr;
  DWORD size = 0;
  if (!CRegistry::GetDataFromRegistry(printer, keyName, valueName, &data, &size) || data == nullptr) return 0;
  LocalRecord<BYTE> owned(data);
  // Whole 16-bit entries only: 7 bytes give 3 entries. What lies beyond MaxEntries is ignored.
  const size_t entries = std::min<size_t>(size / sizeof(SHORT), MaxEntries);
  for (size_t index = 0; index < entries; ++index) {
    SHORT entry = 0;
    std::memcpy(&entry, data + index * sizeof(SHORT), sizeof(entry));
    // The sign is extended: a stored 0xFFFE becomes option id 0xFFFFFFFE, which SaveMRUToRegistry
    // cuts back to 0xFFFE.
    const DWORD optionId = static_cast<DWORD>(static_cast<LONG>(entry));
    // Zero marks an unused slot, and ids that the worker does not accept for the feature are
    // dropped.
    if (entry != 0 && IsValid(featureId, optionId)) mruList.push_back(optionId);
  }
  return 1;
}

DWORD CZoruFeatureWithMRU::SaveMRUToRegistry(DWORD, LPCWSTR keyName, LPCWSTR valueName,
                                             const std::list<DWORD>& mruList) {
  // These cases count as success although the stored value stays unchanged, so the result does not
  // tell whether anything was written.
  if (m_bSkipMRUSave != 0 || keyName == nullptr || valueName == nullptr || mruList.size() > MaxEntries) {
    return ZORU_SUCCESS;
  }
  HANDLE printer = PrinterHandle(u"CZoruFeatureWithMRU::SaveMRUToRegistry");
  if (printer == nullptr) return ZORU_FAILURE;
  // The block has a fixed size and starts zeroed, so slots after the last entry read back as
  // unused. An empty list therefore overwrites the old one with zeros.
  BYTE block[StoredBytes] = {};
  size_t index = 0;
  for (DWORD optionId : mruList) {
    const WORD entry = static_cast<WORD>(optionId & 0xFFFF);
    std::memcpy(block + index++ * sizeof(WORD), &entry, sizeof(entry));
  }
  return CRegistry::WriteIntoRegistry(printer, 1, keyName, valueName, block, StoredBytes, REG_BINARY) ? ZORU_SUCCESS
                                                                                                      : ZORU_FAILURE;
}

// Repairs the list in three steps: fill it when it is empty or short, put the current option in
// front, then trim it to MaxEntries. It also enables or hides the options concerned in the worker.
DWORD CZoruFeatureWithMRU::CheckMRUSanity(DWORD featureId, std::list<DWORD>& mruList) {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CZoruFeatureWithMRU::CheckMRUSanity", __LINE__, ERROR_INVALID_DATA, kNoWorker);
    return ZORU_FAILURE;
  }
  const DWORD owner = OwnerOf(featureId);
  DWORD current = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(featureId, &current, nullptr));
  // A selection that is not valid for the feature gives way to the default option, since this id
  // goes to the front of the list.
  if (!IsValid(featureId, current)) static_cast<void>(m_pConfigWorker->GetDefaultOption(featureId, &current));

  if (mruList.empty()) {
    // At most a full list: a ninth default would only be dropped again below, and dropping hides
    // it, which would leave that option out of reach of every model that starts without a list.
    for (DWORD option : m_DefaultMRUList) {
      if (mruList.size() < MaxEntries) mruList.push_back(option);
    }
  } else if (mruList.size() < kMinimumEntries) {
    IZoruSnapShot* snapshot = m_pConfigWorker->GetSnapShot();
    for (DWORD option : m_DefaultMRUList) {
      if (mruList.size() >= kMinimumEntries) break;
      DWORD state = 0;
      // Defaults already listed, in the Yellow state or without a readable state are passed over.
      // With the list {5, 9} and usable defaults {5, 7, 3, 8}, 5 is skipped, 7 and 3 are added,
      // and 8 is left out.
      if (Contains(mruList, option) || snapshot == nullptr ||
          snapshot->GetOptionStateFromOptionID(featureId, option, &state) != ZORU_SUCCESS ||
          state == OptionState::Yellow) {
        continue;
      }
      // A control's look only: the worker logs a refusal.
      static_cast<void>(m_pConfigWorker->SetOptionState(owner, featureId, option, OptionState::Enabled));
      mruList.push_back(option);
    }
  }
  // Removing first keeps the current option from appearing twice: {7, 3, 9} with current 3 becomes
  // {3, 7, 9}. A current option that was not listed makes a full list one too long, which the trim
  // below handles.
  mruList.remove(current);
  mruList.push_front(current);
  // A choice made where every option is offered (the settings tree) joins the short list at once,
  // so the page's list can show what is chosen.
  IZoruSnapShot* snapshot = m_pConfigWorker->GetSnapShot();
  DWORD currentState = 0;
  if (snapshot != nullptr && snapshot->GetOptionStateFromOptionID(featureId, current, &currentState) == ZORU_SUCCESS &&
      currentState == OptionState::Hidden) {
    // A control's look only: the worker logs a refusal.
    static_cast<void>(m_pConfigWorker->SetOptionState(owner, featureId, current, OptionState::Enabled));
  }
  if (featureId == TARNU_FEATURE_MEDIATYPE && !Contains(mruList, 1)) mruList.push_back(1);

  // Trim from the least recent end; the current option, the support option and plain paper stay.
  auto entry = mruList.end();
  while (mruList.size() > MaxEntries && entry != mruList.begin()) {
    --entry;
    const DWORD option = *entry;
    // Protected entries are stepped over towards the front, so the list can stay longer than
    // MaxEntries when too few others can be hidden.
    if (option == current || IsSupport(featureId, option) || (featureId == TARNU_FEATURE_MEDIATYPE && option == 1)) {
      continue;
    }
    // An entry leaves the list only once the worker has hidden it; otherwise an option could stay
    // visible without being listed.
    if (m_pConfigWorker->SetOptionState(owner, featureId, option, OptionState::Hidden) == ZORU_SUCCESS) {
      mruList.erase(entry);
      // The erased iterator can no longer be used, so the search starts again from the end. It
      // still finishes, as each restart follows an erase that shortened the list.
      entry = mruList.end();
    }
  }
  return ZORU_SUCCESS;
}

// Repairs the list first, then enables the listed options, hides the others and finally reorders
// them.
DWORD CZoruFeatureWithMRU::InitializeSnapshotFromMRUList(DWORD featureId, std::list<DWORD>& mruList) {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CZoruFeatureWithMRU::InitializeSnapshotFromMRUList", __LINE__, ERROR_INVALID_DATA, kNoWorker);
    return ZORU_FAILURE;
  }
  // Its one failure, no worker, is ruled out above.
  static_cast<void>(CheckMRUSanity(featureId, mruList));
  const DWORD owner = OwnerOf(featureId);
  const DWORD count = m_pConfigWorker->GetOptionCount(featureId);
  // The walk goes by position, so it has to finish before MoveOption below changes the order.
  for (DWORD position = 0; position < count; ++position) {
    DWORD optionId = 0;
    DWORD state = 0;
    if (m_pConfigWorker->GetOptionInfo(position, featureId, &optionId, nullptr, nullptr, nullptr, &state) !=
            ZORU_SUCCESS ||
        !IsValid(featureId, optionId) || IsSupport(featureId, optionId)) {
      continue;
    }
    if (Contains(mruList, optionId)) {
      // A listed option in the Yellow state keeps it, as enabling would overwrite that state; one
      // that is not listed is hidden like the rest.
      if (state != OptionState::Yellow)
        // A control's look only: the worker logs a refusal.
        static_cast<void>(m_pConfigWorker->SetOptionState(owner, featureId, optionId, OptionState::Enabled));
    } else if (state != OptionState::Hidden) {
      // A control's look only: the worker logs a refusal.
      static_cast<void>(m_pConfigWorker->SetOptionState(owner, featureId, optionId, OptionState::Hidden));
    }
  }
  // The recent list's order only; the worker logs a refusal and the order stays.
  for (auto entry = mruList.rbegin(); entry != mruList.rend(); ++entry) {
    // Running backwards moves the front entry last: for {3, 7, 9} the moves are 9, 7, 3.
    static_cast<void>(MoveOption(featureId, *entry, 1));
  }
  return ZORU_SUCCESS;
}

// Moves an option by adding a copy of its own record again under the same id. Invalid and support
// options keep their place, which counts as success.
DWORD CZoruFeatureWithMRU::MoveOption(DWORD featureId, DWORD optionId, DWORD atEnd) {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CZoruFeatureWithMRU::MoveOption", __LINE__, ERROR_INVALID_DATA, kNoWorker);
    return ZORU_FAILURE;
  }
  if (!IsValid(featureId, optionId) || IsSupport(featureId, optionId)) return ZORU_SUCCESS;
  auto record = AllocateLocalRecord<_ZORU_OPTION>(u"CZoruFeatureWithMRU::MoveOption", __LINE__);
  if (m_pConfigWorker->GetOptionInfo(featureId, optionId, record.get()) != ZORU_SUCCESS) return ZORU_FAILURE;
  // The worker takes the copy, also when it refuses it.
  return m_pConfigWorker->AddOption(OwnerOf(featureId), featureId, optionId, record.release(), atEnd);
}

// Looks only at the option in position 0, so it has to be called while the wanted option stands
// there. Having no readable option there is not an error.
DWORD CZoruFeatureWithMRU::UpdateDefaultMRU(DWORD featureId) {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CZoruFeatureWithMRU::UpdateDefaultMRU", __LINE__, ERROR_INVALID_DATA, kNoWorker);
    return ZORU_FAILURE;
  }
  DWORD optionId = 0;
  DWORD state = 1;
  if (m_pConfigWorker->GetOptionInfo(0, featureId, &optionId, nullptr, nullptr, nullptr, &state) != ZORU_SUCCESS ||
      IsSupport(featureId, optionId)) {
    return ZORU_SUCCESS;
  }
  // Appended without a check for duplicates; CheckMRUSanity takes the defaults from the front, so
  // the order of the calls decides which ones come first.
  if (state != OptionState::Hidden) m_DefaultMRUList.push_back(optionId);
  return ZORU_SUCCESS;
}
