/*
 * Carries the printer's utility path, its calibration state and the page colour management between
 * the driver's settings and the print schema documents. Writing a PrintTicket or PrintCapabilities
 * appends up to two features to the root, both built by AppendBpeFeature from values that
 * UtilityPath and GetCalibrationDue fetch. Reading a PrintTicket goes the other way: its colour
 * management option is turned into selections made through the worker, and the two state features
 * are then set to match. FeatureInit has to supply the worker first, as the printer service and
 * the device queries are reached through it.
 */
#include "uiplugin/colour/CBPEFeature.h"

#include <type_traits>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/OwnedBstr.h"
#include "common/ownership/OwnedInterface.h"
#include "common/ports/PortType.h"
#include "common/printer/CPrinterService.h"
#include "uiplugin/features/BpeParameterNames.h"
#include "uiplugin/printschema/CGenericPCHandler.h"
#include "uiplugin/printschema/CGenericPTHandler.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

// The values 0 to 4 are passed to BpeParameterNames::Name as numbers, so their order has to agree
// with the names kept there.
enum BpeName : size_t { FullyQualifiedPath, PrinterUtilityPath, CalibrationDue, CalibrationFlag, ManagementControl };

constexpr WCHAR kNoWorker[] = u"m_pConfigWorker is invalid";
constexpr DWORD kSelectionKind = 2;
constexpr int kProductTypeThree = 3;

// The log texts of one document kind's steps.
struct StepTexts {
  LPCWSTR rootFailed;
  LPCWSTR featureFailed;
  LPCWSTR optionFailed;
  LPCWSTR propertyFailed;
};
// The option text is null for tickets because feature and option are made by one call, whose
// failure is logged with the feature text.
constexpr StepTexts kTicketUtility = {u"ptHandler->GenericGetNode Failed or pPTRoot is NULL",
                                      u"ptHandler->GenericCreateFeatureOptionPair failed", nullptr,
                                      u"ptHandler->GenericCreateScoredProperty failed"};
constexpr StepTexts kTicketCalibration = {u"ptHandler->GenericGetNode or pPTRoot is NULL",
                                          u"ptHandler->GenericFeatureOptionPair failed", nullptr,
                                          u"ptHandler->GenericCreateScoredProperty failed"};
constexpr StepTexts kCapabilitiesUtility = {
    u"pcHandler->GenericGetNode Failed or pPCRoot is NULL", u"pcHandler->GenericCreateFeatureSelection failed",
    u"pcHandler->GenericCreateOption failed", u"pcHandler->GenericCreateScoredProperty failed"};
constexpr StepTexts kCapabilitiesCalibration = {
    u"pcHandler->GenericGetNode failed", u"pcHandler->GenericCreateFeatureSelection failed",
    u"pcHandler->GenericCreateOption failed", u"pcHandler->GenericCreateScoredProperty failed"};

// Logs the failure and hands the same code back, so a caller can log and leave in one statement.
HRESULT Failed(LPCWSTR method, ULONG line, LPCWSTR text, HRESULT result) {
  ZLogHRESULT(LogLevel::Error, method, line, text, result);
  return result;
}

