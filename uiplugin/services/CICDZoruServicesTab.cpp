#include "uiplugin/services/CICDZoruServicesTab.h"

#include <strsafe.h>
#include <winuser.h>

#include <new>
#include <string>

#include "common/data/Database.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/launch/BrowserUtils.h"
#include "common/launch/PrinterUtilityUtils.h"
#include "common/printer/CPrinterService.h"
#include "common/strings/CStringLocalize.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/services/ServiceLinkRules.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr char kLinksQuery[] = "SELECT NotifyingFeatureID, WebLink,LaunchApplication from PRINTER_SERVICES_LINK";

constexpr CICDZoruServicesTab::ServiceLink kBuiltInLinks[] = {
    {6295, u"supplies", CICDZoruServicesTab::LinkUtilityArgument},
    {6297, u"support", CICDZoruServicesTab::LinkUtilityArgument},
    {6298, u"colorcenter", CICDZoruServicesTab::LinkUtilityArgument},
    {6299, u"jobcenter", CICDZoruServicesTab::LinkUtilityArgument},
};

// The data file's text in the ANSI code page as the link's 259 characters at most; empty when it
// is absent or cannot be converted.
void CopyWebLink(const char* text, LPWSTR out) {
  out[0] = 0;
  if (text == nullptr) return;
  const int needed = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, nullptr, 0);
  if (needed <= 0) return;
  std::u16string wide(static_cast<size_t>(needed), u'\0');
  if (MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, wide.data(), needed) <= 0) return;
  if (StringCchCopyW(out, MAX_PATH, wide.c_str()) == STRSAFE_E_INSUFFICIENT_BUFFER) {
    ZLogMessage(LogLevel::Error, u"CICDZoruServicesTab::AddServiceTabLinkDetailsToList", __LINE__,
                u"StringCchCopy failed");
  }
}

}  // namespace

DWORD CICDZoruServicesTab::FeatureInit(CZoruConfigWorker* worker, int classId, IZoruConfigFeatureDataReader* reader) {
  // The base keeps the worker and the class id, and cannot fail.
  static_cast<void>(CZoruFeature::FeatureInit(worker, classId, reader));
  if (worker == nullptr) return ZORU_FAILURE;
  m_pZoruPrinterService = worker->GetPrinterService();
  if (m_pZoruPrinterService != nullptr && !m_pZoruPrinterService->EnsureInitialized()) return ZORU_FAILURE;
  return AddServiceTabLinkDetailsToList();
}

DWORD CICDZoruServicesTab::AddServiceTabLinkDetailsToList() {
  DWORD result = ZORU_FAILURE;
  Database* database = Database::GetInstance();
  if (database != nullptr) {
    DatabaseStatement statement;
    if (database->prepareStatement(kLinksQuery, statement) == SQLITE_OK) {
      while (statement.Step() == SQLITE_ROW) {
        ServiceLink link{};
        link.NotifyingFeatureID = database->zorudb_column_int(statement, "NotifyingFeatureID");
        CopyWebLink(database->zorudb_column_text(statement, "WebLink"), link.WebLink);
        link.LaunchApplication = database->zorudb_column_int(statement, "LaunchApplication");
        InsertLink(link);
        result = ZORU_SUCCESS;
      }
    }
    database->zorudb_finalize_stmt(statement);
  }
  // A data-file row of the same id keeps precedence over a built-in link.
  for (const ServiceLink& link : kBuiltInLinks) InsertLink(link);
  return result;
}

void CICDZoruServicesTab::InsertLink(const ServiceLink& link) {
  if (m_LinkMap.count(link.NotifyingFeatureID) != 0) return;
  m_LinkMap.emplace(link.NotifyingFeatureID, std::make_unique<ServiceLink>(link));
}

const CICDZoruServicesTab::ServiceLink* CICDZoruServicesTab::Link(int featureId) const {
  const auto found = m_LinkMap.find(featureId);
  return found != m_LinkMap.end() ? found->second.get() : nullptr;
}

DWORD CICDZoruServicesTab::CreateOptionPost() {
  if (m_pConfigWorker != nullptr) m_pZoruPrinterService = m_pConfigWorker->GetPrinterService();
  WCHAR portName[MAX_PATH] = {};
  if (m_pZoruPrinterService != nullptr && m_pZoruPrinterService->GetPortName(portName, MAX_PATH)) {
    m_bNetworkPort = m_pZoruPrinterService->bIsNetworkPort() ? 1 : 0;
    m_ePortType = m_pZoruPrinterService->IdentifyPort();
  }
  return DWSetDeviceServicesFeatureState();
}

