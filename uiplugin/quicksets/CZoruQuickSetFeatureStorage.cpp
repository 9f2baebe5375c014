// Where custom QuickSets live: printer-wide sets in the printer's data (key
// "QXPresetRoot\CustomShortcutPoolData", counters in "QXPresetRoot\CoustomShortcutCountData"),
// a restricted user's sets under his per-user key of the printer ("CustomShortcutPoolData",
// counters in "RestrictedUserQSCount"); one value per set, named after it.
#include <winreg.h>
#include <winspool.h>

#include <algorithm>
#include <cstdio>

#include "common/data/Database.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/RegistryKey.h"
#include "common/printer/CPrinterService.h"
#include "common/printer/CRegistry.h"
#include "uiplugin/forms/CPaperSizeWithCustomFeature.h"
#include "uiplugin/quicksets/CZoruQuickSetFeature.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

// Room for the query text: its fixed part is about a hundred characters, and three ids of at most
// ten digits each still leave it well under this size.
constexpr size_t kUpgradeQueryBytes = 256;

// The OptionID of the last row of the upgrade map for a feature's option (current or older id).
std::optional<DWORD> UpgradedId(DWORD featureId, DWORD optionId) {
  // No database gives the same answer as no matching row, nullopt. Callers choose what that means:
  // UpgradeQuicksetOptionId keeps the id it was given, the paper source test compares with 0.
  Database* database = Database::GetInstance();
  if (database == nullptr) return std::nullopt;
  char query[kUpgradeQueryBytes] = {};
  std::snprintf(query, sizeof query,
                "SELECT OptionID from QUICKSET_UPGRADE_MAP where Featureid=\"%u\" and (OptionID=\"%u\" or "
                "Cycle3OptionID=\"%u\")",
                featureId, optionId, optionId);
  DatabaseStatement statement;
  database->prepareStatement(query, statement);
  std::optional<DWORD> current;
  // The loop ends at the last row and at an error alike, so a query that fails before its first
  // row also yields nullopt.
  while (statement.Step() == SQLITE_ROW) {
    current = static_cast<DWORD>(database->zorudb_column_int(statement, "OptionID"));
  }
  database->zorudb_finalize_stmt(statement);
  return current;
}

}  // namespace

// Common precondition of the storage methods. A failed BGetPrinterService is tolerated while
// m_pPrinterService is already there, but the handle is tested on its own because the registry and
// spooler calls take m_hPrinter. The caller passes its own name so that the refusal is logged
// under it.
bool CZoruQuickSetFeature::HasPrinter(LPCWSTR method) {
  if (!BGetPrinterService() && m_pPrinterService == nullptr) {
    Refuse(method, __LINE__, ERROR_INVALID_DATA, u"m_pPrinterService is invalid");
    return false;
  }
  if (m_hPrinter == nullptr) {
    Refuse(method, __LINE__, ERROR_INVALID_DATA, u"m_hPrinter is invalid");
    return false;
  }
  return true;
}

// Answers by trying: a user who can write a value into the printer's data is unrestricted (0), one
// who cannot is restricted (1). 0 is also the answer when the printer or its name cannot be
// obtained. The result decides which store takes new sets, so it belongs before any save or
// delete. The test leaves WriteTestValue behind in the printer's data.
DWORD CZoruQuickSetFeature::IsUserRestricted() {
  constexpr WCHAR kMethod[] = u"CZoruQuickSetFeature::IsUserRestricted";
  if (!BGetPrinterService()) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"m_hPrinter is NULL");
    return 0;
  }
  const DWORD zero = 0;
  const auto* data = reinterpret_cast<const BYTE*>(&zero);
  if (SetPrinterDataW(m_hPrinter, WriteTestValue, REG_DWORD, data, sizeof zero) == ERROR_SUCCESS) return 0;
  const std::u16string name = PrinterName();
  if (name.empty()) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetPrinterName Failed");
    return 0;
  }
  // The handle at hand may have been opened with too little access even for an administrator, so a
  // refused write proves nothing yet. The printer is opened a second time by name with full
  // access, and only a refusal there, at the open or at the write, counts as restricted.
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE administered = nullptr;
  if (!OpenPrinterW(name.c_str(), &administered, &defaults)) return 1;
  const DWORD written = SetPrinterDataW(administered, WriteTestValue, REG_DWORD, data, sizeof zero);
  // This second handle is used for the test alone and is closed before the result is looked at, so
  // both outcomes release it.
  ClosePrinter(administered);
  return written == ERROR_SUCCESS ? 0 : 1;
}

