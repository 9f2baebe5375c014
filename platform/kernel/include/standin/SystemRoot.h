// Test and tool control of the stand-in: the one folder that holds all persistent state
// (registry database, drives, spooler). Not a platform API.
#pragma once

#include <cstdint>
#include <string>

namespace standin {

// The system root (host path, no trailing slash): OCEL_SYSTEM_ROOT when set, else
// $XDG_DATA_HOME/ocel or ~/.local/share/ocel. Created on first use together with the drive
// layout (C:\Windows\System32, C:\Windows\Temp).
std::string SystemRoot();

// Points the process (and, through OCEL_SYSTEM_ROOT, its child processes) at another system
// root; tests make a fresh one each.
void SetSystemRoot(const std::string& hostPath);

// Counts the changes of the system root, so an area that caches state of the root (an open
// database) can notice a switch and reopen.
uint64_t SystemRootGeneration();

}  // namespace standin
