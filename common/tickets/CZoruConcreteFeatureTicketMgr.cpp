/*
 * Answers questions about a printer's media inputs, roll widths and option names from a capability
 * database. SetTicket opens the data file on the shared Database instance, and the other methods
 * query CAP_OPTIONS_INFO through that instance. Two name questions share LocalizedNameOfOption,
 * which turns an option id into a string id by SQL and then into text through CStringLocalize.
 * That last step needs a localizer instance to be in place.
 */
#include "common/tickets/CZoruConcreteFeatureTicketMgr.h"

#include <cstdio>

#include "common/data/Database.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/settings/SettingsValueCodes.h"
#include "common/strings/CStringLocalize.h"
#include "common/tickets/CZoruPaperSizeTicketMgr.h"

namespace {

struct InputSourceKind {
  LONG optionId;
  DWORD inputKind;
  DWORD inputIndex;
};

// Automatic selection, two single inputs, then the indexed rolls.
constexpr InputSourceKind kInputSourceKinds[] = {
    {kSourceAutomatic, 0, 1},     {kSourceSheet, 1, 1},         {kSourceTray, 2, 1},
    {kSourceFirstRoll, 3, 1},     {kSourceFirstRoll + 1, 3, 2}, {kSourceFirstRoll + 2, 3, 3},
    {kSourceFirstRoll + 3, 3, 4}, {kSourceFirstRoll + 4, 3, 5}, {kSourceLastRoll, 3, 6},
};
// The same kind and index as the first roll, so an unknown option is treated as that roll.
constexpr InputSourceKind kUnknownInputSource = {kSourceFirstRoll, 3, 1};

// Always yields an entry: an unknown id is logged and mapped to the default, so the caller keeps
// the row instead of dropping it.
const InputSourceKind& KindOfInputSource(LONG optionId) {
  for (const InputSourceKind& kind : kInputSourceKinds) {
    if (kind.optionId == optionId) return kind;
  }
  ZLogMessage(LogLevel::Error, u"CZoruConcreteFeatureTicketMgr::getInputSourceDetailsFromOptionID", __LINE__,
              u"Unknown optionID for Input Source");
  return kUnknownInputSource;
}

}  // namespace

// Returns SQLite result codes, unlike the query methods: a missing instance gives SQLITE_ERROR,
// otherwise the result of opening is passed on.
DWORD CZoruConcreteFeatureTicketMgr::SetTicket(LPCWSTR dataFilePath) {
  Database* database = Database::GetInstance();
  if (database == nullptr) {
    ZLogMessage(LogLevel::Error, u"CZoruConcreteFeatureTicketMgr::SetTicket", __LINE__, u"GetInstance failed");
    return SQLITE_ERROR;
  }
  return static_cast<DWORD>(database->zorudb_open(dataFilePath));
}

// Rows are appended without clearing the vector, while the count covers only this call. A query
// without rows is a success with count 0.
DWORD CZoruConcreteFeatureTicketMgr::getInputSourceDetailsFromOptionID(DWORD* count, std::vector<_TMediaInfo>& inputs) {
  if (count == nullptr) return ZORU_FAILURE;
  *count = 0;
  Database* database = Database::GetInstance();
  if (database == nullptr) {
    ZLogMessage(LogLevel::Error, u"CZoruConcreteFeatureTicketMgr::getInputSourceDetailsFromOptionID", __LINE__,
                u"GetInstance failed");
    return ZORU_FAILURE;
  }
  DatabaseStatement statement;
  database->prepareStatement("select Category, OptionID FROM CAP_OPTIONS_INFO WHERE FeatureID=\"4117\"", statement);
  while (statement.Step() == SQLITE_ROW) {
    _TMediaInfo input = {};
    input.lInputSourceOptionId = database->zorudb_column_int(statement, "OptionID");
    if (const char* category = database->zorudb_column_text(statement, "Category")) {
      // Converted whole, then cut to the field with its terminator.
      WCHAR converted[MAX_PATH] = {};
      // One element less than the array is offered, so the last one stays zero and the text is
      // terminated in any case.
      MultiByteToWideChar(CP_ACP, 0, category, -1, converted, MAX_PATH - 1);
      // Stops one short of the field; its last unit keeps the zero from the initialization above.
      for (size_t i = 0; i + 1 < MEDIA_CATEGORY_CHARS && converted[i] != u'\0'; ++i) input.szCategory[i] = converted[i];
    }
    const InputSourceKind& kind = KindOfInputSource(input.lInputSourceOptionId);
    input.dwInputKind = kind.inputKind;
    input.dwInputIndex = kind.inputIndex;
    inputs.push_back(input);
    ++*count;
  }
  database->zorudb_finalize_stmt(statement);
  return ZORU_SUCCESS;
}

