// The PnP-X devices the stand-in's Function Discovery reports, one registry key per WSD port.
#include <windows.h>
#include <winreg.h>

#include "standin/FunctionDiscovery.h"

namespace standin {

namespace {

constexpr WCHAR kDevicesKey[] = u"SOFTWARE\\OcelStandin\\FunctionDiscovery\\Devices";
constexpr WCHAR kAddressesValue[] = u"IpAddresses";

std::u16string DeviceKey(const std::u16string& portName) { return std::u16string(kDevicesKey) + u"\\" + portName; }

// The name becomes a single key below the devices key: a backslash would reach into a nested key,
// and an empty name would give the device no key of its own.
bool IsUsablePortName(const std::u16string& portName) {
  return !portName.empty() && portName.find(u'\\') == std::u16string::npos;
}

}  // namespace

bool SetFunctionDiscoveryDevice(const std::u16string& portName, const std::vector<std::u16string>& ipAddresses) {
  if (!IsUsablePortName(portName)) return false;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, DeviceKey(portName).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // Builds the REG_MULTI_SZ form, each address with its own terminator and one more to end the
  // list: "ab" and "c" take 3 + 2 + 1 = 6 units, 12 bytes. With no addresses the list is a single
  // terminator.
  std::u16string list;
  for (const std::u16string& address : ipAddresses) {
    list += address;
    list.push_back(u'\0');
  }
  list.push_back(u'\0');
  // The status is held until the key is closed, so success and failure share one clean-up.
  const LSTATUS status =
      RegSetValueExW(key, kAddressesValue, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(list.data()),
                     static_cast<DWORD>(list.size() * sizeof(WCHAR)));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

bool RemoveFunctionDiscoveryDevice(const std::u16string& portName) {
  if (!IsUsablePortName(portName)) return false;
  return RegDeleteTreeW(HKEY_LOCAL_MACHINE, DeviceKey(portName).c_str()) == ERROR_SUCCESS;
}

// A key without the addresses value counts as not found, while a stored empty list is a device
// without addresses. On false the output is empty.
bool FindFunctionDiscoveryDevice(const std::u16string& portName, std::vector<std::u16string>& ipAddresses) {
  ipAddresses.clear();
  if (!IsUsablePortName(portName)) return false;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, DeviceKey(portName).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0;
  DWORD size = 0;
  // The first query asks only for the size in bytes; the second fills a buffer of that size.
  LSTATUS status = RegQueryValueExW(key, kAddressesValue, nullptr, &type, nullptr, &size);
  std::u16string list(size / sizeof(WCHAR), u'\0');
  if (status == ERROR_SUCCESS && size > 0) {
    status = RegQueryValueExW(key, kAddressesValue, nullptr, &type, reinterpret_cast<BYTE*>(list.data()), &size);
  }
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return false;
  // For "ab" and "c" the starts are 0, 3 and 5; at 5 the terminator comes at once and ends the
  // list. A last piece without a terminator is dropped.
  for (size_t start = 0; start < list.size();) {
    const size_t end = list.find(u'\0', start);
    if (end == start || end == std::u16string::npos) break;
    ipAddresses.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

}  // namespace standin
