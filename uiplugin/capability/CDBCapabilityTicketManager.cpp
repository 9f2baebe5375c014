/*
 * Turns rows of the data file's capability tables into records and passes each one to the sink or
 * into the sink's snapshot. SetTicket has to open the data file first; a fill method then builds
 * its query text from a kind and a mode, and ForEachRow prepares it, steps through the rows and
 * gives back the last row's result. The basic fill also reads the options of each feature while
 * its own query is still open. It belongs before the UI and PrintSchema fills, because those
 * attach their records to features the snapshot already holds.
 */
#include "uiplugin/capability/CDBCapabilityTicketManager.h"

#include <cstdio>
#include <string>

#include "common/data/Database.h"
#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/strings/CStringLocalize.h"
#include "uiplugin/capability/AnsiText.h"
#include "uiplugin/capability/LocalizedText.h"
#include "uiplugin/model/FeaturePTPCInfo.h"
#include "uiplugin/model/FeatureUIInfo.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

// The readers ask for columns by exactly these spellings, so a name changed in a select has to
// change in its fill method too. The four feature selects stop before WHERE; BuildFeatureQuery
// appends the rest.
constexpr char kBasicSelect[] =
    "SELECT Featureid, ClassId, FeatureState, DefaultOption, DefaultNonUS, RangeMax, RangeMin, uiDataStore FROM "
    "CAP_FEATURES_INFO";
constexpr char kUISelect[] =
    "SELECT Featureid, Stringid, LableId , Bitmapid, IconId, HelpId, OptionNameLenghtLimit, FeatureState, "
    "DefaultDisplayState, IsFeatureUserInput, CategoryID FROM CAP_FEATURES_INFO";
// The outer join keeps features without a PC_FEATURE row: ifnull makes their two names 0, read
// back as the text "0", while PTDisplayName stays NULL and ends as an empty field. PC_FEATURE
// calls its key PTFeatureId, so the bare FeatureID in the appended conditions stays unambiguous.
constexpr char kPrintSchemaSelect[] =
    "SELECT CAP_FEATURES_INFO.Featureid, ifnull(Schema,0) as VocabNameSpace, ifnull(FeaturePCName,0) as VocabMap, "
    "PTDisplayName FROM CAP_FEATURES_INFO LEFT OUTER JOIN PC_FEATURE ON CAP_FEATURES_INFO.Featureid=PC_FEATURE."
    "PTFeatureId";
constexpr char kTreeViewSelect[] =
    "SELECT FeatureID, OptionID, StringID, LevelID, GroupID, OptionName FROM CAP_TREEVIEW_INFO";
// Joined on option and feature together, because option ids repeat between features: in the tests'
// tables 1 is Letter for 4114 and Off for 4372.
constexpr char kOptionQuery[] =
    "SELECT OptionName, CAP_OPTIONS_INFO.Optionid, BitmapID, StringID,IconID, OptionState, Category, "
    "ifnull(Schema,0) as VocabNameSpace, ifnull(OptionPCName,0) as VocabMap,PTDisplayName, PTIdentityOption FROM "
    "CAP_OPTIONS_INFO LEFT OUTER JOIN PC_OPTION ON CAP_OPTIONS_INFO.Optionid=PC_Option.PTOptionId AND "
    "CAP_OPTIONS_INFO.FeatureId=PC_Option.PTFeatureId WHERE CAP_OPTIONS_INFO.Featureid=@FeatureID";

// Bounds of the id conditions in modes 1 and 4, inclusive at both ends: 5999, 6600 and 6800 pass,
// 6000 and 6801 do not. Mode 4 uses only the first.
constexpr DWORD kLastDocumentRange = 5999;
constexpr DWORD kExtraRangeFirst = 6600;
constexpr DWORD kExtraRangeLast = 6800;
// Size in characters, terminator included, that ReadText assumes for its target; a field handed to
// it must hold at least this many.
constexpr DWORD kTextChars = ZORU_TEXT_CHARS;

