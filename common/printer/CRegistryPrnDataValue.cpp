/*
 * Redirects the reads and writes of a registry value to the spooler's printer data. The base class
 * gets a null key and supplies the name, the type and the rules for reading through a temporary
 * block.
 */
#include "common/printer/CRegistryPrnDataValue.h"

#include <winspool.h>

#include "common/diagnostics/ZLog.h"
#include "common/printer/CPrinterHandle.h"

CRegistryPrnDataValue::CRegistryPrnDataValue(const CPrinterHandle& printer, LPCWSTR name, BOOL owns)
    : CRegistryValue(nullptr, name), m_hPrinter(printer.Handle()), m_bOwns(owns) {}

CRegistryPrnDataValue::~CRegistryPrnDataValue() {
  if (m_bOwns && m_hPrinter) ClosePrinter(m_hPrinter);
}

BOOL CRegistryPrnDataValue::Get(BYTE* buffer, DWORD* size, BOOL throughTemporary) {
  ZLogMessage(LogLevel::Verbose, u"CRegistryPrnDataValue::Get", __LINE__, u"Entering");
  if (!m_hPrinter) return FALSE;
  return ReadByRules(buffer, size, throughTemporary, [&](BYTE* target, DWORD* targetSize) {
    DWORD type = 0;
    DWORD needed = 0;
    // The needed size is handed back even on failure, so a direct read that was too small tells
    // the caller how much to allocate; a read through the temporary block leaves the caller's size
    // alone.
    const DWORD status = GetPrinterDataW(m_hPrinter, const_cast<LPWSTR>(m_pName), &type, target, *targetSize, &needed);
    *targetSize = needed;
    return status == ERROR_SUCCESS;
  });
}

BOOL CRegistryPrnDataValue::Set(const BYTE* data, DWORD size) {
  if (!m_hPrinter) return FALSE;
  return SetPrinterDataW(m_hPrinter, const_cast<LPWSTR>(m_pName), m_dwType, const_cast<BYTE*>(data), size) ==
         ERROR_SUCCESS;
}

BOOL CRegistryPrnDataValue::Delete(LPCWSTR valueName) {
  if (!valueName || !m_hPrinter) return FALSE;
  return DeletePrinterDataW(m_hPrinter, const_cast<LPWSTR>(valueName)) == ERROR_SUCCESS;
}