// Returns the spooler's Win32 code, while PutPerUserDword returns a ZORU status. Callers compare
// the results with ERROR_SUCCESS or ZORU_SUCCESS, so the two constants must stay equal.
DWORD CZoruQuickSetFeature::PutPrinterWideDword(LPCWSTR valueName, DWORD value) {
  return SetPrinterDataExW(m_hPrinter, CountKey, valueName, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                           sizeof value);
}

DWORD CZoruQuickSetFeature::PutPerUserDword(LPCWSTR valueName, DWORD value) {
  HKEY opened = nullptr;
  // The last argument is 1 in the methods that write to or delete from the per-user key and 0 in
  // those that only read it.
  if (!CRegistry::GetGUIDKeyForRestrictedUser(m_hPrinter, UserCountKey, &opened, 1)) return ZORU_FAILURE;
  RegistryKey key(opened);
  return RegSetValueExW(key.get(), valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
                 ERROR_SUCCESS
             ? ZORU_SUCCESS
             : ZORU_FAILURE;
}

void CZoruQuickSetFeature::GetLastUsedOptionIdFromRegistry() {
  constexpr WCHAR kMethod[] = u"CZoruQuickSetFeature::GetLastUsedOptionIdFromRegistry";
  // The fallback is set first, so a missing printer, key or value leaves FirstCustomId. With
  // custom sets already counted, NewOptionId then tries FirstCustomId + 1 and moves on past ids
  // that are taken.
  m_dwLastUsedOptionId = FirstCustomId;
  if (!HasPrinter(kMethod)) return;
  DWORD value = 0;
  DWORD type = 0;
  DWORD needed = 0;
  if (m_bRestricted == 0) {
    // The size is checked besides the status: a shorter value would fill only some of the four
    // bytes of value and give a made-up id.
    if (GetPrinterDataExW(m_hPrinter, CountKey, LastUsedIdValue, &type, reinterpret_cast<BYTE*>(&value), sizeof value,
                          &needed) == ERROR_SUCCESS &&
        needed == sizeof value) {
      m_dwLastUsedOptionId = value;
    }
    return;
  }
  HKEY opened = nullptr;
  if (!CRegistry::GetGUIDKeyForRestrictedUser(m_hPrinter, UserCountKey, &opened, 0)) return;
  RegistryKey key(opened);
  needed = sizeof value;
  if (RegQueryValueExW(key.get(), LastUsedIdValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &needed) ==
          ERROR_SUCCESS &&
      needed == sizeof value) {
    m_dwLastUsedOptionId = value;
  }
}

// Lists value names only; the data is read later, one value at a time, by ReadPrinterWideValue. It
// also resets m_dwPrinterWideCount, which stays 0 when nothing can be listed.
std::vector<std::u16string> CZoruQuickSetFeature::GetCustomQuicksetFromRegistryForAdmin() {
  constexpr WCHAR kMethod[] = u"CZoruQuickSetFeature::GetCustomQuicksetFromRegistryForAdmin";
  std::vector<std::u16string> names;
  m_dwPrinterWideCount = 0;
  if (!BGetPrinterService()) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                u"BGetPrinterService() failed. Unable to retrieve PrinerService info.");
    return names;
  }
  DWORD needed = 0;
  DWORD count = 0;
  // The first call has no buffer and only asks for the size, so ERROR_MORE_DATA is its good
  // result. Another status, or a size of 0, means there is nothing to list.
  if (EnumPrinterDataExW(m_hPrinter, PoolKey, nullptr, 0, &needed, &count) != ERROR_MORE_DATA || needed == 0) {
    return names;
  }
  std::vector<BYTE> buffer(needed, 0);
  if (EnumPrinterDataExW(m_hPrinter, PoolKey, buffer.data(), needed, &needed, &count) != ERROR_SUCCESS) return names;
  const auto* values = reinterpret_cast<const PRINTER_ENUM_VALUESW*>(buffer.data());
  // The pValueName pointers lead into buffer, which is gone on return, so the names are copied
  // into strings here.
  for (DWORD i = 0; i < count; ++i) {
    if (values[i].pValueName != nullptr) names.emplace_back(values[i].pValueName);
  }
  m_dwPrinterWideCount = static_cast<DWORD>(names.size());
  return names;
}

