// Test support of the launches: files standing in for installed programs, and the recorded
// launches in a form a table can compare.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <winreg.h>

#include <string>
#include <vector>

#include "standin/Shell.h"

namespace launchtest {

// Creates an empty file and its folders (a program the shell can find).
inline void MakeProgram(const std::u16string& path) {
  for (size_t at = path.find(u'\\', 3); at != std::u16string::npos; at = path.find(u'\\', at + 1))
    CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
}

inline void SetMachineDefault(const std::u16string& keyPath, const std::u16string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(key);
}

// "<function> <program> | <argument> | ..." of each started launch; refused ones as "<function>
// failed <file or command line>".
inline std::vector<std::u16string> StartedLaunches() {
  std::vector<std::u16string> lines;
  for (const standin::ShellLaunch& launch : standin::ShellLaunches()) {
    if (launch.error != 0) {
      lines.push_back(launch.function + u" failed " + (launch.file.empty() ? launch.commandLine : launch.file));
      continue;
    }
    std::u16string line = launch.function + u" " + launch.program;
    for (const std::u16string& argument : launch.arguments) line += u" | " + argument;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace launchtest
