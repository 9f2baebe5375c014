// A loadable module with its own copy of the data-file access, entered the way the deliverables
// enter theirs, so the tests can watch the kernel's notifications close connections.
#include <windows.h>

#include "common/data/Database.h"

extern "C" DECLSPEC_EXPORT BOOL WINAPI DllMain(HINSTANCE hModule, DWORD dwReason, LPVOID pReserved) {
  return Database::OnLibraryNotification(dwReason, pReserved);
}

// Opens the file on the calling thread's connection of this module.
extern "C" DECLSPEC_EXPORT int HooksOpenDataFile(LPCWSTR path) {
  Database* database = Database::GetInstance();
  return database != nullptr ? database->zorudb_open(path) : SQLITE_ERROR;
}

extern "C" DECLSPEC_EXPORT size_t HooksInstanceCount() { return Database::InstanceCount(); }
