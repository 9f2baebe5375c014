/*
 * Answers whether print streams are also copied to the forced-port file. The configuration file is
 * asked first, and the registry only when the file says "true", so either can keep the copy off
 * and both must agree to turn it on.
 */
#include "commonrenderextn/jobinfo/ConfigReader.h"

#include <winreg.h>

#include <string>

#include "common/diagnostics/ZLog.h"

namespace {

constexpr LPCWSTR kWhere = u"ConfigReader::GetForcePortValueFromVOZConfigFile";
constexpr char kConfigPath[] = "C:\\ZLOG\\DIRORI.cfg";

bool MachineAllowsForcedPort() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ConfigReader::ForcedPortKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD allowed = 0;
  DWORD type = 0;
  DWORD size = sizeof(allowed);
  const LONG status =
      RegQueryValueExW(key, ConfigReader::ForcedPortValue, nullptr, &type, reinterpret_cast<BYTE*>(&allowed), &size);
  RegCloseKey(key);
  // A failed query, another type or a number other than 1 all count as not allowed. The type needs
  // its own check because the query succeeds for any data of up to four bytes.
  return status == ERROR_SUCCESS && type == REG_DWORD && allowed == 1;
}

}  // namespace

DWORD ConfigReader::GetForcePortValueFromVOZConfigFile() {
  std::string value;
  if (ReadFromFile("ForceLocalPort", value, kConfigPath) != 0) {
    // Without the line the copy is off, as with "false": the usual state.
    ZLogMessage(LogLevel::General, kWhere, __LINE__, u"ReadFromFile() Failed");
    return 0;
  }
  if (value != "true") {
    ZLogMessage(LogLevel::General, kWhere, __LINE__, u"ForceLocalPort value in VOZ config file is False");
    return 0;
  }
  if (!MachineAllowsForcedPort()) {
    ZLogMessage(LogLevel::Warning, kWhere, __LINE__, u"ForceLocalPort is not allowed on this machine");
    return 0;
  }
  ZLogMessage(LogLevel::General, kWhere, __LINE__, u"ForceLocalPort value in VOZ config file is True");
  return 1;
}
