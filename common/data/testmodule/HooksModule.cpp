// A loadable module with its own copy of the data-file access, entered the way the deliverables
// enter theirs, so the tests can watch the kernel's notifications close connections.
#include <windows.h>

#include "data/Database.h"
#include "diagnostics/ZLog.h"

extern "C" DECLSPEC_EXPORT BOOL WINAPI DllMain(HINSTANCE hModule, DWORD dwReason, LPVOID pReserved) {
  try {
    Database::OnLibraryNotification(dwReason, pReserved);
  } catch (...) {
    ZLogMessage(LogLevel::Exception | LogCategory::UndrvEntry, u"DllMain", __LINE__, u"General exception caught");
    return FALSE;
  }
  return TRUE;
}

// Opens the file on the calling thread's connection of this module.
extern "C" DECLSPEC_EXPORT int HooksOpenDataFile(LPCWSTR path) {
  Database* database = Database::GetInstance();
  return database != nullptr ? database->zorudb_open(path) : SQLITE_ERROR;
}

extern "C" DECLSPEC_EXPORT size_t HooksInstanceCount() { return Database::InstanceCount(); }