// For texts of bounded length only, since snprintf cuts at the buffer's end. A format may use
// fewer numbers than are passed; printf ignores the surplus, so mode 0 needs just the select.
std::string Format(const char* format, const char* select, DWORD a = 0, DWORD b = 0, DWORD c = 0) {
  char buffer[Database::MaxQueryBytes] = {};
  std::snprintf(buffer, sizeof(buffer), format, select, a, b, c);
  return buffer;
}

// Here format is plain text that is joined, not interpreted, and it must leave one parenthesis
// open for the one closed here. The string grows freely, so a long list reaches ForEachRow whole
// and its real length can be tested there.
std::string WithList(const char* format, const char* select, const std::string& list) {
  return std::string(select) + format + list + ") ORDER BY Featureid";
}

// A text column into a field; a failed conversion is logged with the thread's error.
void ReadText(Database* database, DatabaseStatement& statement, const char* column, LPWSTR field, LPCWSTR method,
              LPCWSTR failure) {
  // A failure is not passed on: the field is left empty and the row is still delivered. A NULL
  // column is no failure and also gives an empty field.
  if (!AnsiToField(database->zorudb_column_text(statement, column), field, kTextChars)) {
    ZLogMessage(LogLevel::Error, method, __LINE__, failure, GetLastError());
  }
}

}  // namespace

// The sink is borrowed: nothing here frees it, so it must outlive the fills. A null one is
// accepted now and refused by CheckController at each fill.
CDBCapabilityTicketManager::CDBCapabilityTicketManager(IZoruCapabilitySink* sink) : m_pSink(sink) {}

CDBCapabilityTicketManager::~CDBCapabilityTicketManager() = default;

// The path is copied before the open, so Path() still names the file after a failed open. The
// fills do not open anything themselves; they take the connection from Database::GetInstance
// again.
DWORD CDBCapabilityTicketManager::SetTicket(LPCWSTR dataFilePath) {
  if (dataFilePath == nullptr) return ZORU_FAILURE;
  // A cut path would open another file.
  if (FAILED(QXStr::QXWcsCpy(m_wcsPath, MAX_PATH, dataFilePath))) return ZORU_FAILURE;
  Database* database = Database::GetInstance();
  if (database == nullptr || database->zorudb_open(m_wcsPath) != SQLITE_OK) {
    // Queries would find no rows: say why here.
    ZLogMessage(LogLevel::Error, u"CDBCapabilityTicketManager::SetTicket", __LINE__, u"Could not open database %s.",
                m_wcsPath);
    return ZORU_FAILURE;
  }
  return ZORU_SUCCESS;
}

// Joins the select of the kind with the condition of the mode: 1 takes the id ranges, 2 the listed
// features, 3 the features that depend on a listed one, 4 those with a PC_FEATURE row up to 5999,
// and other values take all rows. The list matters to modes 2 and 3 only.
std::string CDBCapabilityTicketManager::BuildFeatureQuery(DWORD kind, const std::list<DWORD>* featureIds, DWORD mode) {
  // A kind that is none of the first three gets the tree-view select; there is no error for an
  // unknown one.
  const char* select = kind == QueryBasic         ? kBasicSelect
                       : kind == QueryUI          ? kUISelect
                       : kind == QueryPrintSchema ? kPrintSchemaSelect
                                                  : kTreeViewSelect;
  switch (mode) {
    case 1:
      return Format("%s WHERE (FeatureID <= \"%u\") or (FeatureID between \"%u\" and \"%u\") ORDER BY Featureid",
                    select, kLastDocumentRange, kExtraRangeFirst, kExtraRangeLast);
    case 2:
    case 3: {
      // The empty text is a signal: ForEachRow prepares nothing for it and returns ZORU_FAILURE,
      // so an empty list never widens to all features.
      if (featureIds == nullptr || featureIds->empty()) return std::string();
      std::string list;
      for (DWORD featureId : *featureIds) {
        if (!list.empty()) list += mode == 2 ? "," : " OR ";
        // Appended piece by piece: GCC 12's release optimiser misreads `"..." + std::string` as an
        // overlapping copy.
        list += mode == 2 ? "\"" : "FID_";
        // For 4114 and 4116, mode 2 yields "4114","4116" and mode 3 yields FID_4114+0 = 1 OR
        // FID_4116+0 = 1. SQLite reads a quoted number that names no column as text, and an
        // integer column converts it for the comparison. The +0 makes the flag numeric even if it
        // is stored as text.
        list += std::to_string(featureId);
        list += mode == 2 ? "\"" : "+0 = 1";
      }
      // In mode 3 each id becomes a column name of FEATURE_DEPENDENCY_MAP, so one id without such
      // a column makes the whole statement fail to prepare.
      return mode == 2 ? WithList(" WHERE FeatureId IN(", select, list)
                       : WithList(" WHERE FEATUREID in (Select DEPEND_FEATUREID from FEATURE_DEPENDENCY_MAP where ",
                                  select, list);
    }
    case 4:
      return Format(
          "%s WHERE FeatureId IN (Select PTFeatureId FROM PC_FEATURE) and FeatureID <= \"%u\" ORDER BY "
          "Featureid",
          select, kLastDocumentRange);
    default:
      return Format("%s ORDER BY Featureid", select);
  }
}

