/*
 * Carries the printing orientation between the stored option and PrintTicket documents, and
 * describes automatic rotation in PrintCapabilities. ValuesOf and OptionOfProperty are two
 * directions of one table and must be changed together, or an option no longer survives the way
 * into a ticket and back. TicketOption reads a ticket, the private property first and automatic
 * rotation second. The three overrides check their pointers before anything else and do their work
 * inside CaughtAsVoz, with E_FAIL as the result for a caught exception.
 */
#include "uiplugin/pagelayout/CZoruPrintingOrientationFeature.h"

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/pagelayout/LayoutFeatureIds.h"
#include "uiplugin/printschema/CPrintingOrientationPCHandler.h"
#include "uiplugin/printschema/CPrintingOrientationPTHandler.h"
#include "uiplugin/printschema/CPrintingOrientationPTPropertyHandler.h"
#include "uiplugin/printschema/CPrintingOrientationSchemaData.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr WCHAR kOrientationVozCaught[] = u"VOZException caught";
constexpr WCHAR kOrientationGeneralCaught[] = u"General Exception caught";
const HRESULT kOrientationNotFound = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);

// A status the PrintTicket provider takes as a failure.
[[nodiscard]] DWORD OrientationAsTicketStatus(DWORD status) {
  return static_cast<LONG>(status) < 0 ? static_cast<DWORD>(E_FAIL) : status;
}

}  // namespace

// For options 1 to 4 the property is the option less one, so 3 gives {2, 0}. Option 2 shares the
// default with unknown options and is the only one that allows automatic rotation.
CZoruPrintingOrientationFeature::TicketValues CZoruPrintingOrientationFeature::ValuesOf(DWORD option) {
  switch (option) {
    case 1:
      return {0, 0};
    case 3:
      return {2, 0};
    case 4:
      return {3, 0};
    default:
      return {1, 1};
  }
}

// The inverse of ValuesOf. A value outside the table, 7 for instance, selects option 2, the
// automatic one, and is not treated as an error.
DWORD CZoruPrintingOrientationFeature::OptionOfProperty(LONG value) {
  switch (value) {
    case 0:
      return 1;
    case 2:
      return 3;
    case 3:
      return 4;
    default:
      return 2;
  }
}

std::optional<DWORD> CZoruPrintingOrientationFeature::TicketOption(IXMLDOMDocument2* printTicket) {
  constexpr WCHAR kReader[] = u"CPrintingOrientationPTPropertyHandler::GetData";
  LONG value = 1;
  CPrintingOrientationPTPropertyHandler property(printTicket);
  const HRESULT read = property.GetData(&value);
  // Only S_OK counts as found. Once the property has been read, automatic rotation is not looked
  // at, even if the two disagree.
  if (read == S_OK) return OptionOfProperty(value);
  // A ticket without the property is ordinary and earns a warning, other failures an error. Both
  // go on to the fallback below.
  if (read == kOrientationNotFound) {
    ZLogMessage(LogLevel::Warning, kReader, __LINE__, u"PrintingOrientationOption is not in the PrintTicket");
  } else {
    ZLogHRESULT(LogLevel::Error, kReader, __LINE__, u"PrintingOrientationOption cannot be read", read);
  }
  LONG allowed = 1;
  CPrintingOrientationPTHandler orientation(printTicket);
  // A ticket that says nothing of automatic rotation leaves the stored choice, as every other
  // feature does with what a ticket does not name.
  if (orientation.GetData(&allowed) != S_OK) return std::nullopt;
  // Automatic rotation can tell only two options apart. Options 1, 3 and 4 all write 0, so a
  // ticket made from option 4 that has lost the property comes back as option 1.
  return allowed == 0 ? 1 : 2;
}

