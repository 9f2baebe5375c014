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
// Printer driver modules stay loaded for a while after their last FreeLibrary, as the spooler
// keeps a driver's files loaded between calls; this unloads them now (DllMain's detach, then
// unmapped), for a caller that must see what a road leaves behind once its modules are gone.
void ReleaseIdleModules();

}  // namespace standin
