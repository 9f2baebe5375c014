/*
 * Writes the calling application's flags into the option model, then resets and hides listed
 * features when the port is a file port, flag 0x20 is set or the printer prints directly. A
 * constructor fixes the flags; CreateOptionPost() applies them later through m_pConfigWorker and
 * m_nClassID, so both have to be set before it runs. ApplyApplicationConstraints() picks the
 * features and ResetFeatureForApplication() treats them one by one; neither tests the worker
 * again, relying on the check at the start of CreateOptionPost().
 */
#include "uiplugin/services/CZoruAppFlagsFeature.h"

#include <vector>

#include "common/data/Database.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/identity/CTarnuAppFlags.h"
#include "common/ports/PortType.h"
#include "common/printer/CPrinterService.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/model/ZoruOption.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

// The inner join drops a listed feature that has no row in cap_features_info, since no class would
// be known for it. The two aliases are the column names by which the rows are read below.
constexpr char kResetFeaturesQuery[] =
    "select fdt4318.featureid as featureID, cap_features_info.classid as classID from fdt4318 join cap_features_info "
    "where fdt4318.featureid=cap_features_info.featureid";
constexpr DWORD kChoiceSelectionKind = 2;
constexpr DWORD kDefaultSelectionKind = 6;

// The context must be the std::vector<DWORD> handed to the enumeration. Only ids are gathered
// here; the option states are changed once the enumeration has returned.
DWORD CollectOptionId(DWORD, DWORD optionId, LPCWSTR, void* context) {
  static_cast<std::vector<DWORD>*>(context)->push_back(optionId);
  return ZORU_SUCCESS;
}

}  // namespace

// Starting from the sentinel lets a failed Init() and a lookup that yields the sentinel end in the
// same test. Without it the sentinel's bits would be stored and masked as if they were flags.
CZoruAppFlagsFeature::CZoruAppFlagsFeature() : m_lAppFlags(CTarnuAppFlags::FlagsNotLookedUp) {
  m_nClassID = 0;
  CTarnuAppFlags application;
  if (application.Init()) m_lAppFlags = application.GetAppFlags();
  // A process whose application cannot be named is treated as an application without flags.
  if (m_lAppFlags == CTarnuAppFlags::FlagsNotLookedUp) m_lAppFlags = 0;
}

CZoruAppFlagsFeature::CZoruAppFlagsFeature(LONG flags) : m_lAppFlags(flags) { m_nClassID = 0; }

DWORD CZoruAppFlagsFeature::CreateOptionPost() {
  constexpr WCHAR kMethod[] = u"CZoruAppFlagsFeature::CreateOptionPost";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is NULL");
    return ZORU_SUCCESS;
  }
  _ZORU_OPTION record{};
  // The present record is read first so that only its category changes and the other fields are
  // written back as they were. If the read fails, the port checks below are skipped as well.
  if (m_pConfigWorker->GetOptionInfo(FeatureAppFlags, 1, &record) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"m_pConfigWorker->GetOptionInfo failed");
    return ZORU_SUCCESS;
  }
  if (m_nClassID != 0) {
    record.dwCategory = static_cast<DWORD>(m_lAppFlags);
    // The worker logs a refusal (and frees a refused record).
    static_cast<void>(m_pConfigWorker->SetOptionInfo(static_cast<DWORD>(m_nClassID), FeatureAppFlags, 1, &record));
    const DWORD feature = FeatureAppChoice;
    // Flags 0x10020 contain 0x10000 and choose option 2; flags 0x110 do not and choose option 1.
    const DWORD option = (m_lAppFlags & ChoiceFlag) != 0 ? 2 : 1;
    // A refused selection is logged by the worker and leaves the one before.
    static_cast<void>(m_pConfigWorker->SetCurrentSelectedOption(static_cast<DWORD>(m_nClassID), &feature, &option,
                                                                kChoiceSelectionKind, 0, 0, 1));
  } else {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"m_uiClassId is invalid");
  }
  CPrinterService* service = m_pConfigWorker->GetPrinterService();
  if (service == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pZoruPrinterService is invalid");
    return ZORU_SUCCESS;
  }
  // This is the one path that reports failure to the caller; the earlier exits log and still
  // return success.
  if (!service->EnsureInitialized()) return ZORU_FAILURE;
  int directly = 0;
  // Unread, the printer counts as one printed to through the spooler.
  if (service->PrinterHandle() != nullptr) static_cast<void>(service->IsPrintDirectlyToPrinter(&directly));
  if (service->IdentifyPort() == port_file || (m_lAppFlags & RestrictFlag) != 0 || directly != 0) {
    ApplyApplicationConstraints();
  }
  return ZORU_SUCCESS;
}

void CZoruAppFlagsFeature::ApplyApplicationConstraints() {
  int productType = 0;
  // Without a manager or a readable product type only the print mode reset is left out; the
  // table's features are still handled.
  CZoruProductDataTicketMgr* productData = m_pConfigWorker->ProductDataManager();
  if (productData != nullptr && productData->GetProductType(&productType) == ZORU_SUCCESS &&
      productType == ResettingProductType) {
    ResetFeatureForApplication(FeaturePrintMode, PageOrderClass);
  }
  Database* database = Database::GetInstance();
  if (database == nullptr) return;
  // Rows are collected first, so the statement is finalized before the worker is called for any of
  // them.
  std::vector<std::pair<DWORD, DWORD>> rows;
  DatabaseStatement statement;
  if (database->prepareStatement(kResetFeaturesQuery, statement) == SQLITE_OK) {
    while (statement.Step() == SQLITE_ROW) {
      rows.emplace_back(static_cast<DWORD>(database->zorudb_column_int(statement, "featureID")),
                        static_cast<DWORD>(database->zorudb_column_int(statement, "classID")));
    }
  }
  database->zorudb_finalize_stmt(statement);
  for (const auto& row : rows) ResetFeatureForApplication(row.first, row.second);
}

void CZoruAppFlagsFeature::ResetFeatureForApplication(DWORD featureId, DWORD classId) {
  DWORD defaultOption = 0;
  // A feature whose default cannot be read keeps its current selection but is still hidden below.
  if (m_pConfigWorker->GetDefaultOption(featureId, &defaultOption) == ZORU_SUCCESS) {
    // A refused selection is logged by the worker and leaves the one before.
    static_cast<void>(
        m_pConfigWorker->SetCurrentSelectedOption(classId, &featureId, &defaultOption, kDefaultSelectionKind, 0, 0, 1));
  }
  // A control's look only: the worker logs a refusal.
  static_cast<void>(m_pConfigWorker->SetAssociatedControlState(classId, featureId, ControlState::Invisible));
  static_cast<void>(m_pConfigWorker->SetFeatureState(classId, featureId, 0));
  std::vector<DWORD> options;
  if (m_pConfigWorker->GetOptionCount(featureId) == 0) return;
  // Each option's callback answers for itself; a feature without options has none.
  static_cast<void>(m_pConfigWorker->EnumOptionsofFeature(featureId, &CollectOptionId, &options));
  // A control's look only: the worker logs a refusal.
  for (DWORD option : options)
    static_cast<void>(m_pConfigWorker->SetOptionState(classId, featureId, option, OptionState::Hidden));
}
