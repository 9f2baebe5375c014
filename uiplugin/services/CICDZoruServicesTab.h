// The services page: each link control is a feature id of its own, mapped to a web address, a page
// of the printer's own web server or an argument of the printer utility. The links come from the
// data file's PRINTER_SERVICES_LINK table and four built-in utility links; which may be enabled
// depends on the printer's port and on whether the printer answers. A click opens the link.
#pragma once

#include <windows.h>

#include <map>
#include <memory>

#include "common/ports/PortType.h"
#include "uiplugin/features/CZoruFeature.h"

class CPrinterService;

class CICDZoruServicesTab : public CZoruFeature {
 public:
  // How a link opens.
  static constexpr int LinkWebPage = 1;
  static constexpr int LinkUtilityArgument = 3;
  static constexpr int LinkDevicePage = 4;
  // Strings of the confirmation before a web page opens: title, message, label, question.
  static constexpr DWORD ConfirmTitle = 8408;
  static constexpr DWORD ConfirmMessage = 8410;
  static constexpr DWORD ConfirmLabel = 8411;
  static constexpr DWORD ConfirmQuestion = 8412;
  // The notice of a printer's page that cannot be opened: the printer has no known address.
  static constexpr DWORD NoAddressCaption = 9565;
  static constexpr DWORD NoAddressNotice = 9775;

  // One link; also the layout of the built-in table.
  struct ServiceLink {
    int NotifyingFeatureID;
    WCHAR WebLink[MAX_PATH];
    int LaunchApplication;
  };
  static_assert(sizeof(ServiceLink) == 528);

  [[nodiscard]] DWORD FeatureInit(CZoruConfigWorker* worker, int classId,
                                  IZoruConfigFeatureDataReader* reader) override;
  [[nodiscard]] DWORD CreateOptionPost() override;
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  [[nodiscard]] DWORD OnHyperLinkNotify(DWORD featureId) override;

  // The link of a control, null when it has none.
  const ServiceLink* Link(int featureId) const;

 private:
  [[nodiscard]] DWORD AddServiceTabLinkDetailsToList();
  void InsertLink(const ServiceLink& link);
  [[nodiscard]] DWORD DWSetDeviceServicesFeatureState();
  int LaunchServiceLink(int launchApplication, LPCWSTR webLink);
  int LaunchWebBrowser(LPCWSTR webLink);
  int LaunchDeviceWebPage(LPCWSTR webLink);
  // The text of a string id, in a buffer as long as the strings library says it needs; false
  // when the library has no such text.
  static bool LocalizeString(DWORD stringId, std::u16string& text);

  CPrinterService* m_pZoruPrinterService = nullptr;
  PortType m_ePortType = port_invalid;
  int m_bNetworkPort = 0;
  int m_bUtilityInstalled = 0;
  WCHAR m_wcsUtilityPath[MAX_PATH] = {};
  std::map<int, std::unique_ptr<ServiceLink>> m_LinkMap;
};
