#include "uiplugin/quicksets/CZoruQuickSetFeature.h"

#include <winreg.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "common/data/Database.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "common/identity/DebugOverrides.h"
#include "common/ownership/LocalBlock.h"
#include "common/ownership/RegistryKey.h"
#include "common/ownership/ScopeExit.h"
#include "common/printer/CPrinterService.h"
#include "common/strings/WholeCharacters.h"
#include "uiplugin/capability/AnsiText.h"
#include "uiplugin/forms/CPaperSizeWithCustomFeature.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/PaperCategories.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr WCHAR kNoWorker[] = u"m_pConfigWorker is NULL";

// The user's own choices that a predefined set does not override.
constexpr DWORD kTrackedFeatures[] = {kFeaturePaperSize, kFeaturePaperSource, kFeatureCopies, kFeatureCollate};
constexpr DWORD kConceptPreview = kFeaturePreview;
// Document features, whose changes the object follows, and the ones constraints skip after a set
// was applied.
constexpr DWORD kFirstDocumentFeature = kFeaturePaperSize;
constexpr DWORD kLastDocumentFeature = TARNU_FEATURE_LAST_KEPT;
constexpr DWORD kFirstConstrainedFeature = 4113;
constexpr DWORD kUnconstrainedFeatures[] = {kFeatureQuickSets, kFeatureMediaGroup, 4161};
// Regional values: rows at or above this feature id are not features.
constexpr DWORD kRegionalRowLimit = 99999;
constexpr DWORD kUnitedStatesGeoId = 244;
constexpr DWORD kLocaleUnitedStates = 1;
constexpr DWORD kLocaleOther = 2;

template <size_t N>
bool IsIn(const DWORD (&list)[N], DWORD value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

bool IsFollowedDocumentFeature(DWORD featureId) {
  return featureId >= kFirstDocumentFeature && featureId <= kLastDocumentFeature &&
         featureId != CZoruQuickSetFeature::QuickSetFeature;
}

DWORD ValueOf(const QUICKSETDETAILS& set, DWORD featureId) {
  const auto value = set.featureMap.find(featureId);
  return value != set.featureMap.end() ? value->second : 0;
}

// A set's 0 for an ordinary feature records no value: the feature is left as the user has it,
// neither checked, compared nor applied. A value feature's 0 is a number like any other.
bool RecordsValue(DWORD featureId, DWORD value) { return value != 0 || quicksets::RuleOf(featureId).isNumber; }

// A name of the data file as an SQL identifier: backquoted (never read as a text, as a
// double-quoted name the table lacks would be), its own backquotes doubled.
std::string QuotedIdentifier(const std::string& name) {
  std::string quoted = "`";
  for (char c : name) {
    quoted += c;
    if (c == '`') quoted += '`';
  }
  return quoted + "`";
}

// The names of a data-file table's columns (empty when it has none).
std::set<std::string, ColumnNameLess> TableColumns(const char* table) {
  std::set<std::string, ColumnNameLess> columns;
  Database* database = Database::GetInstance();
  if (database == nullptr) return columns;
  DatabaseStatement statement;
  database->prepareStatement(("PRAGMA table_info(" + QuotedIdentifier(table) + ")").c_str(), statement);
  while (statement.Step() == SQLITE_ROW) {
    if (const char* name = database->zorudb_column_text(statement, "name")) columns.insert(name);
  }
  database->zorudb_finalize_stmt(statement);
  return columns;
}

}  // namespace

CZoruQuickSetFeature::CZoruQuickSetFeature() = default;
CZoruQuickSetFeature::~CZoruQuickSetFeature() = default;

bool CZoruQuickSetFeature::IsCustomFormCategory(DWORD category) { return papercategory::IsCustomForm(category); }

bool CZoruQuickSetFeature::IsCustomPaper(DWORD optionId) {
  DWORD category = 0;
  return (optionId >= FirstOlderCustomPaperId && optionId <= LastOlderCustomPaperId) ||
         (m_pConfigWorker->GetOptionCategoryForOptionID(PaperSizeFeature, optionId, &category) == ZORU_SUCCESS &&
          IsCustomFormCategory(category));
}

DWORD CZoruQuickSetFeature::FeatureInit(CZoruConfigWorker* worker, int classId, IZoruConfigFeatureDataReader* reader) {
  // The base keeps the worker and the class id, and cannot fail.
  static_cast<void>(CZoruFeature::FeatureInit(worker, classId, reader));
  ReadFeatureList();
  CreatePresetPoolKey();
  return ZORU_SUCCESS;
}

