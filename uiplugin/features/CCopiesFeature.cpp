/*
 * Keeps the copy count and passes its changes to the collate feature. Counts come from the user's
 * selection or from a PrintTicket; after a selection or a notification the collate feature is sent
 * an escape and reads the new count from the worker itself, so the count must be stored before the
 * escape goes out. On opening, an application that makes its own copies disables the control here
 * and is announced to the collate feature, which therefore has to be opened second.
 */
#include "uiplugin/features/CCopiesFeature.h"

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "common/ownership/OwnedBstr.h"
#include "uiplugin/features/ApplicationLists.h"
#include "uiplugin/features/CallingApplication.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/printschema/CPTHandler.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

// The selection a ticket's copies make: kind 2, not the user's own.
constexpr DWORD kTicketSelectionKind = 2;

}  // namespace

// No table is needed, because option id 5 stands for five copies and is reported as index 5. The
// count is not checked against the range here.
DWORD CCopiesFeature::GetReportedIndexFromOptionId(DWORD, DWORD optionId, LONG* index) {
  if (index == nullptr) return ZORU_FAILURE;
  *index = static_cast<LONG>(optionId);
  return ZORU_SUCCESS;
}

bool CCopiesFeature::IsCopiesHandledByApp() const {
  return IsApplicationListed(CopiesApplications, CopiesApplicationCount, m_strAppName.c_str(), m_uiAppMajorVersion);
}

// Without a worker the application is still recorded, but no control is changed and no escape is
// sent.
DWORD CCopiesFeature::OnUserOpen(DEVMODEW*) {
  const CallingApplication application = CallingApplication::Identify();
  m_strAppName = application.name;
  m_uiAppMajorVersion = application.majorVersion;
  if (m_pConfigWorker != nullptr && IsCopiesHandledByApp()) {
    // A control's look only: the worker logs a refusal.
    static_cast<void>(m_pConfigWorker->SetAssociatedControlState(static_cast<DWORD>(m_nClassID), kFeatureCopies,
                                                                 ControlState::ShownDisabled));
    // Sets the flag that the collate feature's own open reads to hide its controls.
    escape::Notify<escape::ESCAPE_APP_HANDLES_COPIES>(m_pConfigWorker, kFeatureCopies, kFeatureCollate, nullptr,
                                                      nullptr);
  }
  return ZORU_SUCCESS;
}

DWORD CCopiesFeature::OnDeviceCapabilities(HANDLE, LPCWSTR, WORD capability, void*, DEVMODEW*, void*, DWORD,
                                           DWORD* result, int* handled) {
  constexpr WCHAR kMethod[] = u"CCopiesFeature::OnDeviceCapabilities";
  if (capability != DC_COPIES) return RefuseCapability(kMethod, capability, u"Copies");
  IZoruSnapShot* snapshot = m_pConfigWorker != nullptr ? m_pConfigWorker->GetSnapShot() : nullptr;
  if (snapshot == nullptr || result == nullptr || handled == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is invalid");
    return static_cast<DWORD>(E_FAIL);
  }
  // The upper end of the feature's range is the answer: a range of 1 to 999 reports 999.
  LONG most = 0;
  const DWORD status = snapshot->GetFeatureRangeMax(kFeatureCopies, &most);
  if (status != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetMaxRange Failed. Error=%d", status);
    return static_cast<DWORD>(E_FAIL);
  }
  return AnswerCapability(static_cast<DWORD>(most), result, handled);
}

// Checks for PrintSchema names, reads the count under the mapped name, compares it with the range
// and selects it. Without names the status of the feature lookup is returned and the ticket is not
// read.
DWORD CCopiesFeature::OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) {
  constexpr WCHAR kMethod[] = u"CCopiesFeature::OnPrintTicketToDevmodeConversion";
  if (m_pConfigWorker == nullptr || printTicket == nullptr) return ZORU_SUCCESS;
  DWORD featureId = kFeatureCopies;
  _FEATURE_INFO* info = nullptr;
  const DWORD status = m_pConfigWorker->GetFeatureInfo(&featureId, &info);
  if (status != ZORU_SUCCESS || info == nullptr || info->pPrintTicketInfo == nullptr ||
      !IsSchemaName(info->pPrintTicketInfo->wchVocabNameSpace) || !IsSchemaName(info->pPrintTicketInfo->wchVocabMap)) {
    return status;
  }
  LONG copies = 1;
  const HRESULT read = PrintSchemaCalls::Guarded(kMethod, __LINE__, [&]() -> HRESULT {
    CPTHandler handler(printTicket);
    OwnedBstr name = MakeBstr(info->pPrintTicketInfo->wchVocabMap);
    return handler.GetParameterInitValue(name.get(), &copies);
  });
  // Any answer but S_OK, S_FALSE included, ends here, so the starting value of 1 is not selected
  // in place of a count that was not read.
  if (read != S_OK) return static_cast<DWORD>(read);
  // A count the printer cannot make keeps the current one.
  LONG least = 0;
  LONG most = 0;
  IZoruSnapShot* snapshot = m_pConfigWorker->GetSnapShot();
  // A missing snapshot or an unreadable limit is treated like a count out of range. The limits
  // themselves are allowed: with 1 to 999 the count 999 is taken and 1000 is not. The test runs
  // from left to right, so copies is compared only after both limits were read.
  if (snapshot == nullptr || snapshot->GetFeatureRangeMin(kFeatureCopies, &least) != ZORU_SUCCESS ||
      snapshot->GetFeatureRangeMax(kFeatureCopies, &most) != ZORU_SUCCESS || copies < least || copies > most) {
    ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"Copies=%d of the PrintTicket are outside %d to %d", copies,
                least, most);
    // Success, so that an unusable count does not fail the conversion of the ticket.
    return ZORU_SUCCESS;
  }
  const DWORD option = static_cast<DWORD>(copies);
  // Goes through the ordinary selection, not the one without constraints that the paper source
  // escape uses.
  return m_pConfigWorker->SetCurrentSelectedOption(static_cast<DWORD>(m_nClassID), &featureId, &option,
                                                   kTicketSelectionKind, 0, 0, 0);
}

DWORD CCopiesFeature::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) {
  if (escapeId != escape::ESCAPE_SELECT_OPTION) {
    return RefuseEscape(u"CCopiesFeature::FeatureEscape", requestingFeatureId, escapeId);
  }
  // The base class stores the selection first; the collate feature reads the current count when
  // the escape arrives and would otherwise act on the old one. The escape is sent even after a
  // failed selection, and the base's status is what the caller gets.
  const DWORD status = CZoruFeature::FeatureEscape(requestingFeatureId, escapeId, in, out);
  if (m_pConfigWorker != nullptr) {
    escape::Notify<escape::ESCAPE_COPIES_CHANGED>(m_pConfigWorker, requestingFeatureId, kFeatureCollate, nullptr,
                                                  nullptr);
  }
  return status;
}

DWORD CCopiesFeature::OnNotify(DWORD featureId) {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  // Here the result of the send is the answer, whereas FeatureEscape above keeps the selection's
  // status.
  return escape::Send<escape::ESCAPE_COPIES_CHANGED>(m_pConfigWorker, featureId, kFeatureCollate, nullptr, nullptr);
}