// The controller is only tested for null and never used further; records go to m_pSink, so that is
// tested along with it. Refusal leaves ERROR_INVALID_DATA as the thread's last error.
bool CDBCapabilityTicketManager::CheckController(const CZoruConfigController* controller, LPCWSTR method) {
  if (controller == nullptr || m_pSink == nullptr) {
    Refuse(method, __LINE__, ERROR_INVALID_DATA, u"configController is invalid");
    return false;
  }
  return true;
}

// A row that fails does not stop the loop; its result is replaced by the next row's. Callers
// therefore learn only how the last row went.
template <typename ReadRow>
DWORD CDBCapabilityTicketManager::ForEachRow(const std::string& query, LPCWSTR method, ReadRow&& readRow,
                                             const char* parameter, int value) {
  Database* database = Database::GetInstance();
  if (database == nullptr) {
    ZLogMessage(LogLevel::Error, method, __LINE__, u"GetInstance failed");
    return ZORU_FAILURE;
  }
  // A text the connection would cut finds the wrong rows or none: refuse it.
  if (query.size() >= Database::MaxQueryBytes) {
    ZLogMessage(LogLevel::Error | LogCategory::SQLQueries, method, __LINE__,
                u"Query of %d bytes is longer than the connection reads", static_cast<int>(query.size()));
    return ZORU_FAILURE;
  }
  DatabaseStatement statement;
  // Stays like this when the text is empty, when preparing or binding fails, and when no row
  // matches, so callers cannot tell these cases apart by the result.
  DWORD result = ZORU_FAILURE;
  // The order of the tests matters: an empty text is never prepared, and binding needs a prepared
  // statement. Without a parameter name the binding is skipped.
  if (!query.empty() && database->prepareStatement(query.c_str(), statement) == SQLITE_OK &&
      (parameter == nullptr || database->zorudb_bind_int(parameter, value, statement) == SQLITE_OK)) {
    while (statement.Step() == SQLITE_ROW) result = readRow(database, statement);
  }
  // Reached on failed preparation too, so there is one exit once the statement exists. The row
  // reader must not keep the statement beyond its call.
  database->zorudb_finalize_stmt(statement);
  return result;
}

