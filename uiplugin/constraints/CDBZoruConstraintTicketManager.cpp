/*
 * Reads constraint rules out of a SQLite data file and feeds them row by row to a
 * CZoruConstraintManager, keeping no results itself. SetTicket has to succeed first, on the same
 * thread, because the Enum methods fetch the database instance again and query whatever it has
 * open. EnumConstraints supplies the feature-to-constraint pairs, and the two detail methods then
 * take one constraint id each. All three run their SQL through ForEachRow, with a lambda that
 * turns a row into one call on the manager.
 */
#include "uiplugin/constraints/CDBZoruConstraintTicketManager.h"

#include "common/data/Database.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/constraints/CZoruConstraintManager.h"

namespace {

// DISTINCT matters when a constraint has several preconditions on one feature: constraint 7 with
// two conditions on feature 3 joins to two rows but yields the pair (7, 3) once.
constexpr char kConstraintsOfFeatures[] =
    "SELECT DISTINCT ConstraintID,FeatureID FROM CONSTRAINT_PRECONDITION_RELATIONSHIP AS CR, "
    "CONSTRAINT_PRECONDITION AS P WHERE CR.PreconditionID=P.PreconditionID";
constexpr char kPreconditions[] =
    "SELECT p.PreConditionID,p.FeatureID,p.OptionID,p.ConditionType FROM CONSTRAINT_PRECONDITION p, "
    "CONSTRAINT_PRECONDITION_RELATIONSHIP r WHERE p.PreconditionID = r.PreconditionID AND r.ConstraintID = "
    "@ConstraintID";
// The sort carries the execution order: CZoruConstraint appends actions to its list and runs them
// from the head, and one that stops the run keeps the later ones from running.
constexpr char kActions[] =
    "SELECT a.ActionID,a.FeatureID,a.ActionType,a.OptionID,a.ActionData1,a.ActionData2,a.ActionData3 FROM "
    "CONSTRAINT_ACTION a, CONSTRAINT_ACTION_RELATIONSHIP r WHERE a.ActionID = r.ActionId AND r.ConstraintID "
    "=@ConstraintID ORDER BY r.ActionExecutionSeq";
constexpr WCHAR kNoDatabase[] =
    u"Could not get a valid instance of database or the reference to ConstraintManager is NULL";

// Runs the query (with the constraint id bound when given) and hands each row to the reader.
template <typename ReadRow>
void ForEachRow(Database& database, const char* query, const DWORD* constraintId, ReadRow&& readRow) {
  DatabaseStatement statement;
  // A query that cannot be prepared delivers no rows and reports nothing to the caller, so to the
  // Enum methods it looks the same as an empty result.
  if (database.prepareStatement(query, statement) == SQLITE_OK) {
    if (constraintId != nullptr) database.zorudb_bind_int("@ConstraintID", static_cast<int>(*constraintId), statement);
    while (statement.Step() == SQLITE_ROW) readRow(statement);
  }
  // Reached whether or not the prepare succeeded, and after the last row has been read.
  database.zorudb_finalize_stmt(statement);
}

DWORD Column(Database& database, DatabaseStatement& statement, const char* name) {
  // The cast mirrors the one made when binding: a stored -1 is read as 4294967295, and that id is
  // bound as -1 again.
  return static_cast<DWORD>(database.zorudb_column_int(statement, name));
}

}  // namespace

DWORD CDBZoruConstraintTicketManager::SetTicket(LPCWSTR dataFilePath) {
  if (dataFilePath == nullptr) {
    ZLogMessage(LogLevel::Error, u"CDBZoruConstraintTicketManager::SetTicket", __LINE__,
                u"pwchConstraintTicket is NULL.");
    return ZORU_FAILURE;
  }
  Database* database = Database::GetInstance();
  if (database == nullptr || database->zorudb_open(dataFilePath) != SQLITE_OK) {
    ZLogMessage(LogLevel::Error, u"CDBZoruConstraintTicketManager::SetTicket", __LINE__, u"Could not open database %s.",
                dataFilePath);
    return ZORU_FAILURE;
  }
  return ZORU_SUCCESS;
}

DWORD CDBZoruConstraintTicketManager::EnumConstraints(CZoruConstraintManager* manager) {
  Database* database = Database::GetInstance();
  if (database == nullptr || manager == nullptr) {
    ZLogMessage(LogLevel::Error, u"CDBZoruConstraintTicketManager::EnumConstraints", __LINE__, kNoDatabase);
    return ZORU_FAILURE;
  }
  // Cleared only after both pointers are checked, so a refused call leaves the earlier lists
  // intact, while a repeated one does not add to them.
  manager->ClearFeatureLists();
  ForEachRow(*database, kConstraintsOfFeatures, nullptr, [&](DatabaseStatement& statement) {
    manager->AddFeatureConstraint(Column(*database, statement, "FeatureID"),
                                  Column(*database, statement, "ConstraintID"));
  });
  return ZORU_SUCCESS;
}

// With no return value, a failure shows only in the log. A CZoruConstraint that holds no
// preconditions fails ValidateConstraint.
void CDBZoruConstraintTicketManager::EnumPreconditionDetails(DWORD constraintId, CZoruConstraintManager* manager) {
  Database* database = Database::GetInstance();
  if (database == nullptr || manager == nullptr) {
    ZLogMessage(LogLevel::Error, u"CDBZoruConstraintTicketManager::EnumPreconditionDetails", __LINE__, kNoDatabase);
    return;
  }
  ForEachRow(*database, kPreconditions, &constraintId, [&](DatabaseStatement& statement) {
    manager->AddPreCondition(constraintId, Column(*database, statement, "PreConditionID"),
                             Column(*database, statement, "FeatureID"), Column(*database, statement, "OptionID"),
                             Column(*database, statement, "ConditionType"));
  });
}

DWORD CDBZoruConstraintTicketManager::EnumActionDetails(DWORD constraintId, CZoruConstraintManager* manager) {
  Database* database = Database::GetInstance();
  if (database == nullptr || manager == nullptr) {
    ZLogMessage(LogLevel::Error, u"CDBZoruConstraintTicketManager::EnumActionDetails", __LINE__, kNoDatabase);
    return ZORU_FAILURE;
  }
  // Columns are fetched by name, so the argument order here may differ from the SELECT order, as
  // OptionID and ActionType do.
  ForEachRow(*database, kActions, &constraintId, [&](DatabaseStatement& statement) {
    manager->AddAction(
        constraintId, Column(*database, statement, "ActionID"), Column(*database, statement, "FeatureID"),
        Column(*database, statement, "OptionID"), Column(*database, statement, "ActionType"),
        database->zorudb_column_text(statement, "ActionData1"), database->zorudb_column_text(statement, "ActionData2"),
        database->zorudb_column_text(statement, "ActionData3"));
  });
  return ZORU_SUCCESS;
}
