#include "uiplugin/features/CallingApplication.h"

#include "common/identity/CZoruCommonAPIs.h"

CallingApplication CallingApplication::Identify() {
  CallingApplication application;
  // The spooler leaves the path as it was: it starts empty, so that nothing is matched then.
  char path[CZoruCommonAPIs::AppPathBytes] = {};
  CZoruCommonAPIs::GetApplicationNameWithPath(path);
  if (path[0] == '\0') return application;
  CZoruCommonAPIs::trimFilePath(path, application.name);
  if (CZoruCommonAPIs::getAppVersion(path, application.version)) {
    int major = 0;
    if (CZoruCommonAPIs::getMajorVersion(application.version.c_str(), major) && major > 0) {
      application.majorVersion = static_cast<DWORD>(major);
    }
  }
  return application;
}