// A feature with one option holding one scored property, appended to the document's root: in a
// PrintTicket a feature-option pair, in PrintCapabilities a selection with an unnamed option.
template <typename Handler>
HRESULT AppendBpeFeature(Handler& handler, LPCWSTR method, const StepTexts& texts, size_t featureName,
                         const std::u16string& valueType, const std::u16string& value) {
  OwnedInterface<IXMLDOMNode> root;
  HRESULT result = handler.GetRoot(root.put());
  // A success code without a usable root, such as S_FALSE or S_OK with a null node, becomes
  // E_FAIL. Passed on as it is, it would get through the callers' FAILED checks and the missing
  // feature would go unnoticed.
  if (result != S_OK || !root) return Failed(method, __LINE__, texts.rootFailed, FAILED(result) ? result : E_FAIL);
  OwnedInterface<IXMLDOMElement> feature;
  OwnedInterface<IXMLDOMElement> option;
  // Decided at compile time, so each handler type needs only the creation methods its own branch
  // calls.
  if constexpr (std::is_same_v<Handler, CGenericPTHandler>) {
    result = handler.CreateFeatureOptionPair(BpeParameterNames::Name(featureName), feature.put(), option.put());
    if (FAILED(result)) return Failed(method, __LINE__, texts.featureFailed, result);
  } else {
    result = handler.CreateFeatureSelection(BpeParameterNames::Name(featureName), nullptr, feature.put());
    if (FAILED(result)) return Failed(method, __LINE__, texts.featureFailed, result);
    result = handler.CreateOption(nullptr, nullptr, 0, option.put());
    if (FAILED(result)) return Failed(method, __LINE__, texts.optionFailed, result);
  }
  OwnedBstr type = MakeBstr(valueType);
  OwnedBstr text = MakeBstr(value);
  OwnedInterface<IXMLDOMElement> property;
  // The utility feature holds its value in a FullyQualifiedPath property, the calibration feature
  // in a CalibrationFlag property.
  const size_t propertyName = featureName == PrinterUtilityPath ? FullyQualifiedPath : CalibrationFlag;
  result = handler.CreateScoredProperty(BpeParameterNames::Name(propertyName), type.get(), text.get(), property.put());
  if (FAILED(result)) return Failed(method, __LINE__, texts.propertyFailed, result);
  // appendChild hands back the added node on each call, so each of the up to three calls gets a
  // holder of its own.
  OwnedInterface<IXMLDOMNode> appended[3];
  result = option.get()->appendChild(property.get(), appended[0].put());
  if (SUCCEEDED(result)) result = root.get()->appendChild(feature.get(), appended[1].put());
  // A ticket's option was made together with its feature as a pair; in PrintCapabilities the two
  // were created apart and still have to be joined.
  if constexpr (!std::is_same_v<Handler, CGenericPTHandler>) {
    if (SUCCEEDED(result)) result = feature.get()->appendChild(option.get(), appended[2].put());
  }
  return result;
}

}  // namespace

// The reader is kept even when the worker is null and the call fails. Select uses m_pConfigWorker
// without a check, so its callers make sure that a worker was set.
DWORD CBPEFeature::FeatureInit(CZoruConfigWorker* worker, int, IZoruConfigFeatureDataReader* reader) {
  m_pFeatureDataReader = reader;
  if (worker == nullptr) return ZORU_FAILURE;
  m_pConfigWorker = worker;
  return ZORU_SUCCESS;
}

// Without a worker or a printer service the text is "false" and the answer is still true, so the
// calibration feature is written for a printer that cannot be asked, too.
bool CBPEFeature::GetCalibrationDue(std::u16string& due) {
  bool needsCalibration = false;
  if (m_pConfigWorker != nullptr && PrinterService() != nullptr) {
    CHstIOWrapper& wrapper = m_pConfigWorker->HostIOWrapper();
    wrapper.InitBidi();
    // The comparison with FALSE takes every nonzero BOOL as true.
    needsCalibration = wrapper.NeedsCalibration() != FALSE;
  }
  due = needsCalibration ? u"true" : u"false";
  return true;
}

bool CBPEFeature::IsBpeAvailable() {
  if (m_pConfigWorker == nullptr || PrinterService() == nullptr) return false;
  // The printer's web address is written where the sheets find it; one not found leaves the one before.
  static_cast<void>(PrinterService()->BSetPrinterIPForEWS());
  // A network port is enough by itself; the device is only queried on a USB port, and other ports
  // are turned down before that.
  if (PrinterService()->bIsNetworkPort()) return true;
  if (PrinterService()->IdentifyPort() != port_usbprint) return false;
  CHstIOWrapper& wrapper = m_pConfigWorker->HostIOWrapper();
  wrapper.InitBidi();
  return wrapper.IsUpdated() != FALSE;
}

// The checks run from left to right, so the port and device queries of IsBpeAvailable are made
// only once a nonempty utility path is known. On false the caller's string is left unchanged.
bool CBPEFeature::UtilityPath(std::u16string& path) {
  WCHAR utility[MAX_PATH] = {};
  if (PrinterService() == nullptr || !PrinterService()->GetPrinterUtilityPath(utility) || utility[0] == 0 ||
      !IsBpeAvailable()) {
    return false;
  }
  path = utility;
  return true;
}