std::u16string CZoruQuickSetFeature::PrinterName() {
  if (m_pConfigWorker == nullptr) return std::u16string();
  LPWSTR text = nullptr;
  const DWORD read = m_pConfigWorker->GetPrinterName(&text);
  // The block is ours whether or not the read succeeded, and goes even when copying the name runs
  // out of memory.
  const LocalBlock block(text);
  if (read != ZORU_SUCCESS || !block) return std::u16string();
  return BlockAs<WCHAR>(block);
}

void CZoruQuickSetFeature::CreatePresetPoolKey() {
  constexpr WCHAR kMethod[] = u"CZoruQuickSetFeature::FeatureInit";
  const std::u16string name = PrinterName();
  if (name.empty()) {
    ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"GetPrinterName Failed");
    return;
  }
  const std::u16string key =
      u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Print\\Printers\\" + name + u"\\" + PoolKey;
  // A user who may not change the printer's data may not make the machine's key either: asked on
  // every opening, a refusal logged as an error would be one on every opening of his sheets.
  if (IsUserRestricted() != 0) {
    ZLogMessage(LogLevel::General, kMethod, __LINE__, u"The %s key is left to a user who may change the printer's data",
                key.c_str());
    return;
  }
  HKEY created = nullptr;
  const LONG status = RegCreateKeyW(HKEY_LOCAL_MACHINE, key.c_str(), &created);
  if (status != ERROR_SUCCESS) {
    ZLogMessage(status == ERROR_ACCESS_DENIED ? LogLevel::Warning : LogLevel::Error, kMethod, __LINE__,
                u"The %s key creation Failed error=%d", key.c_str(), static_cast<int>(status));
    return;
  }
  const RegistryKey owned(created);
  ZLogMessage(LogLevel::General, kMethod, __LINE__, u"SUCCESS: The %s key is created successfully", key.c_str());
}

void CZoruQuickSetFeature::ReadFeatureList() {
  m_FeatureList.clear();
  Database* database = Database::GetInstance();
  if (database == nullptr) return;
  DWORD count = 0;
  {
    DatabaseStatement statement;
    database->prepareStatement("select count(featureid) from FDT4328", statement);
    if (statement.Step() == SQLITE_ROW) {
      count = static_cast<DWORD>(std::max(0, database->zorudb_column_int(statement, "count(FeatureID)")));
    }
    database->zorudb_finalize_stmt(statement);
  }
  DatabaseStatement statement;
  database->prepareStatement("select featureid from FDT4328", statement);
  while (m_FeatureList.size() < count && statement.Step() == SQLITE_ROW) {
    m_FeatureList.push_back(static_cast<DWORD>(database->zorudb_column_int(statement, "FeatureID")));
  }
  database->zorudb_finalize_stmt(statement);
}

bool CZoruQuickSetFeature::BGetPrinterService() {
  if (m_pConfigWorker == nullptr) return false;
  // Asked each time: the worker's printer service is made anew for each session, and one kept
  // from an earlier session would be gone.
  m_pPrinterService = m_pConfigWorker->GetPrinterService();
  m_hPrinter = nullptr;
  if (m_pPrinterService == nullptr) return false;
  if (!m_pPrinterService->EnsureInitialized()) return false;
  m_hPrinter = m_pPrinterService->PrinterHandle();
  return m_hPrinter != nullptr;
}

DWORD CZoruQuickSetFeature::AddOptionsByFeature(_TPrivateDm*) {
  constexpr WCHAR kMethod[] = u"CZoruQuickSetFeature::AddOptionsByFeature";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kNoWorker);
    return ZORU_FAILURE;
  }
  BGetPrinterService();
  ReadPredefinedOptions();
  m_bRestricted = IsUserRestricted();
  GetLastUsedOptionIdFromRegistry();
  FillQuickSetDetails();
  FillCustomQuicksetDetailsFromRegistry();
  AddCustomQuicksetsToSnapshot(m_PrinterWideSets);
  AddCustomQuicksetsToSnapshot(m_PerUserSets);
  m_dwTotalCustomCount = m_dwPrinterWideCount + m_dwPerUserCount;
  putQuicksetVersionIntoRegistry();
  return ZORU_SUCCESS;
}

