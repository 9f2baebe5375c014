// SetupIterateCabinetW: a walk through a cabinet's members with the caller's callback.
#include <cstring>
#include <new>

#include "CabinetReader.h"
#include "setupapi.h"
#include "windows.h"

using namespace setupapi;

namespace {

// FALSE with `error` as the thread's last error.
BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The callback's answer to a notification other than FILEINCABINET: NO_ERROR goes on, any
// other value is the error the walk stops with.
BOOL Announce(PSP_FILE_CALLBACK_W callback, PVOID context, UINT notification, const void* param1, UINT_PTR param2,
              bool& stopped) {
  UINT answer = callback(context, notification, reinterpret_cast<UINT_PTR>(param1), param2);
  stopped = answer != NO_ERROR;
  return stopped ? Fail(answer) : TRUE;
}

// The announcement of the cabinet comes before any member. Each member is then offered to the
// callback, and one it accepts is extracted and reported before the next is offered.
BOOL Iterate(const std::u16string& cabinetPath, PSP_FILE_CALLBACK_W callback, PVOID context) {
  CabinetReader cabinet;
  if (DWORD error = cabinet.Open(cabinetPath)) return Fail(error);
  // The folder keeps its separator: "C:\Temp\a.cab" gives "C:\Temp\" and "a.cab". A bare name
  // gives an empty folder.
  const size_t slash = cabinetPath.find_last_of(u"\\/");
  const std::u16string folder = slash == std::u16string::npos ? u"" : cabinetPath.substr(0, slash + 1);
  const std::u16string fileName = slash == std::u16string::npos ? cabinetPath : cabinetPath.substr(slash + 1);
  const std::u16string diskName;
  // The structure borrows the text of the strings above, so they must outlive the callback.
  const CABINET_INFO_W info{folder.c_str(), fileName.c_str(), diskName.c_str(), cabinet.SetId(),
                            cabinet.CabinetNumber()};
  const UINT_PTR cabinetParam = reinterpret_cast<UINT_PTR>(cabinetPath.c_str());
  bool stopped = false;
  if (!Announce(callback, context, SPFILENOTIFY_CABINETINFO, &info, 0, stopped)) return FALSE;
  for (const CabinetMember& member : cabinet.Members()) {
    FILE_IN_CABINET_INFO_W inCabinet;
    // Zeroing leaves FullTargetName empty unless the callback fills it in, which the check for an
    // empty target below relies on.
    std::memset(&inCabinet, 0, sizeof(inCabinet));
    inCabinet.NameInCabinet = member.name.c_str();
    inCabinet.FileSize = member.size;
    inCabinet.DosDate = member.dosDate;
    inCabinet.DosTime = member.dosTime;
    inCabinet.DosAttribs = member.dosAttributes;
    const UINT answer =
        callback(context, SPFILENOTIFY_FILEINCABINET, reinterpret_cast<UINT_PTR>(&inCabinet), cabinetParam);
    if (answer == FILEOP_SKIP) continue;
    // The callback sets the error of its abort itself.
    if (answer == FILEOP_ABORT) return FALSE;
    if (answer != FILEOP_DOIT) return Fail(ERROR_INVALID_PARAMETER);
    // The callback wrote this buffer, so a terminator is forced before it is read as a string.
    inCabinet.FullTargetName[MAX_PATH - 1] = u'\0';
    const std::u16string target = inCabinet.FullTargetName;
    // A failed extraction does not end the walk by itself. The error goes to the callback in the
    // FILEEXTRACTED notification, and if that answers NO_ERROR the next member follows and the
    // walk can still return TRUE.
    const DWORD error = target.empty() ? ERROR_PATH_NOT_FOUND : cabinet.Extract(member, target);
    const FILEPATHS_W paths{target.c_str(), cabinetPath.c_str(), error, 0};
    if (!Announce(callback, context, SPFILENOTIFY_FILEEXTRACTED, &paths, 0, stopped)) return FALSE;
  }
  return TRUE;
}

}  // namespace

extern "C" {

BOOL WINAPI SetupIterateCabinetW(PCWSTR CabinetFile, DWORD Reserved, PSP_FILE_CALLBACK_W MsgHandler, PVOID Context) {
  if (!CabinetFile || !*CabinetFile || Reserved != 0 || !MsgHandler) return Fail(ERROR_INVALID_PARAMETER);
  try {
    // The path is copied into a temporary string that lives until the walk returns, so the
    // pointers handed to the callback stay valid throughout.
    return Iterate(CabinetFile, MsgHandler, Context);
  } catch (const std::bad_alloc&) {
    // Running out of memory becomes an ordinary failure here, so that bad_alloc does not leave
    // through the C interface.
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

}  // extern "C"
