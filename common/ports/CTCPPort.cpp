/*
 * Finds a port's address under the print monitors' registry key and keeps it. GetIPAddress walks
 * the monitors, SearchMonitorPorts looks for the port's name under one monitor's Ports key, and
 * ReadPortAddress tries that port's values in turn. CacheAddress fills m_wcsIP and sets
 * m_bResolved, which ends the walk; SearchResult tells whether a failure ends it too. Once
 * m_bResolved is set, later calls answer from m_wcsIP without opening the registry.
 */
#include "common/ports/CTCPPort.h"

#include <strsafe.h>
#include <winreg.h>

#include "common/diagnostics/ZLog.h"
#include "common/ownership/RegistryKey.h"

namespace {

constexpr WCHAR kMonitorsKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors";
constexpr DWORD kMaxEntries = 1000;
constexpr DWORD kValueBytes = 520;
constexpr WCHAR kClassAndMethod[] = u"CTCPPort::GetIPAddress";

// A REG_SZ value of at most 520 bytes, always terminated; false when it cannot be read.
bool ReadText(HKEY key, LPCWSTR name, WCHAR (&text)[kValueBytes / sizeof(WCHAR) + 1]) {
  // The array has 261 units and the query may write 520 bytes, which is 260 units, so the last one
  // stays zero even when the stored value has no terminator.
  std::memset(text, 0, sizeof(text));
  DWORD size = kValueBytes;
  return RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS;
}

void CloseKey(HKEY key, LPCWSTR failureFormat) {
  const LSTATUS status = RegCloseKey(key);
  if (status != ERROR_SUCCESS) ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, failureFormat, status);
}

}  // namespace

BOOL CTCPPort::CacheAddress(LPCWSTR address) {
  // An address too long for the cache is refused whole: a cut one would reach some other host.
  if (FAILED(StringCchCopyW(m_wcsIP, NameChars, address))) {
    m_wcsIP[0] = 0;
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__,
                u"Failed to Copy the String from Source wcsIpAddress to Destination m_wcsIP");
    return FALSE;
  }
  m_bResolved = TRUE;
  return TRUE;
}

CTCPPort::SearchResult CTCPPort::ReadPortAddress(HKEY portsKey) {
  RegistryKey ownedPortKey;
  if (RegOpenKeyExW(portsKey, m_wcsPortName, 0, KEY_READ, ownedPortKey.put()) != ERROR_SUCCESS) {
    return SearchResult::NotFound;
  }
  const HKEY portKey = ownedPortKey.get();
  WCHAR address[kValueBytes / sizeof(WCHAR) + 1];
  SearchResult result = SearchResult::Abandon;
  // A missing and an empty IPv6 address are treated alike: both go on to IPAddress.
  if (ReadText(portKey, u"IPV6AddressEx", address) && address[0]) {
    result = CacheAddress(address) ? SearchResult::Found : SearchResult::Abandon;
  } else if (!ReadText(portKey, u"IPAddress", address)) {
    result = SearchResult::NotFound;  // this monitor's search ends; the next monitor may know the port
  } else {
    // The first of these that is set is the address; an empty device id ends the search.
    bool readable = true;
    // Unlike a missing IPAddress, a missing HostName or device id leaves the result at Abandon.
    if (!address[0]) readable = ReadText(portKey, u"HostName", address);
    if (readable && !address[0]) readable = ReadText(portKey, u"QXNetworkPrinterID", address);
    if (readable && address[0]) result = CacheAddress(address) ? SearchResult::Found : SearchResult::Abandon;
  }
  return result;
}

CTCPPort::SearchResult CTCPPort::SearchMonitorPorts(HKEY portsKey) {
  for (DWORD index = 0; index < kMaxEntries; ++index) {
    WCHAR name[MAX_PATH] = {};
    // Set again on each pass, because RegEnumKeyExW replaces it with the length of the name it
    // returned.
    DWORD length = MAX_PATH;
    if (RegEnumKeyExW(portsKey, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    if (wcscmp(name, m_wcsPortName) == 0) return ReadPortAddress(portsKey);
  }
  return SearchResult::NotFound;
}

BOOL CTCPPort::GetIPAddress(DWORD length, LPWSTR out) {
  if (!m_bResolved) {
    HKEY monitorsKey = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kMonitorsKey, 0, KEY_READ, &monitorsKey) != ERROR_SUCCESS) return FALSE;
    bool abandoned = false;
    for (DWORD index = 0; index < kMaxEntries && !abandoned && !m_bResolved; ++index) {
      WCHAR monitor[MAX_PATH] = {};
      DWORD monitorLength = MAX_PATH;
      if (RegEnumKeyExW(monitorsKey, index, monitor, &monitorLength, nullptr, nullptr, nullptr, nullptr) !=
          ERROR_SUCCESS) {
        break;
      }
      WCHAR portsPath[2 * MAX_PATH] = {};
      if (FAILED(StringCchPrintfW(portsPath, 2 * MAX_PATH, u"%s\\Ports", monitor))) continue;
      HKEY portsKey = nullptr;
      if (RegOpenKeyExW(monitorsKey, portsPath, 0, KEY_READ, &portsKey) != ERROR_SUCCESS) continue;
      // Found needs no test here, as CacheAddress has then set m_bResolved, which the loop
      // condition checks.
      abandoned = SearchMonitorPorts(portsKey) == SearchResult::Abandon;
      CloseKey(portsKey, u"Failed to Close the Registry Key pointed by the Handle hMonitorKey. Error=%d");
    }
    CloseKey(monitorsKey, u"Failed to Close the Registry Key pointed by the Handle hMonitorListKey. Error=%d");
  }
  // With a null buffer the call fails, but an address found above stays cached for the next call.
  if (!m_bResolved || !out) return FALSE;
  const size_t addressLength = wcslen(m_wcsIP);
  if (length <= addressLength) return FALSE;
  return SUCCEEDED(StringCchCopyW(out, length, m_wcsIP));
}
