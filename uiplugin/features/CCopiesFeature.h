// The number of copies (class 4235, feature 4235): the current option is the copy count itself.
// An application that makes its own copies (the copies application list) gets the copies control
// shown disabled, and the collate feature is told so; every change of the copies is passed on
// to the collate feature, whose control and picture follow the count.
#pragma once

#include <windows.h>

#include <string>

#include "uiplugin/features/CZoruFeature.h"

class CCopiesFeature : public CZoruFeature {
 public:
  // To the collate feature: the copies changed, and the application makes its own copies.

  // The copy count is reported as it is, both ways.
  [[nodiscard]] DWORD GetReportedIndexFromOptionId(DWORD featureId, DWORD optionId, LONG* index) override;
  [[nodiscard]] DWORD OnUserOpen(DEVMODEW* publicDevmode) override;
  // DC_COPIES: the feature's most copies.
  [[nodiscard]] DWORD OnDeviceCapabilities(HANDLE hPrinter, LPCWSTR deviceName, WORD capability, void* output,
                                           DEVMODEW* publicDevmode, void* oemDevmode, DWORD oldValue, DWORD* result,
                                           int* handled) override;
  // The ticket's copy count, when the feature has PrintSchema names and the count is within the
  // feature's range.
  [[nodiscard]] DWORD OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;

  bool IsCopiesHandledByApp() const;
  const std::string& AppName() const { return m_strAppName; }
  DWORD AppMajorVersion() const { return m_uiAppMajorVersion; }

 private:
  std::string m_strAppName;
  DWORD m_uiAppMajorVersion = 0;
};
