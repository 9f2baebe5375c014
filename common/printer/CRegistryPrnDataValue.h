// A printer-data value of one printer, read and written through the spooler.
#pragma once

#include "common/printer/CRegistryValue.h"

class CPrinterHandle;

class CRegistryPrnDataValue : public CRegistryValue {
 public:
  // owns: the destructor closes the printer handle.
  CRegistryPrnDataValue(const CPrinterHandle& printer, LPCWSTR name, BOOL owns);
  ~CRegistryPrnDataValue() override;

  [[nodiscard]] BOOL Get(BYTE* buffer, DWORD* size, BOOL throughTemporary) override;
  // SetPrinterData with the value's name and type.
  [[nodiscard]] BOOL Set(const BYTE* data, DWORD size) override;
  // 1 when the named printer-data value was deleted.
  [[nodiscard]] virtual BOOL Delete(LPCWSTR valueName);

 private:
  HANDLE m_hPrinter;
  BOOL m_bOwns;
  LPCWSTR m_pName = m_wcsName;
};