std::vector<std::u16string> CZoruQuickSetFeature::GetCustomShortcutsFromRegistryForRestrictedUser() {
  constexpr WCHAR kMethod[] = u"CZoruQuickSetFeature::GetCustomShortcutsFromRegistryForRestrictedUser";
  std::vector<std::u16string> names;
  m_dwPerUserCount = 0;
  if (!HasPrinter(kMethod)) return names;
  HKEY opened = nullptr;
  if (!CRegistry::GetGUIDKeyForRestrictedUser(m_hPrinter, UserPoolKey, &opened, 0)) {
    // A user who has saved no QuickSet of their own has no such key.
    const DWORD error = GetLastError();
    ZLogMessage(error == ERROR_FILE_NOT_FOUND ? LogLevel::General : LogLevel::Warning, kMethod, __LINE__,
                u"%s key read failed error=%d", UserPoolKey, error);
    return names;
  }
  ZLogMessage(LogLevel::General, kMethod, __LINE__, u"SUCCESS: %s key is created successfully", UserPoolKey);
  RegistryKey key(opened);
  DWORD count = 0;
  if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                       nullptr, nullptr) != ERROR_SUCCESS) {
    return names;
  }
  // The per-user count comes from the key itself at each load, which is why saving a per-user set
  // writes the last used id but no count. It counts the key's values, including one whose name is
  // skipped below.
  m_dwPerUserCount = count;
  for (DWORD index = 0; index < count; ++index) {
    WCHAR name[quicksets::TextChars] = {};
    // RegEnumValueW overwrites chars with the length of the name it found, so the full capacity is
    // set again in each round. Otherwise a short name would leave too little room for a longer one
    // after it. IsStorableName allows at most TextChars - 1 characters, so a name saved by this
    // class fits with its terminator.
    DWORD chars = quicksets::TextChars;
    const LONG status = RegEnumValueW(key.get(), index, name, &chars, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status == ERROR_SUCCESS) names.emplace_back(name);
  }
  return names;
}

// Returns the raw bytes of one printer-wide set, or nullopt when they cannot be read. OnSave also
// uses it to keep the bytes of a set that is about to be written over.
std::optional<std::vector<BYTE>> CZoruQuickSetFeature::ReadPrinterWideValue(const std::u16string& name) {
  DWORD type = 0;
  DWORD needed = 0;
  if (GetPrinterDataExW(m_hPrinter, PoolKey, name.c_str(), &type, nullptr, 0, &needed) != ERROR_MORE_DATA) {
    return std::nullopt;
  }
  std::vector<BYTE> value(needed, 0);
  if (GetPrinterDataExW(m_hPrinter, PoolKey, name.c_str(), &type, value.data(), needed, &needed) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The value may have shrunk between the two calls. If the first reported 200 bytes and the
  // second delivered 180, the last 20 are only the zeros of the buffer and are cut off.
  value.resize(std::min<size_t>(needed, value.size()));
  return value;
}

std::optional<std::vector<BYTE>> CZoruQuickSetFeature::ReadPerUserValue(const std::u16string& name) {
  HKEY opened = nullptr;
  if (!CRegistry::GetGUIDKeyForRestrictedUser(m_hPrinter, UserPoolKey, &opened, 0)) return std::nullopt;
  RegistryKey key(opened);
  DWORD type = 0;
  DWORD needed = 0;
  // Unlike GetPrinterDataExW above, RegQueryValueExW answers a size query without a buffer with
  // ERROR_SUCCESS. The two tests therefore differ and cannot be swapped.
  if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &needed) != ERROR_SUCCESS) return std::nullopt;
  std::vector<BYTE> value(needed, 0);
  if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, value.data(), &needed) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  value.resize(std::min<size_t>(needed, value.size()));
  return value;
}