DWORD CICDZoruServicesTab::DWSetDeviceServicesFeatureState() {
  constexpr WCHAR kMethod[] = u"CICDZoruServicesTab::DWSetDeviceServicesFeatureState";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is invalid");
    return ZORU_FAILURE;
  }
  if (m_pZoruPrinterService == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pZoruPrinterService is not initialized");
    return ZORU_FAILURE;
  }
  // Unread, the utility counts as not installed.
  if (!m_pZoruPrinterService->IsPrinterUtilityInstalled(&m_bUtilityInstalled)) m_bUtilityInstalled = 0;
  bool pathKnown = false;
  if (m_bUtilityInstalled != 0) {
    pathKnown = m_pZoruPrinterService->GetPrinterUtilityPath(m_wcsUtilityPath) && m_wcsUtilityPath[0] != 0;
  }
  bool allowed = false;
  if (m_bNetworkPort != 0) {
    allowed = true;
  } else if (m_ePortType == port_usbprint) {
    // A printer on USB takes part only when it answers.
    CHstIOWrapper& wrapper = m_pConfigWorker->HostIOWrapper();
    wrapper.InitBidi();
    allowed = wrapper.IsUpdated() != FALSE && m_bUtilityInstalled != 0;
  }
  for (const auto& [featureId, link] : m_LinkMap) {
    const bool enable = allowed && (link->LaunchApplication == LinkDevicePage ||
                                    (link->LaunchApplication == LinkUtilityArgument && pathKnown));
    if (enable) {
      // A control's look only: the worker logs a refusal.
      static_cast<void>(m_pConfigWorker->SetAssociatedControlState(
          static_cast<DWORD>(m_nClassID), static_cast<DWORD>(featureId), ControlState::ShownEnabled));
    }
  }
  return ZORU_SUCCESS;
}

DWORD CICDZoruServicesTab::OnNotify(DWORD featureId) {
  const ServiceLink* link = Link(static_cast<int>(featureId));
  if (link == nullptr) return ZORU_FAILURE;
  LaunchServiceLink(link->LaunchApplication, link->WebLink);
  return ZORU_SUCCESS;
}

DWORD CICDZoruServicesTab::OnHyperLinkNotify(DWORD featureId) { return OnNotify(featureId); }

int CICDZoruServicesTab::LaunchServiceLink(int launchApplication, LPCWSTR webLink) {
  switch (launchApplication) {
    case LinkWebPage:
      return LaunchWebBrowser(webLink);
    case LinkUtilityArgument: {
      if (m_pZoruPrinterService == nullptr) return 0;
      WCHAR printerName[MAX_PATH] = {};
      // The utility is not started for a printer it cannot be told the name of.
      if (!m_pZoruPrinterService->GetPrinterName(printerName, MAX_PATH)) return 0;
      // The utility receives the link as one argument, however it is written.
      if (webLink != nullptr) {
        PrinterUtilityUtils::launchPrinterUtility(m_pZoruPrinterService->PrinterHandle(), printerName, webLink);
      }
      return 1;
    }
    case LinkDevicePage:
      return LaunchDeviceWebPage(webLink);
    default:
      return 0;
  }
}

bool CICDZoruServicesTab::LocalizeString(DWORD stringId, std::u16string& text) {
  DWORD needed = 0;
  // The size query answers through needed, which is looked at next.
  static_cast<void>(CStringLocalize::LoadLocalizedStringEx(&stringId, nullptr, &needed));
  if (needed == 0) return false;
  try {
    text.assign(needed, u'\0');
  } catch (const std::bad_alloc&) {
    ZLogMessage(LogLevel::Error, u"CICDZoruServicesTab::LocalizeString", __LINE__,
                u"Error allocating memory. Exception caught");
    throw;
  }
  if (CStringLocalize::LoadLocalizedStringEx(&stringId, text.data(), &needed) != ZORU_SUCCESS) return false;
  text.resize(text.find(u'\0'));
  return true;
}

int CICDZoruServicesTab::LaunchWebBrowser(LPCWSTR webLink) {
  constexpr WCHAR kMethod[] = u"CICDZoruServicesTab::LaunchWebBrowser";
  if (webLink == nullptr || webLink[0] == 0) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"pwcsWebLink is NULL");
    return 0;
  }
  // A web link of the data file opens a web page and nothing else.
  if (!ServiceLinkRules::IsWebAddress(webLink)) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"WebLink refused: %s", webLink);
    return 0;
  }
  std::u16string title;
  std::u16string message;
  std::u16string label;
  std::u16string question;
  if (!LocalizeString(ConfirmTitle, title) || !LocalizeString(ConfirmMessage, message) ||
      !LocalizeString(ConfirmLabel, label) || !LocalizeString(ConfirmQuestion, question)) {
    return 0;
  }
  const std::u16string text = message + u"\n\n" + label + u": \t" + question;
  if (MessageBoxW(GetForegroundWindow(), text.c_str(), title.c_str(), MB_ICONINFORMATION | MB_OKCANCEL) != IDOK) {
    return 1;
  }
  return BrowserUtils::LaunchInDefaultBrowser(webLink);
}

int CICDZoruServicesTab::LaunchDeviceWebPage(LPCWSTR webLink) {
  if (m_pZoruPrinterService == nullptr || webLink == nullptr) return 0;
  // The link is a page of the printer's own server: it may add a path to the printer's address,
  // never choose another host.
  if (!ServiceLinkRules::IsDevicePath(webLink)) {
    ZLogMessage(LogLevel::Error, u"CICDZoruServicesTab::LaunchDeviceWebPage", __LINE__, u"WebLink refused: %s",
                webLink);
    return 0;
  }
  WCHAR url[MAX_PATH] = {};
  // A printer the driver knows no address of has no pages to show: the person is told so.
  if (!m_pZoruPrinterService->GetCompleteURLFromWebLink(webLink, url)) {
    ShowNotice(NoAddressCaption, NoAddressNotice);
    return 0;
  }
  return m_ePortType == port_usbprint ? BrowserUtils::LaunchInInterNetExplorer(url)
                                      : BrowserUtils::LaunchInDefaultBrowser(url);
}
