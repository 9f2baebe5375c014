// Test and tool control of the stand-in: the identity of this process. Not a platform API.
#pragma once

#include <string>

namespace standin {

// The Windows path that GetModuleFileNameW(NULL) answers (default
// "C:\Windows\System32\ocelhost.exe"), so a test can be "spoolsv.exe" or an application.
void SetProcessImagePath(const std::u16string& windowsPath);
std::u16string ProcessImagePath();
// The computer name (default: the host name, upper-case, at most 15 characters).
void SetComputerName(const std::u16string& name);

}  // namespace standin