// Rebuilds both maps from the registry, with m_Working as the scratch record for one set after the
// other, so its earlier content is lost. Load m_dwLastUsedOptionId first: writing an upgraded
// record back stores that counter as well.
void CZoruQuickSetFeature::FillCustomQuicksetDetailsFromRegistry() {
  constexpr WCHAR kMethod[] = u"CZoruQuickSetFeature::FillCustomQuicksetDetailsFromRegistry";
  m_PrinterWideSets.clear();
  m_PerUserSets.clear();
  struct Store {
    QuickSetMap* sets;
    int type;
    std::vector<std::u16string> names;
  };
  // Both lists are read before any record is converted. This also sets m_dwPrinterWideCount, which
  // a write-back in the loop stores: with three sets listed, 3 is written even while the first of
  // them is being upgraded.
  Store stores[] = {{&m_PrinterWideSets, quicksets::TypePrinterWide, GetCustomQuicksetFromRegistryForAdmin()},
                    {&m_PerUserSets, quicksets::TypePerUser, GetCustomShortcutsFromRegistryForRestrictedUser()}};
  for (Store& store : stores) {
    for (const std::u16string& name : store.names) {
      // A value that went away since it was listed is not read from stale data.
      const std::optional<std::vector<BYTE>> value =
          store.type == quicksets::TypePrinterWide ? ReadPrinterWideValue(name) : ReadPerUserValue(name);
      // A key's default value has an empty name and is dropped here, as is a name that saving
      // would have refused. The value itself stays in the registry.
      if (!value || !IsStorableName(name)) continue;
      bool changed = false;
      if (!ConvertRegRawDataToPSData(*value, &changed)) {
        ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"The stored QuickSet %s cannot be read", name.c_str());
        continue;
      }
      // The store decides the kind and the name; an id must be a custom one and unused.
      m_Working.name = name;
      m_Working.type = store.type;
      // Sets join the maps one by one, so of two records with the same id the one read first
      // stays, and printer-wide sets are read first. Selection and deletion find a set by its id,
      // so a duplicate could not be told apart.
      if (m_Working.dwOptionID < FirstCustomId || FindQuicksetByOptionId(m_Working.dwOptionID) != nullptr) {
        ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"The stored QuickSet %s has an unusable option id %u",
                    name.c_str(), m_Working.dwOptionID);
        continue;
      }
      (*store.sets)[name] = m_Working;
      // A record that cannot be written back is read and upgraded again next time.
      if (changed && PutCustomQuicksetIntoRegistry() != ERROR_SUCCESS) {
        ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"The upgraded QuickSet %s could not be stored",
                    name.c_str());
      }
    }
  }
}

// An id without a row in the upgrade map comes back unchanged. A media type under mediaFlag is not
// looked up at all: the map matches older ids too, so an id that is already current could hit
// another row and be turned into a different media type.
DWORD CZoruQuickSetFeature::UpgradeQuicksetOptionId(DWORD featureId, DWORD optionId, bool mediaFlag) {
  if (featureId == MediaTypeFeature && mediaFlag) return optionId;
  return UpgradedId(featureId, optionId).value_or(optionId);
}

