/*
 * Finds the words for why an option cannot be chosen, trying the most specific cause first and
 * ending with a general sentence. Constraints come from the database: the actions on the option
 * give constraint numbers, and each constraint's preconditions are compared with the model's
 * current selection. Only constraints that hold now contribute setting names. The remaining causes
 * come from the model and from the printer's port.
 */
#include "tools/ocelctl/ChoiceBlocker.h"

#include <winspool.h>

#include <algorithm>

#include "common/data/Database.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "common/ownership/ScopeExit.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"
#include "uiplugin/model/ConstraintActionTypes.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

// Gives the constraints with an action of one type on the option, so it is run once for each
// action type.
constexpr char kActing[] =
    "SELECT CONSTRAINT_ACTION_RELATIONSHIP.ConstraintID AS ConstraintID FROM CONSTRAINT_ACTION JOIN "
    "CONSTRAINT_ACTION_RELATIONSHIP ON CONSTRAINT_ACTION_RELATIONSHIP.ActionId = CONSTRAINT_ACTION.ActionID WHERE "
    "CONSTRAINT_ACTION.FeatureID = @FeatureID AND CONSTRAINT_ACTION.OptionID = @OptionID AND "
    "CONSTRAINT_ACTION.ActionType = @Type";
constexpr char kPreconditions[] =
    "SELECT CONSTRAINT_PRECONDITION.FeatureID AS FeatureID, CONSTRAINT_PRECONDITION.OptionID AS OptionID, "
    "CONSTRAINT_PRECONDITION.ConditionType AS ConditionType FROM CONSTRAINT_PRECONDITION JOIN "
    "CONSTRAINT_PRECONDITION_RELATIONSHIP ON CONSTRAINT_PRECONDITION_RELATIONSHIP.PreconditionID = "
    "CONSTRAINT_PRECONDITION.PreConditionID WHERE CONSTRAINT_PRECONDITION_RELATIONSHIP.ConstraintID = @ConstraintID";
// A precondition met when the feature holds the option; any other type when it does not.
constexpr int kConditionEquals = 1;

}  // namespace

// The first cause that applies wins, so the order of the checks decides which one the user reads
// when several apply.
std::string ChoiceBlocker::Reason(DWORD featureId, DWORD optionId) {
  // The settings that take the option away come first: a form's own borderless setting refused on
  // plain paper waits for the medium, not for the form.
  const std::vector<std::string> settings = ConstraintSettings(featureId, optionId);
  // Empty also when a constraint holds but none of its features has a name to show; the later
  // checks then get their turn.
  if (!settings.empty()) return ToolTexts::Text(ToolText::NotAvailableWith, {ToolTexts::AllOf(settings)});
  const std::string notOffered = m_model.NotOfferedBecause(featureId);
  if (!notOffered.empty()) return notOffered;
  if (featureId == TARNU_FEATURE_PAPERSIZE && m_model.IsOversizePaper(optionId)) {
    return ToolTexts::Text(ToolText::ForApplications);
  }
  // The target paper is oversize exactly when the paper is.
  if (featureId == kFeatureTargetPaper && m_model.IsOversizePaper(optionId) &&
      !m_model.IsOversizePaper(m_model.Current(TARNU_FEATURE_PAPERSIZE))) {
    return ToolTexts::Text(ToolText::OversizeTarget);
  }
  if (featureId == kFeatureTargetPaper && !m_model.IsOversizePaper(optionId) &&
      m_model.IsOversizePaper(m_model.Current(TARNU_FEATURE_PAPERSIZE))) {
    return ToolTexts::Text(ToolText::OversizeOnOversize);
  }
  const std::u16string port = FilePort();
  if (!port.empty()) return ToolTexts::Text(ToolText::NotOnPort, {WideToUtf8(port)});
  return ToolTexts::Text(ToolText::NotWithOtherSettings);
}

// Hiding, disabling and deleting all take the option away, so the three types are searched
// together.
std::vector<std::string> ChoiceBlocker::ConstraintSettings(DWORD featureId, DWORD optionId) {
  return SettingsOfActions(featureId, optionId, {eActionHideOption, eActionDisableOption, eActionDeleteOption});
}