// For each selected feature the basic record goes to the sink first and its options follow, so
// that the feature exists when they arrive.
DWORD CDBCapabilityTicketManager::fillFeatureBasicInfo(CZoruConfigController* controller, std::list<DWORD>* featureIds,
                                                       DWORD mode, DWORD* regionPair) {
  constexpr WCHAR kMethod[] = u"CDBCapabilityTicketManager::fillFeatureBasicInfo";
  if (!CheckController(controller, kMethod) || regionPair == nullptr) return ZORU_FAILURE;
  // Only the second element of the pair is read; the geographic id in the first has no effect
  // here.
  const DWORD regionKind = regionPair[1];
  return ForEachRow(
      BuildFeatureQuery(QueryBasic, featureIds, mode), kMethod, [&](Database* database, DatabaseStatement& statement) {
        auto basic = AllocateLocalRecord<_FEATURE_BASIC_INFO>(kMethod, __LINE__);
        basic->dwSize = sizeof(_FEATURE_BASIC_INFO);
        const DWORD defaultOption = database->zorudb_column_int(statement, "DefaultOption");
        // Any kind but RegionOther takes DefaultOption. The tests' feature 4114 has 1 and 3 in the
        // two columns, so it starts with 1 for kind 1 and with 3 for kind 2.
        basic->dwDefaultOption =
            regionKind == RegionOther ? database->zorudb_column_int(statement, "DefaultNonUS") : defaultOption;
        // Kept in a local because the record is given away before the options are read.
        const DWORD featureId = database->zorudb_column_int(statement, "Featureid");
        basic->dwFeatureID = featureId;
        basic->dwClassID = database->zorudb_column_int(statement, "ClassId");
        basic->dwFeatureState = database->zorudb_column_int(statement, "FeatureState");
        basic->lRangeMax = database->zorudb_column_int(statement, "RangeMax");
        basic->lRangeMin = database->zorudb_column_int(statement, "RangeMin");
        basic->dwUiDataStore = database->zorudb_column_int(statement, "uiDataStore");
        basic->dwFirstChange = IsDocumentFeature(featureId) ? 1 : 0;
        // The sink owns the record from here on, whatever it returns. If it refuses the feature,
        // the options are skipped and the loop goes on with the next row.
        if (m_pSink->featureBasicDetails(basic.release()) != ZORU_SUCCESS) return ZORU_FAILURE;
        // A feature without options gives ZORU_FAILURE here although its basic record was
        // delivered. This shows in the fill's result only when it is the last row.
        return fillOptionDetails(featureId);
      });
}

// Runs inside the row loop of the basic query, so two statements are open on the connection at
// once; each ForEachRow call has its own.
DWORD CDBCapabilityTicketManager::fillOptionDetails(DWORD featureId) {
  constexpr WCHAR kMethod[] = u"CDBCapabilityTicketManager::fillOptionDetails";
  // One text for every feature, the feature bound: the connection compiles it once and keeps it.
  return ForEachRow(
      kOptionQuery, kMethod,
      [&](Database* database, DatabaseStatement& statement) {
        auto option = AllocateLocalRecord<_ZORU_OPTION>(kMethod, __LINE__);
        option->dwFeatureID = featureId;
        option->dwStringID = database->zorudb_column_int(statement, "StringID");
        option->dwIconID = database->zorudb_column_int(statement, "IconID");
        option->dwOptionState = database->zorudb_column_int(statement, "OptionState");
        option->dwBaseState = option->dwOptionState;
        // Derived once from the state as read: the tests' A4, in state 4, gets 1, and Letter, in
        // state 2, gets 0.
        option->dwConstraintFlag = option->dwOptionState == OptionState::Yellow ? 1 : 0;
        option->dwCategory = database->zorudb_column_int(statement, "Category");
        option->dwPTIdentityOption = database->zorudb_column_int(statement, "PTIdentityOption");
        // Read into a local first, as it serves twice: as the display name when there is no string
        // id, and as the option's keyword.
        WCHAR optionName[kTextChars] = {};
        ReadText(database, statement, "OptionName", optionName, kMethod,
                 u"MultiByteToWideChar() for optionName failed ;error=%d");
        ReadText(database, statement, "VocabNameSpace", option->wchVocabNameSpace, kMethod,
                 u"MultiByteToWideChar() for vocabNamespace failed ;error=%d");
        ReadText(database, statement, "VocabMap", option->wchVocabMap, kMethod,
                 u"MultiByteToWideChar() for vocabMap failed ;error=%d");
        ReadText(database, statement, "PTDisplayName", option->wchPTDisplayName, kMethod,
                 u"MultiByteToWideChar() for displayName failed ;error=%d");
        // A string id wins over the row's name: 3470 is looked up in the strings library, while A4
        // with id 0 shows its own name. A failed lookup is only logged and the option is still
        // delivered.
        if (option->dwStringID != 0) {
          if (!LoadLocalizedText(option->dwStringID, option->wchDisplayName, kMethod)) {
            ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                        u"Invalid String dll in INI or INvalid string resource id(%d)", option->dwStringID);
          }
        } else {
          // A shown name is cut to its field.
          static_cast<void>(QXStr::QXWcsNCpy(option->wchDisplayName, kTextChars, optionName, kTextChars - 1));
        }
        // The option's name is its keyword in tickets and settings: a cut one would name another option.
        if (FAILED(QXStr::QXWcsCpy(option->wchOptionName, kTextChars, optionName))) return ZORU_FAILURE;
        // The id travels beside the record as an argument; it is not written into the record here.
        const DWORD optionId = database->zorudb_column_int(statement, "Optionid");
        return m_pSink->OptionsFactory(featureId, optionId, option.release());
      },
      "@FeatureID", static_cast<int>(featureId));
}