// Decodes one stored value into m_Working and brings its option ids up to date. False means the
// bytes could not be decoded, and m_Working then still holds the previous set. *changed tells the
// caller that the result differs from the stored record and should be written back; a record
// without the extended part counts as changed from the start.
bool CZoruQuickSetFeature::ConvertRegRawDataToPSData(const std::vector<BYTE>& value, bool* changed) {
  constexpr WCHAR kMethod[] = u"CZoruQuickSetFeature::ConvertRegRawDataToPSData";
  const std::optional<StoredQuickSet> stored =
      quicksets::DecodeRecord(value.data(), value.size(), m_FeatureList.size());
  if (!stored) return false;
  m_Working = QUICKSETDETAILS{};
  m_Working.dwOptionID = stored->optionId;
  m_Working.name = stored->name;
  m_Working.type = static_cast<int>(stored->type);
  m_Working.wcsFormName = stored->formName;
  m_Working.dwPaperWidth = stored->paperWidth;
  m_Working.dwPaperHeight = stored->paperHeight;
  *changed = !stored->extended;
  bool sawSource = false;
  std::optional<DWORD> media;
  bool mediaFlag = false;
  for (auto [featureId, option] : stored->pairs) {
    // The media type waits until the loop is over, because its upgrade depends on mediaFlag and
    // the paper source pair may come after it.
    if (featureId == MediaTypeFeature) {
      media = option;
      continue;
    }
    if (featureId == PaperSourceFeature) {
      // A paper source that is already a current id says the media type is one as well.
      sawSource = true;
      // The map gives a current id back as itself. If the row for source 3 says 7, a stored 7
      // yields 7 and sets the flag, while a stored 3 yields 7 and leaves it false. It has to be
      // worked out before option is upgraded below, or the older id would be gone.
      mediaFlag = option == UpgradedId(featureId, option).value_or(0);
    }
    option = UpgradeQuicksetOptionId(featureId, option, mediaFlag);
    DWORD valid = 0;
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->IsOptionValidForFeature(featureId, option, &valid));
    bool isValid = valid != 0;
    bool nameOk = true;
    std::u16string optionName;
    // The rules table can exempt a feature from the name lookup, which leaves optionName empty and
    // nameOk true. The second rule further down still looks the name up but ignores a failure.
    if (!quicksets::RuleOf(featureId).loadAsksNoName) {
      WCHAR name[ZORU_TEXT_CHARS] = {};
      nameOk = m_pConfigWorker->GetOptionNameFromOptionID(featureId, option, name) != ZORU_FAILURE;
      optionName = name;
    }
    if (quicksets::RuleOf(featureId).loadPassesNameTest) nameOk = true;
    bool paperChecked = false;
    // Only an extended record brings its own form name and paper size to check against. The check
    // receives isValid and option by pointer, so the test that follows works with what it leaves
    // in them.
    if (featureId == PaperSizeFeature && stored->extended) {
      paperChecked = BCheckforValidPaperSize(m_Working, optionName, &isValid, &option);
    }
    // An option the constraints hold back (the tray under backlit film) is kept as stored.
    if ((isValid && nameOk) || m_pConfigWorker->IsOptionTakenByConstraints(featureId, option)) {
      m_Working.featureMap[featureId] = option;
      continue;
    }
    *changed = true;
    // A refused option is still kept when it is a paper that went through the check above, or an
    // id from FirstOlderCustomPaperId upwards. Otherwise the feature's default replaces it, and
    // without a default the refused id stays.
    m_Working.featureMap[featureId] =
        paperChecked || option >= FirstOlderCustomPaperId ? option : Default(featureId).value_or(option);
  }
  if (media) {
    // Without a paper source the media type is kept as stored rather than lost.
    m_Working.featureMap[MediaTypeFeature] =
        sawSource ? UpgradeQuicksetOptionId(MediaTypeFeature, *media, mediaFlag) : *media;
  }
  // Features the stored value has no pair for (the list has grown since) get their defaults.
  for (DWORD featureId : m_FeatureList) {
    // A feature already filled from the record, or by the media type step above, is left alone.
    // For the rest, 0 stands in when there is no default either, so afterwards each listed feature
    // has an entry.
    if (m_Working.featureMap.count(featureId) != 0) continue;
    *changed = true;
    m_Working.featureMap[featureId] = Default(featureId).value_or(0);
  }
  // A record without the extended part gets its form name and paper size here, from the paper
  // chosen above. This has to follow the loops, since they may have replaced the paper with its
  // default.
  if (!stored->extended) {
    const DWORD paper = m_Working.featureMap[PaperSizeFeature];
    // A custom paper takes its details from the stored paper sizes, any other paper from the
    // worker: the name through its option id, the dimensions through the escape.
    if (IsCustomPaper(paper)) {
      PAPERSIZEDETAILS details{};
      if (VRetrievePaperSizeDetails(paper, &details)) VCopyPaperSizeDetails(details, &m_Working);
    } else {
      WCHAR name[ZORU_TEXT_CHARS] = {};
      // Unread, the value keeps the one it starts with, which the code below goes on with.
      static_cast<void>(m_pConfigWorker->GetOptionNameFromOptionID(PaperSizeFeature, paper, name));
      m_Working.wcsFormName = name;
      DWORD option = paper;
      escape::PaperDimension size;
      const DWORD status = escape::Send<escape::ESCAPE_REPORT_PAPERDIMENSION>(m_pConfigWorker, QuickSetFeature,
                                                                              PaperSizeFeature, &option, &size);
      // A failed size query does not reject the set: the dimensions stay as decoded and the method
      // still returns true.
      if (status != ZORU_SUCCESS) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                    u"Failure returned by Feature Escape ESCAPE_REPORT_PAPERDIMENSION. Error=%d", status);
      } else {
        m_Working.dwPaperWidth = static_cast<DWORD>(size.width);
        m_Working.dwPaperHeight = static_cast<DWORD>(size.length);
      }
    }
  }
  return true;
}