void CZoruQuickSetFeature::ReadPredefinedOptions() {
  m_PredefinedOptions.clear();
  Database* database = Database::GetInstance();
  if (database == nullptr) return;
  const DWORD count = m_pConfigWorker->GetOptionCount(QuickSetFeature);
  DatabaseStatement statement;
  database->prepareStatement("select optionid, optionname from cap_options_info where featureid = \"4328\"", statement);
  while (m_PredefinedOptions.size() < count && statement.Step() == SQLITE_ROW) {
    const char* name = database->zorudb_column_text(statement, "OptionName");
    m_PredefinedOptions.emplace_back(static_cast<DWORD>(database->zorudb_column_int(statement, "OptionID")),
                                     name != nullptr ? name : "");
  }
  database->zorudb_finalize_stmt(statement);
}

void CZoruQuickSetFeature::FillQuickSetDetails() {
  constexpr WCHAR kMethod[] = u"CZoruQuickSetFeature::FillQuickSetDetails";
  m_PredefinedSets.clear();
  const DWORD locale = GetOverridableUserGeoID(GEOCLASS_NATION) == static_cast<GEOID>(kUnitedStatesGeoId)
                           ? kLocaleUnitedStates
                           : kLocaleOther;
  const std::set<std::string, ColumnNameLess> regionalSets = TableColumns("QUICKSET_REGIONAL_OPTIONS");
  for (const auto& [optionId, dataName] : m_PredefinedOptions) {
    if (dataName.empty()) break;
    // The list's "no set" entry is no set of values.
    if (optionId == NoSet) continue;
    WCHAR wideName[quicksets::TextChars] = {};
    if (!AnsiToField(dataName.c_str(), wideName, quicksets::TextChars)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetMultiByteStrFromWideCharStr failed");
      break;
    }
    // Each set starts from nothing: values of one set never leak into the next.
    QUICKSETDETAILS set;
    set.dwOptionID = optionId;
    set.name = wideName;
    set.type = quicksets::TypePredefined;
    ReadSetColumn("FDT4328", dataName, 0, &set.featureMap);
    // Most sets have no regional values, and so no column of that table.
    if (regionalSets.count(dataName) != 0) {
      ReadSetColumn("QUICKSET_REGIONAL_OPTIONS", dataName, locale, &set.featureMap);
    }
    m_PredefinedSets[set.name] = std::move(set);
  }
}

bool CZoruQuickSetFeature::ReadSetColumn(const char* table, const std::string& setName, DWORD locale,
                                         std::map<DWORD, DWORD>* values) {
  constexpr WCHAR kMethod[] = u"CZoruQuickSetFeature::ReadSetColumn";
  Database* database = Database::GetInstance();
  if (database == nullptr) return false;
  std::string query = "SELECT featureid, " + QuotedIdentifier(setName) + " from " + table;
  if (locale != 0) query += " WHERE Locale = \"" + std::to_string(locale) + "\"";
  if (query.size() >= Database::MaxQueryBytes) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The query for the QuickSet %S is too long", setName.c_str());
    return false;
  }
  DatabaseStatement statement;
  database->prepareStatement(query.c_str(), statement);
  while (statement.Step() == SQLITE_ROW) {
    const DWORD featureId = static_cast<DWORD>(database->zorudb_column_int(statement, "FeatureID"));
    if (locale != 0 && featureId >= kRegionalRowLimit) continue;
    (*values)[featureId] = static_cast<DWORD>(database->zorudb_column_int(statement, setName.c_str()));
  }
  database->zorudb_finalize_stmt(statement);
  return true;
}

void CZoruQuickSetFeature::AddCustomQuicksetsToSnapshot(const QuickSetMap& sets) {
  constexpr WCHAR kMethod[] = u"CZoruQuickSetFeature::AddCustomQuicksetsToSnapshot";
  for (const auto& entry : sets) {
    const QUICKSETDETAILS& set = entry.second;
    LocalRecord<_ZORU_OPTION> record = AllocateLocalRecord<_ZORU_OPTION>(kMethod, __LINE__);
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->GetOptionInfo(QuickSetFeature, TemplateOption, record.get()));
    // The template's own data and text stay the template's.
    record->pCustomData = nullptr;
    record->dwStringID = 0;
    std::fill(std::begin(record->wchDisplayName), std::end(record->wchDisplayName), 0);
    std::fill(std::begin(record->wchOptionName), std::end(record->wchOptionName), 0);
    const std::u16string name = set.name.substr(0, WholeCharacters::UnitsWithin(set.name, ZORU_TEXT_CHARS - 1));
    std::copy(name.begin(), name.end(), record->wchDisplayName);
    std::copy(name.begin(), name.end(), record->wchOptionName);
    // The worker logs a refusal (and frees a refused record).
    static_cast<void>(m_pConfigWorker->AddOption(ClassID(), QuickSetFeature, set.dwOptionID, record.release(), 1));
  }
}