// Needs the features in the snapshot already, and adds one UI record to each feature it selects.
DWORD CDBCapabilityTicketManager::fillFeatureUIInfo(CZoruConfigController* controller, std::list<DWORD>* featureIds,
                                                    DWORD mode) {
  constexpr WCHAR kMethod[] = u"CDBCapabilityTicketManager::fillFeatureUIInfo";
  if (!CheckController(controller, kMethod)) return ZORU_FAILURE;
  return ForEachRow(BuildFeatureQuery(QueryUI, featureIds, mode), kMethod,
                    [&](Database* database, DatabaseStatement& statement) -> DWORD {
                      auto ui = AllocateLocalRecord<_FEATURE_UI_INFO>(kMethod, __LINE__);
                      ui->dwSize = sizeof(_FEATURE_UI_INFO);
                      ui->dwFeatureID = database->zorudb_column_int(statement, "Featureid");
                      ui->dwStringID = database->zorudb_column_int(statement, "Stringid");
                      ui->dwLabelStringID = ui->dwStringID;
                      ui->dwBitmapID = database->zorudb_column_int(statement, "Bitmapid");
                      ui->dwIconID = database->zorudb_column_int(statement, "IconId");
                      ui->dwHelpID = database->zorudb_column_int(statement, "HelpId");
                      ui->dwOptionNameLengthLimit = database->zorudb_column_int(statement, "OptionNameLenghtLimit");
                      ui->dwDisplayState = database->zorudb_column_int(statement, "DefaultDisplayState");
                      // The control state starts out equal to the display state from the data
                      // file.
                      ui->dwControlState = ui->dwDisplayState;
                      ui->dwIsFeatureUserInput = database->zorudb_column_int(statement, "IsFeatureUserInput");
                      ui->dwCategoryID = database->zorudb_column_int(statement, "CategoryID");
                      // Tested before release(), so that on this failure the record still belongs
                      // to its holder.
                      IZoruSnapShot* snapshot = m_pSink->GetSnapShot();
                      if (snapshot == nullptr) return ZORU_FAILURE;
                      // Copied out before the call, since the order in which arguments are
                      // evaluated is not fixed and release() could empty the holder first.
                      const DWORD featureId = ui->dwFeatureID;
                      // A feature this model left out takes no record: the snapshot logs and frees it.
                      static_cast<void>(snapshot->AddInfoToFeature(featureId, ui.release()));
                      // Success even if the snapshot did not take the record; otherwise a left-out
                      // feature in the last row would fail the whole fill.
                      return ZORU_SUCCESS;
                    });
}