// Stores whatever m_Working holds, so that and the counters must be complete before the call. The
// result is a ZORU status or, for a printer-wide set, the spooler's code; zero is success in both.
DWORD CZoruQuickSetFeature::PutCustomQuicksetIntoRegistry() {
  constexpr WCHAR kMethod[] = u"CZoruQuickSetFeature::PutCustomQuicksetIntoRegistry";
  if (!HasPrinter(kMethod)) return ZORU_FAILURE;
  if (!IsStorableName(m_Working.name)) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"The QuickSet name cannot be stored");
    return ZORU_FAILURE;
  }
  const std::vector<BYTE> block = quicksets::EncodeRecord(m_Working, m_FeatureList);
  // The set's own type picks the store, not m_bRestricted. While loading, a restricted user can
  // thus come here with an upgraded printer-wide set; if the spooler refuses the write, the caller
  // logs it and keeps the set in memory.
  switch (m_Working.type) {
    case quicksets::TypePrinterWide:
      // The counters first and the set's own value last: a set is stored only with its counters.
      if (PutPrinterWideDword(LastUsedIdValue, m_dwLastUsedOptionId) != ERROR_SUCCESS ||
          PutPrinterWideDword(AdminCountValue, m_dwPrinterWideCount) != ERROR_SUCCESS) {
        return ZORU_FAILURE;
      }
      return PutSetValue(m_Working.type, m_Working.name, block);
    case quicksets::TypePerUser:
      return PutCustomQuicksetIntoRegistryForRestricetedUser(block);
    default:
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Cannot put the quickset type(%d) into registry",
                  m_Working.type);
      return ZORU_FAILURE;
  }
}

DWORD CZoruQuickSetFeature::PutCustomQuicksetIntoRegistryForRestricetedUser(const std::vector<BYTE>& block) {
  // The counter first and the set's own value last, as for a printer-wide set.
  if (PutPerUserDword(LastUsedIdValue, m_dwLastUsedOptionId) != ZORU_SUCCESS) return ZORU_FAILURE;
  return PutSetValue(m_Working.type, m_Working.name, block);
}

// Writes the bytes as given and touches no counter. RespellReplacedSet relies on this to put an
// old value back without encoding it again.
DWORD CZoruQuickSetFeature::PutSetValue(int type, const std::u16string& name, const std::vector<BYTE>& block) {
  if (type == quicksets::TypePrinterWide) {
    return SetPrinterDataExW(m_hPrinter, PoolKey, name.c_str(), REG_BINARY, block.data(),
                             static_cast<DWORD>(block.size()));
  }
  HKEY opened = nullptr;
  if (!CRegistry::GetGUIDKeyForRestrictedUser(m_hPrinter, UserPoolKey, &opened, 1)) return ZORU_FAILURE;
  const RegistryKey key(opened);
  return RegSetValueExW(key.get(), name.c_str(), 0, REG_BINARY, block.data(), static_cast<DWORD>(block.size())) ==
                 ERROR_SUCCESS
             ? ZORU_SUCCESS
             : ZORU_FAILURE;
}

// Needs m_Replaced set, the new set in m_Working, and the old bytes read before the new ones were
// written. Saving "DRAFT" over "Draft" would otherwise leave "Draft" as the value's name, and the
// next load takes a set's name from there.
DWORD CZoruQuickSetFeature::RespellReplacedSet(const std::vector<BYTE>& replacedValue) {
  // Registry value names ignore letter case: writing the new spelling over the old one kept the
  // old, so the value goes and the set is written again. Between the two the set is stored nowhere.
  DWORD status = m_bRestricted == 0 ? DeleteCustomQuicksetFromRegistryForAdminUser(m_Replaced->name)
                                    : DeleteCustomQuicksetFromRegistryForRestrictedUser(m_Replaced->name);
  if (status == ZORU_SUCCESS) status = PutCustomQuicksetIntoRegistry();
  if (status == ZORU_SUCCESS) return ZORU_SUCCESS;
  // Reached when either the delete or the second write failed. The old bytes go back under the old
  // spelling, which also undoes the new content written over them. The save still counts as
  // failed, so OnSave restores the counters and keeps the old set listed.
  if (PutSetValue(m_Replaced->type, m_Replaced->name, replacedValue) != ERROR_SUCCESS) {
    ZLogMessage(LogLevel::Error, u"CZoruQuickSetFeature::RespellReplacedSet", __LINE__,
                u"The replaced QuickSet %s could not be put back", m_Replaced->name.c_str());
  }
  return ZORU_FAILURE;
}