void CZoruQuickSetFeature::RemoveCustomQuicksetsFromSnapshot(const QuickSetMap& sets) {
  const DWORD feature = QuickSetFeature;
  // The worker logs a refusal (and frees a refused record).
  for (const auto& entry : sets)
    static_cast<void>(m_pConfigWorker->RemoveOption(ClassID(), &feature, &entry.second.dwOptionID));
}

const QUICKSETDETAILS* CZoruQuickSetFeature::FindQuicksetByOptionId(DWORD optionId) const {
  auto findIn = [optionId](const QuickSetMap& sets) -> const QUICKSETDETAILS* {
    for (const auto& entry : sets) {
      if (entry.second.dwOptionID == optionId) return &entry.second;
    }
    return nullptr;
  };
  if (optionId < FirstCustomId) return findIn(m_PredefinedSets);
  const QUICKSETDETAILS* found = findIn(m_PrinterWideSets);
  return found != nullptr ? found : findIn(m_PerUserSets);
}

std::optional<DWORD> CZoruQuickSetFeature::Current(DWORD featureId) {
  DWORD option = 0;
  DWORD userValue = 0;
  if (m_pConfigWorker == nullptr ||
      m_pConfigWorker->GetCurrentSelectedOption(featureId, &option, &userValue) != ZORU_SUCCESS) {
    return std::nullopt;
  }
  return option;
}

std::optional<DWORD> CZoruQuickSetFeature::Default(DWORD featureId) {
  DWORD option = 0;
  if (m_pConfigWorker == nullptr || m_pConfigWorker->GetDefaultOption(featureId, &option) != ZORU_SUCCESS) {
    return std::nullopt;
  }
  return option;
}

void CZoruQuickSetFeature::SetButtons(DWORD saveAs, DWORD remove) {
  // A control's look only: the worker logs a refusal.
  static_cast<void>(m_pConfigWorker->SetAssociatedControlState(ClassID(), SaveAsControl, saveAs));
  static_cast<void>(m_pConfigWorker->SetAssociatedControlState(ClassID(), DeleteControl, remove));
}

void CZoruQuickSetFeature::PushHistory(DWORD optionId) { m_History.push_front(optionId); }

void CZoruQuickSetFeature::SelectQuickset(DWORD optionId) {
  const DWORD feature = QuickSetFeature;
  // A refused selection is logged by the worker and leaves the one before.
  static_cast<void>(m_pConfigWorker->SetCurrentSelectedOption(QuickSetClass, &feature, &optionId, 2, 1, 0, 0));
}