// Only ZORU_FAILURE is logged; any other status goes back to the caller without a log line. The
// worker must not be null.
DWORD CBPEFeature::Select(DWORD featureId, DWORD optionId, LPCWSTR method) {
  // On behalf of the page colour management, or of the class the model gives the feature to.
  DWORD owner = ColourManagementClass;
  // The owner is set again after a failed lookup, so nothing that call may have left in it is
  // used.
  if (m_pConfigWorker->GetClassIDForFeature(featureId, &owner) != ZORU_SUCCESS) owner = ColourManagementClass;
  const DWORD status = m_pConfigWorker->SetCurrentSelectedOption(owner, &featureId, &optionId, kSelectionKind, 0, 0, 0);
  if (status == ZORU_FAILURE) {
    ZLogMessage(LogLevel::Error, method, __LINE__, u"SetCurrentSelectedOption failed for Feature(%d)", featureId);
  }
  return status;
}

HRESULT CBPEFeature::setQXColorMgmtFromTicket(IXMLDOMDocument2* printTicket) {
  constexpr WCHAR kMethod[] = u"CBPEFeature::setQXColorMgmtFromTicket";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kNoWorker);
    return S_OK;
  }
  CGenericPTHandler handler(printTicket);
  OwnedBstr feature = MakeBstr(u"psk:PageColorManagement");
  BSTR found = nullptr;
  const HRESULT read = PrintSchemaCalls::Presence(handler.GenericGetFeatureOption(feature.get(), &found));
  // Takes over the string before the first return below, so it is freed on each way out.
  OwnedBstr option(found);
  // Only a ticket that could not be read (out of memory) is a failure: the rest is logged and kept.
  if (FAILED(read)) return read;
  if (read != S_OK || !option) return S_OK;
  DWORD current = 0;
  if (m_pConfigWorker->GetCurrentSelectedOption(FeaturePageColorManagement, &current, nullptr) == ZORU_FAILURE) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetCurrentSelectedOption failed for Feature(%d)",
                FeaturePageColorManagement);
    return S_OK;
  }
  // The keyword None (compared exactly) turns the driver's colour management off.
  const DWORD chosen = BstrText(option.get()) == u"None" ? 1 : 2;
  // With option 2 current, a ticket saying None gives 1, and both the page colour management and
  // FeatureFollower are set to 1. With 1 already current the method ends here and writes neither.
  if (chosen == current) return S_OK;
  if (Select(FeaturePageColorManagement, chosen, kMethod) == ZORU_FAILURE) return S_OK;
  if (Select(FeatureFollower, chosen, kMethod) == ZORU_FAILURE) return S_OK;
  int productType = 0;
  CZoruProductDataTicketMgr* productData = m_pConfigWorker->ProductDataManager();
  // A product type that cannot be read counts as 0, which skips the extra selection below.
  if (productData == nullptr || productData->GetProductType(&productType) != ZORU_SUCCESS) productType = 0;
  // A state the snapshot refuses stays as it was; it only shows which method applies.
  if (productType == kProductTypeThree) static_cast<void>(Select(FeatureProductTypeThree, 2, kMethod));
  return S_OK;
}

// Derives both states from the current page colour management: option 1 gives state A 2 and state
// B 1, option 2 gives A 1 and B 2, and any other value gives 1 for both. When the option cannot be
// read, both states stay as they are.
void CBPEFeature::setColorMgmtConstraint() {
  constexpr WCHAR kMethod[] = u"CBPEFeature::setColorMgmtConstraint";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kNoWorker);
    return;
  }
  DWORD current = 0;
  if (m_pConfigWorker->GetCurrentSelectedOption(FeaturePageColorManagement, &current, nullptr) == ZORU_FAILURE) return;
  // A state the snapshot refuses stays as it was; it only shows which method applies.
  static_cast<void>(Select(FeatureStateA, current == 1 ? 2 : 1, kMethod));
  static_cast<void>(Select(FeatureStateB, current == 2 ? 2 : 1, kMethod));
}

