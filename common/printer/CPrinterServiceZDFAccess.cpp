/*
 * Lets code that knows only IZDFPrinterAccess work with a CPrinterService. Calls are passed
 * straight on, with per-user values going to CRegistry under the service's printer handle. The
 * service is held by reference, so it must outlive this object.
 */
#include "common/printer/CPrinterServiceZDFAccess.h"

#include "common/printer/CPrinterService.h"
#include "common/printer/CRegistry.h"

// A buffer sized by the interface's constant is filled by the service, so both must agree.
static_assert(IZDFPrinterAccess::ComponentChars == CPrinterService::ComponentChars);

HANDLE CPrinterServiceZDFAccess::PrinterHandle() { return m_service.PrinterHandle(); }

bool CPrinterServiceZDFAccess::IsLocal() { return m_service.isPrinterLocal(); }

bool CPrinterServiceZDFAccess::ReadUserValue(LPCWSTR keyName, LPCWSTR valueName, BYTE** data, DWORD* size) {
  return CRegistry::GetDataFromRegistry(m_service.PrinterHandle(), keyName, valueName, data, size);
}

bool CPrinterServiceZDFAccess::WriteUserValue(LPCWSTR keyName, LPCWSTR valueName, const BYTE* data, DWORD size,
                                              DWORD type) {
  return CRegistry::WriteIntoRegistry(m_service.PrinterHandle(), 1, keyName, valueName, data, size, type);
}

bool CPrinterServiceZDFAccess::GetComponentFileName(LPWSTR out, LPCWSTR tag, LPCWSTR section) {
  return m_service.GetComponentFileName(out, tag, section);
}

void CPrinterServiceZDFAccess::GetRandomDataFileName(LPCWSTR folder, LPWSTR out) {
  m_service.getRandomFileName(folder, out, CPrinterService::RandomDataFile);
}