DWORD CZoruQuickSetFeature::CreateOptionPost() {
  if (m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  UpdateQuicksetButtonStates();
  CheckQuicksetAgainstSettings();
  return ZORU_SUCCESS;
}

void CZoruQuickSetFeature::UpdateQuicksetButtonStates() {
  const std::optional<DWORD> selected = Current(QuickSetFeature);
  const QUICKSETDETAILS* set = selected ? FindQuicksetByOptionId(*selected) : nullptr;
  if (set == nullptr) return;
  switch (set->type) {
    case quicksets::TypePredefined:
      SetButtons(ControlState::ShownDisabled, ControlState::ShownDisabled);
      break;
    case quicksets::TypePerUser:
      SetButtons(ControlState::ShownDisabled, ControlState::ShownEnabled);
      break;
    case quicksets::TypePrinterWide:
      SetButtons(ControlState::ShownDisabled,
                 m_bRestricted == 0 ? ControlState::ShownEnabled : ControlState::ShownDisabled);
      break;
    default:
      break;
  }
}

bool CZoruQuickSetFeature::IsValueValid(DWORD featureId, DWORD value, std::u16string* optionName) {
  // An option the constraints hold back (the tray under backlit film) is no value to correct.
  if (m_pConfigWorker->IsOptionTakenByConstraints(featureId, value)) return true;
  DWORD valid = 0;
  DWORD status = m_pConfigWorker->IsOptionValidForFeature(featureId, value, &valid);
  if (!quicksets::RuleOf(featureId).isNumber) {
    WCHAR name[ZORU_TEXT_CHARS] = {};
    status = m_pConfigWorker->GetOptionNameFromOptionID(featureId, value, name);
    if (optionName != nullptr) *optionName = name;
  }
  if (quicksets::RuleOf(featureId).applyPassesNameTest) status = ZORU_SUCCESS;
  return valid != 0 && status != ZORU_FAILURE;
}

void CZoruQuickSetFeature::CheckQuicksetAgainstSettings() {
  const std::optional<DWORD> current = Current(QuickSetFeature);
  if (!current) return;
  DWORD selected = *current;
  if (selected == NoSet) {
    if (const std::optional<DWORD> fallback = Default(QuickSetFeature)) {
      PushHistory(0);
      selected = *fallback;
    }
  } else {
    DWORD present = 0;
    if (m_pConfigWorker->IsOptionPresentInFeature(QuickSetFeature, selected, &present) == ZORU_SUCCESS &&
        present != 0) {
      PushHistory(selected);
    }
  }
  const QUICKSETDETAILS* found = FindQuicksetByOptionId(selected);
  if (found == nullptr) {
    if (const std::optional<DWORD> fallback = Default(QuickSetFeature)) {
      PushHistory(0);
      SelectQuickset(*fallback);
    }
    SetButtons(ControlState::ShownEnabled, ControlState::ShownDisabled);
    return;
  }
  // Corrections below may rewrite the maps' copies in the store, never the maps: the set stays.
  const QUICKSETDETAILS set = *found;
  // The paper, source, copies and collate the settings hold as the set is checked are the user's
  // own wherever the set holds another value, none included: a predefined set picked later keeps
  // them. Whether the set is left is asked of the values it records alone (below).
  m_TrackedSelections.clear();
  for (DWORD tracked : kTrackedFeatures) {
    const std::optional<DWORD> option = Current(tracked);
    if (option && *option != ValueOf(set, tracked)) m_TrackedSelections[tracked] = *option;
  }
  bool mismatch = false;
  for (DWORD featureId : m_FeatureList) {
    DWORD value = ValueOf(set, featureId);
    if (!RecordsValue(featureId, value)) continue;
    if (!IsValueValid(featureId, value, nullptr)) {
      if (const std::optional<DWORD> fallback = Default(featureId)) value = *fallback;
      CorrectInvalidOptionInQuicksets(m_PrinterWideSets, featureId);
      CorrectInvalidOptionInQuicksets(m_PerUserSets, featureId);
    }
    const std::optional<DWORD> option = Current(featureId);
    if (option && value != *option) mismatch = true;
  }
  if (mismatch) SetButtons(ControlState::ShownEnabled, ControlState::ShownDisabled);
}

void CZoruQuickSetFeature::TrackUserSelection(DWORD featureId) {
  // Settings read into the model before the sheets open are no choices the user made in them.
  if (!m_bOpened || !IsIn(kTrackedFeatures, featureId)) return;
  if (const std::optional<DWORD> option = Current(featureId)) m_TrackedSelections[featureId] = *option;
}

DWORD CZoruQuickSetFeature::OnFeatureSelectionChange(DWORD featureId) {
  TrackUserSelection(featureId);
  return ZORU_SUCCESS;
}

DWORD CZoruQuickSetFeature::OnUserOpen(DEVMODEW*) {
  m_bOpened = true;
  return ZORU_SUCCESS;
}

bool CZoruQuickSetFeature::MatchesCurrentSettings(const QUICKSETDETAILS& set) {
  for (DWORD featureId : m_FeatureList) {
    const DWORD value = ValueOf(set, featureId);
    const std::optional<DWORD> option = Current(featureId);
    if (RecordsValue(featureId, value) && option && value != *option) return false;
  }
  return true;
}

DWORD CZoruQuickSetFeature::OnNotify(DWORD featureId) {
  constexpr WCHAR kMethod[] = u"CZoruQuickSetFeature::OnNotify";
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  DWORD id = featureId;
  if (m_bOpened) {
    TrackUserSelection(id);
    const DWORD selected = Current(QuickSetFeature).value_or(NoSet);
    if (id == DeleteControl) {
      if (!m_History.empty()) m_History.pop_front();
    } else if (selected != NoSet) {
      PushHistory(selected);
    }
    if (IsFollowedDocumentFeature(id) || id == kConceptPreview) {
      if (selected != NoSet) PushHistory(selected);
      const DWORD last = m_History.empty() ? NoSet : m_History.front();
      const QUICKSETDETAILS* set = last != NoSet ? FindQuicksetByOptionId(last) : nullptr;
      if (set != nullptr) {
        if (MatchesCurrentSettings(*set)) {
          // A set still selected and still matched has nothing to apply again.
          if (selected == last) {
            UpdateQuicksetButtonStates();
            return ZORU_SUCCESS;
          }
          SelectQuickset(last);
          id = QuickSetFeature;
        } else {
          // The settings left the set: it stays chosen, and Save As offers to keep the new ones.
          id = 0;
        }
      }
    }
  }
  switch (id) {
    case 0:
      SetButtons(ControlState::ShownEnabled, ControlState::ShownDisabled);
      return ZORU_SUCCESS;
    case QuickSetFeature:
      ApplySelectedQuickset();
      return ZORU_SUCCESS;
    case SaveAsControl:
      OnSaveAs();
      return ZORU_SUCCESS;
    case DeleteControl:
      OnDelete();
      return ZORU_SUCCESS;
    case NameBoxControl:
      OnNameTyped();
      return ZORU_SUCCESS;
    case SaveControl:
      OnSave();
      return ZORU_SUCCESS;
    default:
      ZLogMessage(LogLevel::General, kMethod, __LINE__, u"Incoming feature id(%d) for quickset is not handled", id);
      return ZORU_FAILURE;
  }
}

void CZoruQuickSetFeature::ApplyValue(DWORD featureId, DWORD value, bool apply, bool* mismatch) {
  if (!apply) return;
  DWORD target = featureId;
  DWORD option = value;
  escape::Notify<escape::ESCAPE_SELECT_OPTION>(m_pConfigWorker, QuickSetFeature, featureId, &option, &target);
  if (!*mismatch) {
    if (const std::optional<DWORD> now = Current(featureId)) *mismatch = *now != value;
  }
}

std::vector<DWORD> CZoruQuickSetFeature::ApplyOrder() const {
  std::vector<DWORD> order = m_FeatureList;
  std::stable_partition(order.begin(), order.end(), [](DWORD featureId) { return featureId == MediaTypeFeature; });
  return order;
}

void CZoruQuickSetFeature::SettleMedium(DWORD featureId, std::map<DWORD, std::optional<DWORD>>* before) {
  if (featureId != MediaTypeFeature || Current(featureId) == (*before)[featureId]) return;
  IZoruSnapShot* snapshot = m_pConfigWorker->GetSnapShot();
  if (snapshot == nullptr) return;
  // Constraints that cannot run leave the selections as they are.
  static_cast<void>(snapshot->ExecuteConstraints(featureId, 1));
  // They ran for the medium the set chose: the set's other changes run theirs afterwards.
  (*before)[featureId] = Current(featureId);
}

void CZoruQuickSetFeature::ApplySelectedQuickset() {
  const std::optional<DWORD> selected = Current(QuickSetFeature);
  if (!selected || *selected == NoSet) return;
  const QUICKSETDETAILS* found = FindQuicksetByOptionId(*selected);
  if (found == nullptr) return;
  UpdateQuicksetButtonStates();
  const QUICKSETDETAILS set = *found;
  bool mismatch = false;
  // What the set changes: the constraints run for those settings only (run for a setting the set
  // left as it was, one that selects as its setting changes would undo a choice the set holds
  // none of: the collation's page order).
  std::map<DWORD, std::optional<DWORD>> before;
  for (DWORD featureId = kFirstConstrainedFeature; featureId <= kLastDocumentFeature; ++featureId) {
    before[featureId] = Current(featureId);
  }
  if (set.type == quicksets::TypePredefined) {
    for (DWORD featureId : ApplyOrder()) {
      const std::optional<DWORD> current = Current(featureId);
      if (!current) continue;
      const bool valueFeature = quicksets::RuleOf(featureId).isNumber;
      const auto tracked = m_TrackedSelections.find(featureId);
      const DWORD recorded = ValueOf(set, featureId);
      // A value already held is no change: chosen again, a number would run its constraints over
      // the other settings (uncollated copies reset the page order), which the set does not hold.
      if (!RecordsValue(featureId, recorded)) continue;
      if (tracked == m_TrackedSelections.end()) {
        const bool negative = static_cast<LONG>(recorded) < 0;
        ApplyValue(featureId, recorded, recorded != *current && (!negative || valueFeature), &mismatch);
      } else {
        const DWORD value = tracked->second;
        if (value != recorded) mismatch = true;
        ApplyValue(featureId, value, value != *current && (value != 0 || valueFeature), &mismatch);
      }
      SettleMedium(featureId, &before);
    }
  } else {
    for (DWORD featureId : ApplyOrder()) {
      DWORD value = ValueOf(set, featureId);
      if (!RecordsValue(featureId, value)) continue;
      if (featureId != ImageEnlargementFeature && featureId != MarginOptionsFeature) {
        std::u16string optionName;
        bool valid = IsValueValid(featureId, value, &optionName);
        bool paperChecked = false;
        DWORD category = 0;
        if (featureId == PaperSizeFeature &&
            m_pConfigWorker->GetOptionCategoryForOptionID(featureId, value, &category) == ZORU_SUCCESS &&
            IsCustomFormCategory(category)) {
          paperChecked = BCheckforValidPaperSize(set, optionName, &valid, &value);
        }
        if (!valid) {
          if (!paperChecked) value = Default(featureId).value_or(value);
          CorrectInvalidOptionInQuicksets(m_PrinterWideSets, featureId);
          CorrectInvalidOptionInQuicksets(m_PerUserSets, featureId);
        }
      }
      const std::optional<DWORD> current = Current(featureId);
      const bool valueFeature = quicksets::RuleOf(featureId).isNumber;
      const bool changes = valueFeature ? !current || *current != value : current && *current != value && value != 0;
      ApplyValue(featureId, value, changes, &mismatch);
      SettleMedium(featureId, &before);
    }
  }
  _FEATURE_INFO* info = nullptr;
  DWORD quickSets = QuickSetFeature;
  if (m_pConfigWorker->GetFeatureInfo(&quickSets, &info) == ZORU_SUCCESS && info != nullptr &&
      info->pUIInfo != nullptr) {
    DWORD help = info->pUIInfo->dwHelpID;
    DWORD target = HelpFeature;
    escape::Notify<escape::ESCAPE_SELECT_OPTION>(m_pConfigWorker, QuickSetFeature, HelpFeature, &help, &target);
  }
  if (IZoruSnapShot* snapshot = m_pConfigWorker->GetSnapShot()) {
    for (DWORD featureId = kFirstConstrainedFeature; featureId <= kLastDocumentFeature; ++featureId) {
      // Constraints that cannot run leave the selections as they are; the others still run.
      if (!IsIn(kUnconstrainedFeatures, featureId) && Current(featureId) != before[featureId]) {
        static_cast<void>(snapshot->ExecuteConstraints(featureId, 1));
      }
    }
  }
  if (mismatch) {
    if (const std::optional<DWORD> now = Current(QuickSetFeature)) PushHistory(*now);
    SetButtons(ControlState::ShownEnabled, ControlState::ShownDisabled);
  }
}

bool CZoruQuickSetFeature::VRetrievePaperSizeDetails(DWORD optionId, PAPERSIZEDETAILS* details) {
  constexpr WCHAR kMethod[] = u"CZoruQuickSetFeature::VRetrievePaperSizeDetails";
  *details = PAPERSIZEDETAILS{};
  details->dwOptionID = optionId;
  const DWORD status = escape::Send<escape::ESCAPE_REPORT_CUSTOM_PAPER_SIZE_INFORMATION>(
      m_pConfigWorker, QuickSetFeature, PaperSizeFeature, details, details);
  if (status != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                u"Failure returned by Feature Escape ESCAPE_REPORT_CUSTOM_PAPER_SIZE_INFORMATION. Error=%d", status);
    return false;
  }
  return true;
}

