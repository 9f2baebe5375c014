// The executable name in a full path: the text after the last backslash, without its extension
// (from the last dot on). Shared by the wide and the 8-bit forms of the application name.
#pragma once

#include <windows.h>

#include <string>

#include "common/diagnostics/ZLog.h"

// False, logged under the caller's "Class::Method", when the path has no backslash or the name
// no dot; name is then empty.
template <class TChar>
bool ExecutableNameOfPath(const std::basic_string<TChar>& path, LPCWSTR classAndMethod,
                          std::basic_string<TChar>& name) {
  name.clear();
  const size_t backslash = path.rfind(static_cast<TChar>('\\'));
  if (backslash == std::basic_string<TChar>::npos) {
    ZLogMessage(LogLevel::Warning, classAndMethod, __LINE__, u"BackSlash charecter not found in strFullAppPathName");
    return false;
  }
  const std::basic_string<TChar> nameWithExtension = path.substr(backslash + 1);
  const size_t dot = nameWithExtension.rfind(static_cast<TChar>('.'));
  if (dot == std::basic_string<TChar>::npos) {
    ZLogMessage(LogLevel::Warning, classAndMethod, __LINE__, u"Dot (.) charecter not found in strAppNameWithExtn");
    return false;
  }
  name = nameWithExtension.substr(0, dot);
  return true;
}
