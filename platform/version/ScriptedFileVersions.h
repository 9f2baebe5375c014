// The version resources that tests give to module paths (standin/FileVersions.h).
#pragma once

#include <windows.h>

#include <vector>

namespace standin::version {

// The bytes of the resource a test gave the path, empty when it gave none.
std::vector<BYTE> ScriptedVersionResource(LPCWSTR windowsPath);

}  // namespace standin::version
