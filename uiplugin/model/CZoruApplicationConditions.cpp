/*
 * Answers whether a snapshot's current selections satisfy the rows of table FDT4318. Check settles
 * modes 4 and 6 and the extra rules of mode 5 first, then walks the rows until one fails. The mode
 * 5 rules draw on current selections, product-data keys 18 and 19, and flag bits of the
 * application and the devmode. No answer is kept between calls, so a changed selection shows in
 * the next one.
 */
#include "uiplugin/model/CZoruApplicationConditions.h"

#include <cstdlib>

#include "common/data/Database.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "common/identity/CTarnuAppFlags.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"
#include "uiplugin/model/CZoruSnapShot.h"

namespace {

constexpr char kConditions[] = "SELECT FeatureID,OptionID,Condition FROM FDT4318 WHERE Condition <> 0";
constexpr LONG kApplicationFlag8 = 0x8;
constexpr DWORD kCollateOn = 2;

// Null text gives 0, and so does text that does not start with a number, as strtoul finds no
// digits to convert.
DWORD TextNumber(const char* text) { return text != nullptr ? static_cast<DWORD>(std::strtoul(text, nullptr, 10)) : 0; }

// Product-data key 18 as a number and whether key 19 is set.
void ProductDataRules(int* key18, bool* key19) {
  CZoruProductDataTicketMgr productData;
  productData.GetProductDataKey18(0, key18);
  // Unread, key 19 counts as not set, as when the data leaves it out.
  static_cast<void>(productData.IsProductDataKeySet(19, key19));
}

}  // namespace

bool CZoruApplicationConditions::CurrentIs(DWORD featureId, DWORD optionId) {
  DWORD current = 0;
  DWORD userValue = 0;
  return m_snapshot.GetCurrentSelectedOption(featureId, &current, &userValue) == ZORU_SUCCESS && current == optionId;
}

DWORD CZoruApplicationConditions::Check(DWORD mode) {
  if (mode == 4 || mode == 6) return 0;
  if (mode == 5 && (CurrentIs(kFeaturePrintMode, 2) || IsCollatedCopiesInDriver() || IsApplicationFlag8Set() ||
                    CurrentIs(kFeatureRotation, 6) || CurrentIs(kFeatureRotation, 4) || CurrentIs(4367, 2))) {
    return 0;
  }
  DWORD result = 1;
  Database* database = Database::GetInstance();
  if (database == nullptr) return result;
  DatabaseStatement statement;
  // Without a database or a prepared statement no row is tested, so the result stays 1, as it does
  // for an empty table.
  if (database->prepareStatement(kConditions, statement) == SQLITE_OK) {
    while (result != 0 && statement.Step() == SQLITE_ROW) {
      const DWORD featureId = TextNumber(database->zorudb_column_text(statement, "FeatureID"));
      const DWORD optionId = TextNumber(database->zorudb_column_text(statement, "OptionID"));
      const int condition = database->zorudb_column_int(statement, "Condition");
      DWORD current = 0;
      DWORD userValue = 0;
      // A feature whose current option cannot be read leaves the result as it was, so its row does
      // not count against the selections.
      if (m_snapshot.GetCurrentSelectedOption(featureId, &current, &userValue) != ZORU_SUCCESS) continue;
      // Condition 1 forbids the option, other values require it. Row (4116, 1, 1) with current
      // option 1 gives 0; row (4115, 3, 2) with current option 3 gives 1.
      result = ((condition == 1) != (optionId == current)) ? 1 : 0;
    }
  }
  database->zorudb_finalize_stmt(statement);
  return result;
}

bool CZoruApplicationConditions::IsCollatedCopiesInDriver() {
  int key18 = 0;
  bool key19 = false;
  ProductDataRules(&key18, &key19);
  if (key18 == 1) return false;
  DWORD copies = 0;
  DWORD userValue = 0;
  if (m_snapshot.GetCurrentSelectedOption(kFeatureCopies, &copies, &userValue) == ZORU_SUCCESS && copies >= 2 &&
      !key19) {
    return CurrentIs(kFeatureCollate, kCollateOn);
  }
  return false;
}

bool CZoruApplicationConditions::IsApplicationFlag8Set() {
  int key18 = 0;
  bool key19 = false;
  ProductDataRules(&key18, &key19);
  if (key18 == 1 || key19) return false;
  const DWORD spooler = SpoolerContextFlags();
  CTarnuAppFlags application;
  if (application.Init()) {
    LONG flags = application.Flags();
    if (flags == 0) flags = application.GetAppFlags();
    // Either source is enough: the bit may come from the application or from the devmode flags
    // read above.
    return ((static_cast<DWORD>(flags) | spooler) & kApplicationFlag8) != 0;
  }
  return (spooler & kApplicationFlag8) != 0;
}

DWORD CZoruApplicationConditions::SpoolerContextFlags() {
  IZoruSnapShotOwner* controller = m_snapshot.Controller();
  if (controller == nullptr) {
    Refuse(u"CZoruSnapShot::getAppFlagInSpoolerContext", __LINE__, ERROR_INVALID_DATA,
           u"m_pConstraintProcessor is invalid");
    return 0;
  }
  DWORD flags = 0;
  return controller->DevmodeApplicationFlags(&flags) ? flags : 0;
}