void CZoruQuickSetFeature::VCopyPaperSizeDetails(const PAPERSIZEDETAILS& details, QUICKSETDETAILS* set) {
  set->wcsFormName.assign(details.wchName, std::find(std::begin(details.wchName), std::end(details.wchName), 0));
  set->dwPaperWidth = static_cast<DWORD>(details.lWidth);
  set->dwPaperHeight = static_cast<DWORD>(details.lLength);
}

bool CZoruQuickSetFeature::BCheckforValidPaperSize(const QUICKSETDETAILS& set, const std::u16string& optionName,
                                                   bool* valid, DWORD* paperOptionId) {
  constexpr WCHAR kMethod[] = u"CZoruQuickSetFeature::BCheckforValidPaperSize";
  if (optionName.empty() || set.wcsFormName.empty()) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                u"QUICKSETDETAILS or pQuicksetDetails.wcsFormName or pwcsOptionName is NULL.");
    return false;
  }
  // A user's form is known by its name: its id may have passed to another form since the set was
  // saved, and the paper size finds the form of that name (or size) for it.
  const bool olderCustomPaper = *paperOptionId >= FirstOlderCustomPaperId && *paperOptionId <= LastOlderCustomPaperId;
  if (optionName == set.wcsFormName || olderCustomPaper) {
    PAPERSIZEDETAILS details{};
    if (VRetrievePaperSizeDetails(*paperOptionId, &details) &&
        (static_cast<DWORD>(details.lWidth) != set.dwPaperWidth ||
         static_cast<DWORD>(details.lLength) != set.dwPaperHeight)) {
      *valid = false;
    }
    return true;
  }
  *valid = false;
  PAPERSIZEDETAILS wanted{};
  wanted.dwOptionID = *paperOptionId;
  const std::u16string formName = set.wcsFormName.substr(0, MAX_PATH - 1);
  std::copy(formName.begin(), formName.end(), wanted.wchName);
  wanted.lWidth = static_cast<LONG>(set.dwPaperWidth);
  wanted.lLength = static_cast<LONG>(set.dwPaperHeight);
  PAPERSIZEDETAILS reply{};
  const DWORD status = escape::Send<escape::ESCAPE_FIND_MATCHING_PAPER_SIZE_ELSE_RETURN_DEFAULT>(
      m_pConfigWorker, QuickSetFeature, PaperSizeFeature, &wanted, &reply);
  if (status != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                u"Failure returned by Feature Escape to ESCAPE_FIND_MATCHING_PAPER_SIZE_ELSE_RETURN_DEFAULT. Error=%d",
                status);
    return false;
  }
  *paperOptionId = reply.dwOptionID;
  return true;
}