// Takes the counters back to what OnSave recorded before NewOptionId raised them. If the first
// custom set fails to save, m_dwTotalCustomCount returns to 0 and the next try starts from
// FirstCustomId again.
void CZoruQuickSetFeature::RestoreCounters(const SaveCounters& before) {
  m_dwLastUsedOptionId = before.lastUsedOptionId;
  m_dwPrinterWideCount = before.printerWideCount;
  m_dwPerUserCount = before.perUserCount;
  m_dwTotalCustomCount = before.totalCustomCount;
  // The counters that were written before the failed write take their old values again; a write
  // that fails here too leaves a counter ahead, which only passes over an id.
  if (m_bRestricted == 0) {
    if (PutPrinterWideDword(LastUsedIdValue, m_dwLastUsedOptionId) != ERROR_SUCCESS ||
        PutPrinterWideDword(AdminCountValue, m_dwPrinterWideCount) != ERROR_SUCCESS) {
      ZLogMessage(LogLevel::Error, u"CZoruQuickSetFeature::RestoreCounters", __LINE__, u"The counters stay ahead");
    }
  } else if (PutPerUserDword(LastUsedIdValue, m_dwLastUsedOptionId) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, u"CZoruQuickSetFeature::RestoreCounters", __LINE__, u"The counter stays ahead");
  }
}

// The caller lowers m_dwPrinterWideCount first, as this method stores the count as it finds it.
// Deleting one of three sets must arrive here with 2. In a respelling the new set has taken the
// old one's place in the count, so 3 stays 3.
DWORD CZoruQuickSetFeature::DeleteCustomQuicksetFromRegistryForAdminUser(const std::u16string& name) {
  constexpr WCHAR kMethod[] = u"CZoruQuickSetFeature::DeleteCustomQuicksetFromRegistryForAdminUser";
  if (!HasPrinter(kMethod)) return ZORU_FAILURE;
  if (!IsStorableName(name)) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pwstrQSName is invalid");
    return ZORU_FAILURE;
  }
  // The count first: when it cannot be written the set is still stored whole.
  if (PutPrinterWideDword(AdminCountValue, m_dwPrinterWideCount) != ZORU_SUCCESS) return ZORU_FAILURE;
  DeletePrinterDataExW(m_hPrinter, PoolKey, name.c_str());
  return ZORU_SUCCESS;
}

// No counter is written here, since the per-user count is taken from the key at load. Deleting a
// value that is not there counts as a failure, upon which OnDelete raises its count again and
// keeps the set listed.
DWORD CZoruQuickSetFeature::DeleteCustomQuicksetFromRegistryForRestrictedUser(const std::u16string& name) {
  constexpr WCHAR kMethod[] = u"CZoruQuickSetFeature::DeleteCustomQuicksetFromRegistryForRestrictedUser";
  if (!HasPrinter(kMethod) || !IsStorableName(name)) return ZORU_FAILURE;
  HKEY opened = nullptr;
  if (!CRegistry::GetGUIDKeyForRestrictedUser(m_hPrinter, UserPoolKey, &opened, 1)) return ZORU_FAILURE;
  RegistryKey key(opened);
  return RegDeleteValueW(key.get(), name.c_str()) == ERROR_SUCCESS ? ZORU_SUCCESS : ZORU_FAILURE;
}

// Does nothing until a custom set is counted; NewOptionId raises that count from 0 for the first
// one, so the call in OnSave comes after it. The marker goes to the store this user's own sets are
// saved in.
void CZoruQuickSetFeature::putQuicksetVersionIntoRegistry() {
  if (m_dwTotalCustomCount == 0 || !BGetPrinterService()) return;
  // A marker written again at every load: one write that fails is made good by the next.
  const DWORD written = m_bRestricted == 0 ? PutPrinterWideDword(VersionValue, 1) : PutPerUserDword(VersionValue, 1);
  if (written != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Warning, u"CZoruQuickSetFeature::putQuicksetVersionIntoRegistry", __LINE__,
                u"The QuickSet version could not be stored");
  }
}