// Collects the constraint numbers of all the types first, then keeps the names from those that
// hold. A setting named by several constraints appears once, at its first place.
std::vector<std::string> ChoiceBlocker::SettingsOfActions(DWORD featureId, DWORD optionId,
                                                          const std::vector<int>& actionTypes) {
  std::vector<int> constraints;
  Database* database = Database::GetInstance();
  // Without a database no constraint can be named, and Reason goes on to its other causes.
  if (database == nullptr) return {};
  for (const int type : actionTypes) {
    DatabaseStatement statement;
    database->prepareStatement(kActing, statement);
    // Declared inside the loop, so each type's statement is finalized before the next one is
    // prepared.
    const ScopeExit finalize([&] { database->zorudb_finalize_stmt(statement); });
    database->zorudb_bind_int("@FeatureID", static_cast<int>(featureId), statement);
    database->zorudb_bind_int("@OptionID", static_cast<int>(optionId), statement);
    database->zorudb_bind_int("@Type", type, statement);
    while (statement.Step() == SQLITE_ROW)
      constraints.push_back(database->zorudb_column_int(statement, "ConstraintID"));
  }
  std::vector<std::string> settings;
  for (const int constraintId : constraints) {
    // A fresh list for each constraint: Holds may have added names before it meets a precondition
    // that fails, and those must not reach the result.
    std::vector<std::string> named;
    if (!Holds(constraintId, named)) continue;
    for (const std::string& setting : named) {
      if (std::find(settings.begin(), settings.end(), setting) == settings.end()) settings.push_back(setting);
    }
  }
  return settings;
}

// Reads all preconditions first, then checks them one by one and stops at the first that is not
// met. It relies on the caller having found the database, and the names in settings count only
// when it returns true.
bool ChoiceBlocker::Holds(int constraintId, std::vector<std::string>& settings) {
  struct Condition {
    DWORD featureId;
    DWORD optionId;
    int type;
  };
  std::vector<Condition> conditions;
  Database* database = Database::GetInstance();
  DatabaseStatement statement;
  database->prepareStatement(kPreconditions, statement);
  {
    // The inner block finalizes the statement before the model is asked for its current options.
    const ScopeExit finalize([&] { database->zorudb_finalize_stmt(statement); });
    database->zorudb_bind_int("@ConstraintID", constraintId, statement);
    while (statement.Step() == SQLITE_ROW) {
      conditions.push_back({static_cast<DWORD>(database->zorudb_column_int(statement, "FeatureID")),
                            static_cast<DWORD>(database->zorudb_column_int(statement, "OptionID")),
                            database->zorudb_column_int(statement, "ConditionType")});
    }
  }
  // A constraint without preconditions counts as not holding; the loop below would otherwise pass
  // it as met.
  if (conditions.empty()) return false;
  for (const Condition& condition : conditions) {
    const DWORD current = m_model.Current(condition.featureId);
    // With type 1 and option 3, a current 3 passes and a current 4 fails; with any other type it
    // is the reverse.
    if ((current == condition.optionId) != (condition.type == kConditionEquals)) return false;
    const auto feature = std::find_if(m_features.begin(), m_features.end(),
                                      [&](const auto& entry) { return entry.id == condition.featureId; });
    if (feature != m_features.end()) {
      settings.push_back(feature->name + ": " + PreferencesModel::OptionName(*feature, current));
      continue;
    }
    // A number the user types (the copy count) is named with its value.
    const std::vector<PreferencesModel::ValueFeatureEntry> values = m_model.ValueFeatures();
    const auto value =
        std::find_if(values.begin(), values.end(), [&](const auto& entry) { return entry.id == condition.featureId; });
    // The cast shows a stored 0xFFFFFFFF as -1. A feature found in neither list adds no name, yet
    // its precondition still counts as met.
    if (value != values.end()) settings.push_back(value->name + ": " + std::to_string(static_cast<LONG>(current)));
  }
  return true;
}

// Returns an empty string both for a port that is no file and when the printer cannot be read, so
// Reason then falls back to its general sentence.
std::u16string ChoiceBlocker::FilePort() const {
  DWORD needed = 0;
  // This first call has no buffer and only asks for the size; its result is ignored because it is
  // expected to fail while setting needed.
  GetPrinterW(m_printer, 2, nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> info(needed);
  if (!GetPrinterW(m_printer, 2, info.data(), needed, &needed)) return {};
  const WCHAR* name = reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pPortName;
  // The name points into the info buffer, so it is copied before that buffer goes away; a missing
  // name becomes an empty one.
  const std::u16string port = name != nullptr ? name : u"";
  // "FILE:" matches by name and "C:\out.prn" by its backslash, while "USB001" matches neither and
  // gives an empty result.
  const bool file =
      port == u"FILE:" || port.find(u'\\') != std::u16string::npos || port.find(u'/') != std::u16string::npos;
  return file ? port : std::u16string();
}