DWORD CZoruPrintingOrientationFeature::OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) {
  constexpr WCHAR kMethod[] = u"CZoruPrintingOrientationFeature::OnPrintTicketToDevmodeConversion";
  if (m_pConfigWorker == nullptr || printTicket == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA,
           m_pConfigWorker == nullptr ? u"m_pConfigWorker is NULL" : u"pPrintTicket is NULL");
    return static_cast<DWORD>(E_FAIL);
  }
  return CaughtAsVoz(kMethod, __LINE__, LogLevel::Exception, kOrientationVozCaught, kOrientationGeneralCaught,
                     static_cast<DWORD>(E_FAIL), [&]() -> DWORD {
                       const DWORD feature = layout::FeaturePrintingOrientation;
                       const std::optional<DWORD> option = TicketOption(printTicket);
                       // Success without storing anything: the selection made before stays in
                       // force.
                       if (!option) return ZORU_SUCCESS;
                       return OrientationAsTicketStatus(m_pConfigWorker->SetCurrentSelectedOption(
                           static_cast<DWORD>(m_nClassID), &feature, &*option, OptionState::Enabled, 0, 0, 0));
                     });
}

DWORD CZoruPrintingOrientationFeature::OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) {
  constexpr WCHAR kMethod[] = u"CZoruPrintingOrientationFeature::OnDevmodeToPrintTicketConversion";
  if (m_pConfigWorker == nullptr || printTicket == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA,
           m_pConfigWorker == nullptr ? u"m_pConfigWorker is NULL" : u"pPrintTicket is NULL");
    return static_cast<DWORD>(E_FAIL);
  }
  return CaughtAsVoz(kMethod, __LINE__, LogLevel::Exception, kOrientationVozCaught, kOrientationGeneralCaught,
                     static_cast<DWORD>(E_FAIL), [&]() -> DWORD {
                       DWORD option = 0;
                       const DWORD read = m_pConfigWorker->GetCurrentSelectedOption(layout::FeaturePrintingOrientation,
                                                                                    &option, nullptr);
                       if (read != ZORU_SUCCESS) return read;
                       const TicketValues values = ValuesOf(option);
                       CPrintingOrientationPTPropertyHandler property(printTicket);
                       // Both values come from the same pair, so a reader that knows only
                       // automatic rotation gets an answer that fits the property. If the second
                       // write fails, the property already written stays in the document.
                       if (FAILED(property.CreatePrintingOrientationOptionProperty(&values.property))) {
                         return static_cast<DWORD>(E_FAIL);
                       }
                       CPrintingOrientationPTHandler orientation(printTicket);
                       if (FAILED(orientation.SetData(&values.allowAutoRotate))) return static_cast<DWORD>(E_FAIL);
                       return read;
                     });
}

// The ticket is left unnamed because it is not used, and no worker is needed: the description does
// not depend on the selected option.
DWORD CZoruPrintingOrientationFeature::OnCompletePrintCapabilities(IXMLDOMDocument2*, IXMLDOMDocument2* capabilities) {
  constexpr WCHAR kMethod[] = u"CZoruPrintingOrientationFeature::OnCompletePrintCapabilities";
  if (capabilities == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pPrintCapabilities is NULL");
    return static_cast<DWORD>(E_FAIL);
  }
  return CaughtAsVoz(kMethod, __LINE__, LogLevel::Exception, kOrientationVozCaught, kOrientationGeneralCaught,
                     static_cast<DWORD>(E_FAIL), [&]() -> DWORD {
                       CPrintingOrientationPCHandler handler(capabilities);
                       CPrintingOrientationSchemaData schema;
                       // The schema data is set up with the prefix this document gives the
                       // driver's namespace, and this must happen before SetCapabilities, which
                       // writes names under that prefix.
                       HRESULT result = schema.Init(handler.UserKeywordsPrefix());
                       if (FAILED(result)) return static_cast<DWORD>(result);
                       // The handler keeps a plain pointer to this local, so schema must stay
                       // alive until SetCapabilities has returned.
                       handler.m_pSchemaData = &schema;
                       return static_cast<DWORD>(handler.SetCapabilities());
                     });
}
