// The PDEV exporter the rendering plug-in creates: the whole record zero-filled, then every key of
// the export table copied in order, with the derived fields (printing mode, margins of the input
// source from the product data, the devmode's paper size number) worked out here.
#pragma once

#include "commonrenderextn/settings/CPdevSettingsExporter.h"

class CCrPdevSettingsExporter : public CPdevSettingsExporter {
 public:
  CCrPdevSettingsExporter();
  ~CCrPdevSettingsExporter() override;

  [[nodiscard]] bool Init(ITarnuSettingsManager* pManager) override;
  // Every key of the table; a key that fails leaves its field as it was and the pass goes on.
  bool RefreshAll() override;
  bool RefreshBool(DWORD key) override;
  bool RefreshDword(DWORD key) override;
  bool RefreshEnum(DWORD key) override;
  bool RefreshString(DWORD key) override;
  // Keeps the record and fills it with zero bytes.
  bool InitWithPdev(_TOemPdev* poempdev) override;
  // The printer handle serves the margins of the input source.
  virtual bool InitWithPrinter(_TOemPdev* poempdev, HANDLE hPrinter);

 private:
  // The supported test and the objects every refresh needs.
  bool CanRefresh(bool supported, LPCWSTR where, LPCWSTR supportedTest, DWORD key);
  bool RefreshInputSourceMargins();

  HANDLE m_hPrinter;  // not owned
};
