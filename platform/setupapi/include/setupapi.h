// Cabinet extraction of the platform's setup library: SetupIterateCabinetW walks the members of a
// cabinet file and asks a callback, member by member, whether and where to extract it.
#pragma once

#include "windef.h"
#include "winerror.h"

#define SPFILENOTIFY_CABINETINFO 0x00000010
#define SPFILENOTIFY_FILEINCABINET 0x00000011
#define SPFILENOTIFY_NEEDNEWCABINET 0x00000012
#define SPFILENOTIFY_FILEEXTRACTED 0x00000013

// Answers to SPFILENOTIFY_FILEINCABINET.
#define FILEOP_ABORT 0
#define FILEOP_DOIT 1
#define FILEOP_SKIP 2
#define FILEOP_RETRY FILEOP_DOIT
#define FILEOP_NEWPATH 4

typedef UINT(CALLBACK* PSP_FILE_CALLBACK_W)(PVOID Context, UINT Notification, UINT_PTR Param1, UINT_PTR Param2);

// SPFILENOTIFY_CABINETINFO, Param1: the cabinet being opened.
typedef struct _CABINET_INFO_W {
  PCWSTR CabinetPath;  // its folder, with the trailing backslash
  PCWSTR CabinetFile;  // its file name
  PCWSTR DiskName;
  USHORT SetId;
  USHORT CabinetNumber;
} CABINET_INFO_W, *PCABINET_INFO_W;

// SPFILENOTIFY_FILEINCABINET, Param1: a member; Param2: the cabinet's path. The callback fills
// FullTargetName before answering FILEOP_DOIT.
typedef struct _FILE_IN_CABINET_INFO_W {
  PCWSTR NameInCabinet;
  DWORD FileSize;
  DWORD Win32Error;
  WORD DosDate;
  WORD DosTime;
  WORD DosAttribs;
  WCHAR FullTargetName[MAX_PATH];
} FILE_IN_CABINET_INFO_W, *PFILE_IN_CABINET_INFO_W;

// SPFILENOTIFY_FILEEXTRACTED, Param1: the extracted member and how its extraction ended.
typedef struct _FILEPATHS_W {
  PCWSTR Target;
  PCWSTR Source;
  UINT Win32Error;
  DWORD Flags;
} FILEPATHS_W, *PFILEPATHS_W;

static_assert(sizeof(CABINET_INFO_W) == 32);
static_assert(sizeof(FILE_IN_CABINET_INFO_W) == 544 && offsetof(FILE_IN_CABINET_INFO_W, FullTargetName) == 22);
static_assert(sizeof(FILEPATHS_W) == 24);

extern "C" {

// Reserved must be 0. TRUE when every member was walked; FALSE with the thread's last error when
// the cabinet is missing (ERROR_FILE_NOT_FOUND) or not a sound cabinet (ERROR_INVALID_DATA), or
// when the callback stopped the walk (FILEOP_ABORT leaves the error the callback set; an error
// code answered to another notification becomes the last error).
BOOL WINAPI SetupIterateCabinetW(PCWSTR CabinetFile, DWORD Reserved, PSP_FILE_CALLBACK_W MsgHandler, PVOID Context);

}  // extern "C"
