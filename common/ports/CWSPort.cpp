/*
 * Asks Function Discovery for the address on the first call and keeps it once found, so later
 * calls answer from the member; a failed query is not remembered and the next call asks again.
 */
#include "common/ports/CWSPort.h"

#include <strsafe.h>

#include "common/ports/CFunctionDiscoveryHelper.h"

BOOL CWSPort::GetIPAddress(DWORD length, LPWSTR out) {
  if (length == 0 || !out) return FALSE;
  if (!m_bResolved) {
    CFunctionDiscoveryHelper discovery;
    WCHAR address[NameChars] = {};
    if (SUCCEEDED(discovery.Initialize()) && SUCCEEDED(discovery.QueryInstancesOfPort(m_wcsPortName)) &&
        SUCCEEDED(discovery.GetIpAddress(address, NameChars))) {
      StringCchCopyW(m_wcsIP, NameChars, address);
      m_bResolved = TRUE;
    }
  }
  if (!m_bResolved) return FALSE;
  StringCchCopyW(out, length, m_wcsIP);
  return TRUE;
}
