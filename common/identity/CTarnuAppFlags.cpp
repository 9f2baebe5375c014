/*
 * Turns the calling process's path into an upper-case executable name and finds that name's flags.
 * Init obtains the path and passes it to BSetAppName, which stores the name; GetAppFlags then
 * searches the table with whatever name is stored. Naming has to come first, because an empty name
 * matches no row.
 */
#include "common/identity/CTarnuAppFlags.h"

#include <winuser.h>

#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/identity/AppFlagsTable.h"
#include "common/identity/CZoruCommonAPIs.h"
#include "common/identity/ExecutableName.h"

CTarnuAppFlags::CTarnuAppFlags() : m_lFlags(FlagsNotLookedUp) {}

CTarnuAppFlags::~CTarnuAppFlags() = default;

BOOL CTarnuAppFlags::Init() {
  m_lFlags = FlagsNotLookedUp;
  if (GetCurrentProcess() == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CTarnuAppFlags::Init", __LINE__, u"GetCurrentProcess failed; error :- %u",
                GetLastError());
    return FALSE;
  }
  char appPath[MAX_PATH] = {};
  if (CZoruCommonAPIs::GetApplicationNameWithPath(appPath, sizeof appPath) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Warning, u"CTarnuAppFlags::Init", __LINE__, u"The application's name is not known");
    return FALSE;
  }
  WCHAR wideAppPath[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, appPath, -1, wideAppPath, MAX_PATH);
  wideAppPath[MAX_PATH - 1] = 0;
  return BSetAppName(wideAppPath);
}

BOOL CTarnuAppFlags::BSetAppName(LPCWSTR fullAppPathName) {
  std::u16string name;
  if (!ExecutableNameOfPath<WCHAR>(fullAppPathName ? fullAppPathName : u"", u"CTarnuAppFlags::BSetAppName", name)) {
    // A failed call also drops an earlier name, so a previous application's flags are not reported
    // for this path.
    m_strAppName.clear();
    return FALSE;
  }
  CharUpperW(name.data());
  m_strAppName = name;
  return TRUE;
}

LONG CTarnuAppFlags::GetAppFlags() {
  // Resetting first makes 0 the answer when no row matches.
  m_lFlags = 0;
  for (const AppFlagsEntry& entry : AppFlagsTable) {
    if (m_strAppName == entry.appName) {
      m_lFlags = entry.flags;
      break;
    }
  }
  return m_lFlags;
}
