// The application on whose behalf the driver runs, as the copies and collate features compare it
// with their application lists: its executable's name and the file version of its executable.
#pragma once

#include <windows.h>

#include <string>

struct CallingApplication {
  std::string name;     // upper case, without folder and extension; empty when unknown
  std::string version;  // the "FileVersion" text; empty when the executable has none
  DWORD majorVersion = 0;

  static CallingApplication Identify();
};
