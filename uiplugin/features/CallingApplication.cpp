#include "uiplugin/features/CallingApplication.h"

#include "common/diagnostics/ZoruStatus.h"
#include "common/identity/CZoruCommonAPIs.h"

CallingApplication CallingApplication::Identify() {
  CallingApplication application;
  // The spooler leaves the path as it was: it starts empty, so that nothing is matched then.
  char path[CZoruCommonAPIs::AppPathBytes] = {};
  if (CZoruCommonAPIs::GetApplicationNameWithPath(path) != ZORU_SUCCESS || path[0] == '\0') return application;
  if (!CZoruCommonAPIs::trimFilePath(path, application.name)) return application;
  if (CZoruCommonAPIs::getAppVersion(path, application.version)) {
    int major = 0;
    if (CZoruCommonAPIs::getMajorVersion(application.version.c_str(), major) && major > 0) {
      application.majorVersion = static_cast<DWORD>(major);
    }
  }
  return application;
}
