// The forced-port switch of the debug configuration file: a copy of every job's print stream in
// "C:\ZLOG\forcedPort.prn". Since the copy holds every user's jobs, the file's switch counts only
// where the machine's administrator allowed it (HKEY_LOCAL_MACHINE, see ForcedPortKey).
#pragma once

#include <windows.h>

class ConfigReader {
 public:
  static constexpr WCHAR ForcedPortKey[] = u"SOFTWARE\\Corvane\\Debug";
  static constexpr WCHAR ForcedPortValue[] = u"ForceLocalPort";  // REG_DWORD, 1 allows

  // 1 when "ForceLocalPort" is exactly "true" in "C:\ZLOG\DIRORI.cfg" and the machine allows it;
  // the file is read on every call.
  static DWORD GetForcePortValueFromVOZConfigFile();
};
