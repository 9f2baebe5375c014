// A printer service as the data-file acquisition sees it: its handle, whether it is local, its
// per-user values (through CRegistry), the driver INI's component names and fresh data-file names.
#pragma once

#include "common/zdf/IZDFPrinterAccess.h"

class CPrinterService;

class CPrinterServiceZDFAccess : public IZDFPrinterAccess {
 public:
  explicit CPrinterServiceZDFAccess(CPrinterService& service) : m_service(service) {}

  HANDLE PrinterHandle() override;
  bool IsLocal() override;
  bool ReadUserValue(LPCWSTR keyName, LPCWSTR valueName, BYTE** data, DWORD* size) override;
  bool WriteUserValue(LPCWSTR keyName, LPCWSTR valueName, const BYTE* data, DWORD size, DWORD type) override;
  bool GetComponentFileName(LPWSTR out, LPCWSTR tag, LPCWSTR section) override;
  void GetRandomDataFileName(LPCWSTR folder, LPWSTR out) override;

 private:
  CPrinterService& m_service;
};