DWORD CBPEFeature::OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) {
  constexpr WCHAR kMethod[] = u"CBPEFeature::OnPrintTicketToDevmodeConversion";
  if (printTicket == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"printTicket is NULL");
    return static_cast<DWORD>(E_FAIL);
  }
  const HRESULT result = PrintSchemaCalls::Guarded(kMethod, __LINE__, [&]() -> HRESULT {
    CGenericPTHandler handler(printTicket);
    // A lookup that fails (out of memory) is no ticket without the feature.
    const HRESULT present =
        PrintSchemaCalls::Presence(handler.FeaturePresent(BpeParameterNames::Name(ManagementControl)));
    // A ticket without the ManagementControl feature is a success that leaves the selections
    // alone.
    if (present != S_OK) return FAILED(present) ? present : S_OK;
    const HRESULT read = setQXColorMgmtFromTicket(printTicket);
    if (FAILED(read)) return read;
    // Has to follow the ticket step, because it reads the option that step may just have changed:
    // a ticket with None selects 1, and only then do the states become 2 and 1.
    setColorMgmtConstraint();
    return S_OK;
  });
  // Whatever the failure code was, the caller gets E_FAIL; the two conversions below pass the code
  // itself on.
  return SUCCEEDED(result) ? ZORU_SUCCESS : static_cast<DWORD>(E_FAIL);
}

// No worker check is needed here: without one PrinterService() is null, UtilityPath answers false
// and only the calibration feature is written, with the value "false".
DWORD CBPEFeature::OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) {
  constexpr WCHAR kMethod[] = u"CBPEFeature::OnDevmodeToPrintTicketConversion";
  if (printTicket == nullptr) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"pPrintTicket is NULL");
    return static_cast<DWORD>(E_FAIL);
  }
  const HRESULT status = PrintSchemaCalls::Guarded(kMethod, __LINE__, [&]() -> HRESULT {
    CGenericPTHandler handler(printTicket);
    std::u16string path;
    if (UtilityPath(path)) {
      const HRESULT appended = AppendBpeFeature(handler, kMethod, kTicketUtility, PrinterUtilityPath, u"string", path);
      // A failed utility feature ends the conversion, and the calibration feature is then not
      // tried.
      if (FAILED(appended)) return appended;
    }
    std::u16string due;
    if (!GetCalibrationDue(due)) return S_OK;
    const HRESULT appended = AppendBpeFeature(handler, kMethod, kTicketCalibration, CalibrationDue, u"boolean", due);
    // Other success codes are evened out to S_OK, since the status is returned as a DWORD and a
    // caller comparing it with zero would take S_FALSE, which is 1, for an error.
    return SUCCEEDED(appended) ? S_OK : appended;
  });
  return static_cast<DWORD>(status);
}

// The first document is not used. A missing worker or document answers ZORU_FAILURE, whereas a
// failure while the features are built comes back as its HRESULT.
DWORD CBPEFeature::OnCompletePrintCapabilities(IXMLDOMDocument2*, IXMLDOMDocument2* capabilities) {
  constexpr WCHAR kMethod[] = u"CBPEFeature::OnCompletePrintCapabilities";
  if (m_pConfigWorker == nullptr) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"m_pConfigWorker is NULL");
    return ZORU_FAILURE;
  }
  if (capabilities == nullptr) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"pCapabilities is NULL");
    return ZORU_FAILURE;
  }
  const HRESULT status = PrintSchemaCalls::Guarded(kMethod, __LINE__, [&]() -> HRESULT {
    CGenericPCHandler handler(capabilities);
    std::u16string path;
    if (UtilityPath(path)) {
      const HRESULT appended =
          AppendBpeFeature(handler, kMethod, kCapabilitiesUtility, PrinterUtilityPath, u"string", path);
      if (FAILED(appended)) return appended;
    }
    std::u16string due;
    if (!GetCalibrationDue(due)) return S_OK;
    const HRESULT appended =
        AppendBpeFeature(handler, kMethod, kCapabilitiesCalibration, CalibrationDue, u"boolean", due);
    return SUCCEEDED(appended) ? S_OK : appended;
  });
  return static_cast<DWORD>(status);
}

// Asked of the worker on each call and not stored here; null until FeatureInit has set a worker,
// which is why the callers test the result.
CPrinterService* CBPEFeature::PrinterService() const {
  return m_pConfigWorker != nullptr ? m_pConfigWorker->GetPrinterService() : nullptr;
}