void CZoruQuickSetFeature::CorrectInvalidOptionInQuicksets(const QuickSetMap& sets, DWORD featureId) {
  // A copy: the object's maps keep their values.
  const QuickSetMap copy = sets;
  for (const auto& entry : copy) {
    const QUICKSETDETAILS& set = entry.second;
    const DWORD value = ValueOf(set, featureId);
    if (!RecordsValue(featureId, value) || IsValueValid(featureId, value, nullptr)) continue;
    const std::optional<DWORD> fallback = Default(featureId);
    if (!fallback) continue;
    const QUICKSETDETAILS saved = m_Working;
    m_Working = set;
    m_Working.featureMap[featureId] = *fallback;
    // A set that cannot be written back keeps its stored value and is corrected again next time.
    if (PutCustomQuicksetIntoRegistry() != ERROR_SUCCESS) {
      ZLogMessage(LogLevel::Warning, u"CZoruQuickSetFeature::CorrectInvalidOptionInQuicksets", __LINE__,
                  u"The corrected QuickSet %s could not be stored", set.name.c_str());
    }
    m_Working = saved;
  }
}

DWORD CZoruQuickSetFeature::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void*, void*) {
  switch (escapeId) {
    case escape::ESCAPE_CUSTOM_PAPER_CHANGED:
    case escape::ESCAPE_GREY_BALANCE_CHANGED:
      // A notification: the object acts on it and logs its own failure.
      static_cast<void>(OnNotify(requestingFeatureId));
      return ZORU_SUCCESS;
    case escape::ESCAPE_PAGE_RESIZE_CHANGED:
      // A notification: the object acts on it and logs its own failure.
      if (Current(QuickSetFeature) == NoSet) static_cast<void>(OnNotify(requestingFeatureId));
      return ZORU_SUCCESS;
    case escape::ESCAPE_CORRECT_STORED_QUICKSETS:
      CorrectInvalidOptionInQuicksets(m_PrinterWideSets, requestingFeatureId);
      if (m_pConfigWorker != nullptr)
        // A control's look only: the worker logs a refusal.
        static_cast<void>(
            m_pConfigWorker->SetAssociatedControlState(ClassID(), SaveAsControl, ControlState::ShownEnabled));
      return ZORU_SUCCESS;
    default:
      return ZORU_FAILURE;
  }
}