// Fills the map from option id to width, a repeated id overwriting its earlier entry. The result
// is 1 if the map is empty at the end, which includes having no database, and 0 otherwise. Entries
// the caller already had in the map count as well.
DWORD CZoruConcreteFeatureTicketMgr::GetSupportedRollWidths(std::map<DWORD, DWORD>& rollWidths) {
  CZoruPaperSizeTicketMgr paperSizes(nullptr);
  if (Database* database = Database::GetInstance()) {
    DatabaseStatement statement;
    database->prepareStatement("SELECT OptionID FROM CAP_OPTIONS_INFO WHERE FeatureID=@FeatureID", statement);
    database->zorudb_bind_text("@FeatureID", "4314", statement);
    while (statement.Step() == SQLITE_ROW) {
      const DWORD optionId = static_cast<DWORD>(database->zorudb_column_int(statement, "OptionID"));
      // An option the paper-size manager does not know keeps width 0 rather than an arbitrary one.
      DWORD width = 0;
      paperSizes.getRollWidthFromOptionID(&width, optionId);
      rollWidths[optionId] = width;
    }
    database->zorudb_finalize_stmt(statement);
  }
  return rollWidths.empty() ? 1 : 0;
}

// One localized-name question: its SQL, its parameter and its log texts.
struct CZoruConcreteFeatureTicketMgr::NameQuery {
  LPCWSTR caller;
  const char* sql;
  const char* parameter;
  // Also logged when the caller passes no name buffer, so this text alone does not show that the
  // number could not be formatted.
  LPCWSTR conversionFailure;
  LPCWSTR missingString;  // string id, option id
};

DWORD CZoruConcreteFeatureTicketMgr::DWGetInstalledMediaTypeString(LONG mediaId, LPWSTR name) {
  static const NameQuery query = {
      u"CZoruConcreteFeatureTicketMgr::DWGetInstalledMediaTypeString",
      "select CAP_OPTIONS_INFO.StringID from CAP_OPTIONS_INFO where CAP_OPTIONS_INFO.FeatureID =\"4116\" AND "
      "CAP_OPTIONS_INFO.OptionID=@EKeyString_LfUiCustMediaId",
      "@EKeyString_LfUiCustMediaId", u"Failed to Convert the ID to String",
      u"String not present for the StringID %d corrresponding to mediaid = %d"};
  // Media id 0 has its name looked up as option 1.
  return LocalizedNameOfOption(query, mediaId == 0 ? 1 : mediaId, name);
}

DWORD CZoruConcreteFeatureTicketMgr::DWGetPaperSourceString(DWORD optionId, LPWSTR name) {
  static const NameQuery query = {
      u"CZoruConcreteFeatureTicketMgr::DWGetPaperSourceString",
      "select StringID from CAP_OPTIONS_INFO where FeatureID=\"4117\" and OptionID=@OptionID", "@OptionID",
      u"Failed to Convert the PaperSourceID to String",
      u"String not present for the StringID %d corrresponding to PaperSourceOption = %d"};
  return LocalizedNameOfOption(query, static_cast<LONG>(optionId), name);
}

// Takes only the first row of the query. The name buffer must hold
// CStringLocalize::DefaultBufferChars units, because the localizer is called in the form that
// assumes that size.
DWORD CZoruConcreteFeatureTicketMgr::LocalizedNameOfOption(const NameQuery& query, LONG optionId, LPWSTR name) {
  char optionText[256] = {};
  if (name == nullptr || std::snprintf(optionText, sizeof(optionText), "%d", optionId) <= 0) {
    ZLogMessage(LogLevel::Error, query.caller, __LINE__, query.conversionFailure);
    return ZORU_FAILURE;
  }
  Database* database = Database::GetInstance();
  if (database == nullptr) {
    ZLogMessage(LogLevel::Error, query.caller, __LINE__, u"GetInstance failed");
    return ZORU_FAILURE;
  }
  DatabaseStatement statement;
  database->prepareStatement(query.sql, statement);
  // The id is bound as text rather than written into the SQL, so both questions can keep constant
  // statements.
  database->zorudb_bind_text(query.parameter, optionText, statement);
  DWORD status = ZORU_FAILURE;
  if (statement.Step() == SQLITE_ROW) {
    DWORD stringId = static_cast<DWORD>(database->zorudb_column_int(statement, "StringID"));
    // Cleared first, so the check below never sees the caller's old text.
    name[0] = u'\0';
    // Success alone is not enough: an unused entry in an existing string block loads as an empty
    // text, which counts as a missing name here.
    if (CStringLocalize::LoadLocalizedString(&stringId, name) == ZORU_SUCCESS && name[0] != u'\0') {
      status = ZORU_SUCCESS;
    } else {
      ZLogMessage(LogLevel::Error, query.caller, __LINE__, query.missingString, stringId, optionId);
    }
  } else {
    ZLogMessage(LogLevel::Warning, query.caller, __LINE__, u"Query does not return any Rows");
  }
  // Reached with or without a row, so the statement is finalized on each path that prepared it.
  database->zorudb_finalize_stmt(statement);
  return status;
}