// Works like the UI fill, but a feature without PrintSchema names still gets a record, holding
// "0", "0" and an empty display name.
DWORD CDBCapabilityTicketManager::fillFeaturePTPCInfo(CZoruConfigController* controller, std::list<DWORD>* featureIds,
                                                      DWORD mode) {
  constexpr WCHAR kMethod[] = u"CDBCapabilityTicketManager::fillFeaturePTPCInfo";
  if (!CheckController(controller, kMethod)) return ZORU_FAILURE;
  return ForEachRow(BuildFeatureQuery(QueryPrintSchema, featureIds, mode), kMethod,
                    [&](Database* database, DatabaseStatement& statement) -> DWORD {
                      auto names = AllocateLocalRecord<_FEATURE_PTPC_INFO>(kMethod, __LINE__);
                      const DWORD featureId = database->zorudb_column_int(statement, "Featureid");
                      ReadText(database, statement, "VocabNameSpace", names->wchVocabNameSpace, kMethod,
                               u"MultiByteToWideChar() for PTPCInfo->wchVocabNameSpace failed ;error=%d");
                      ReadText(database, statement, "VocabMap", names->wchVocabMap, kMethod,
                               u"MultiByteToWideChar() for PTPCInfo->wchVocabMap failed ;error=%d");
                      ReadText(database, statement, "PTDisplayName", names->wchDisplayName, kMethod,
                               u"MultiByteToWideChar() for PTPCInfo->wchDisplayName failed ;error=%d");
                      IZoruSnapShot* snapshot = m_pSink->GetSnapShot();
                      if (snapshot == nullptr) return ZORU_FAILURE;
                      // A feature this model left out takes no record: the snapshot logs and frees it.
                      static_cast<void>(snapshot->AddInfoToFeature(featureId, names.release()));
                      return ZORU_SUCCESS;
                    });
}

// Hands its rows to the sink and not to the snapshot, so it does not depend on the basic fill.
DWORD CDBCapabilityTicketManager::fillTreeViewFeatureInfo(CZoruConfigController* controller,
                                                          std::list<DWORD>* featureIds, DWORD mode) {
  constexpr WCHAR kMethod[] = u"CDBCapabilityTicketManager::fillTreeViewFeatureInfo";
  if (!CheckController(controller, kMethod)) return ZORU_FAILURE;
  return ForEachRow(BuildFeatureQuery(QueryTreeView, featureIds, mode), kMethod,
                    [&](Database* database, DatabaseStatement& statement) {
                      auto treeView = AllocateLocalRecord<_TREEVIEW_FEATURE_INFO>(kMethod, __LINE__);
                      treeView->dwSize = sizeof(_TREEVIEW_FEATURE_INFO);
                      treeView->dwFeatureID = database->zorudb_column_int(statement, "FeatureID");
                      treeView->dwOptionID = database->zorudb_column_int(statement, "OptionID");
                      treeView->dwLevelID = database->zorudb_column_int(statement, "LevelID");
                      // The code swaps the two levels: level 1 becomes 2 and level 2 becomes 1.
                      // For any other level the code is left as allocated, which the tests see as
                      // 0, and the row is delivered after the warning.
                      if (treeView->dwLevelID == 1) {
                        treeView->dwLevelCode = 2;
                      } else if (treeView->dwLevelID == 2) {
                        treeView->dwLevelCode = 1;
                      } else {
                        ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"Level ID can be only 1 or 2");
                      }
                      treeView->dwStringID = database->zorudb_column_int(statement, "StringID");
                      treeView->dwGroupID = database->zorudb_column_int(statement, "GroupID");
                      ReadText(database, statement, "OptionName", treeView->wchOptionDefaultName, kMethod,
                               u"MultiByteToWideChar() for pTVFeatureInfo->wchOptionDefaultName failed ;error=%d");
                      // The sink takes ownership of the record, and its answer becomes the row's
                      // result.
                      return m_pSink->featureTreeViewDetails(treeView.release());
                    });
}
