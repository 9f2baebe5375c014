// Test and tool control of the stand-in: the one folder that holds all persistent state
// (registry database, drives, spooler). Not a platform API.
#pragma once

#include <string>

namespace standin {

// The system root (host path, no trailing slash): OCEL_SYSTEM_ROOT when set, else
// $XDG_DATA_HOME/ocel or ~/.local/share/ocel. Created on first use.
std::string SystemRoot();

// Points the process at another system root (tests make a fresh one each).
void SetSystemRoot(const std::string& hostPath);

}  // namespace standin
