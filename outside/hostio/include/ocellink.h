// The outside host-I/O library "ocellink.dll": queries a printer over its port for the media
// loaded in each input and for the printer's model. Loaded at run time from the driver folder;
// the calls below are bound by name. Records are the library's memory (64-bit layout).
#pragma once

#include <cstddef>

#include "windef.h"

// Connection kinds of QXDTSTAT_CreateContext.
#define QXDTSTAT_CONNECTION_LOCAL 8
#define QXDTSTAT_CONNECTION_REMOTE 10

// Status bits of a media status record.
#define QXDTSTAT_MEDIA_LOADED 0x02
#define QXDTSTAT_MEDIA_PROTECTED 0x20
#define QXDTSTAT_MEDIA_NOT_AVAILABLE 0x40

// Results: 0 success.
#define QXDTSTAT_OK 0
#define QXDTSTAT_ERROR_ARGUMENT 1
#define QXDTSTAT_ERROR_NO_PRINTER 2
#define QXDTSTAT_ERROR_TIMEOUT 3
#define QXDTSTAT_ERROR_DEVICE 4
#define QXDTSTAT_ERROR_MEMORY 5

// Levels of the log callback.
#define QXDTSTAT_LOG_TRACE 0
#define QXDTSTAT_LOG_WARNING 30
#define QXDTSTAT_LOG_ERROR 50
#define QXDTSTAT_LOG_FATAL 80

// One input of the printer and its medium; the records of one answer are chained.
struct QXDTSTAT_MEDIA_STATUS {
  DWORD cbSize;
  DWORD dwReserved0;
  QXDTSTAT_MEDIA_STATUS* pNext;  // null at the end
  DWORD dwInputKind;
  DWORD dwStatus;
  BYTE reserved1[8];
  LONG lInputIndex;  // -1 stands for the first input
  BYTE reserved2[12];
  const char* pszMediaId;  // 8-bit text, null when the medium has none
  const char* pszName;     // UTF-8, null when the medium has none
  BYTE reserved3[8];
  DWORD dwWidth;   // micrometres
  DWORD dwLength;  // micrometres
  DWORD dwReserved4;
  DWORD dwCalibrationState;
};
static_assert(offsetof(QXDTSTAT_MEDIA_STATUS, pNext) == 8);
static_assert(offsetof(QXDTSTAT_MEDIA_STATUS, dwInputKind) == 16);
static_assert(offsetof(QXDTSTAT_MEDIA_STATUS, dwStatus) == 20);
static_assert(offsetof(QXDTSTAT_MEDIA_STATUS, lInputIndex) == 32);
static_assert(offsetof(QXDTSTAT_MEDIA_STATUS, pszMediaId) == 48);
static_assert(offsetof(QXDTSTAT_MEDIA_STATUS, pszName) == 56);
static_assert(offsetof(QXDTSTAT_MEDIA_STATUS, dwWidth) == 72);
static_assert(offsetof(QXDTSTAT_MEDIA_STATUS, dwLength) == 76);
static_assert(offsetof(QXDTSTAT_MEDIA_STATUS, dwCalibrationState) == 84);

struct QXDTSTAT_PRINTER_INFO {
  DWORD cbSize;
  BYTE reserved[12];
  const char* pszModelName;  // 8-bit text
};
static_assert(offsetof(QXDTSTAT_PRINTER_INFO, pszModelName) == 16);

typedef void (*QXDTSTAT_LOG_CALLBACK)(DWORD level, const char* messageUtf8);

// The library's calls, as bound by the driver.
typedef DWORD (*PFN_QXDTSTAT_CreateContext)(const char* protocol, const char* queueNameUtf8, DWORD connection,
                                            void** context);
typedef DWORD (*PFN_QXDTSTAT_DeleteContext)(void* context);
// The time-out is in microseconds.
typedef DWORD (*PFN_QXDTSTAT_SetContextTimeout)(void* context, DWORD timeout);
typedef DWORD (*PFN_QXDTSTAT_GetPrinterMediaStatus)(void* context, QXDTSTAT_MEDIA_STATUS** first, DWORD* count,
                                                    DWORD reserved1, DWORD reserved2);
typedef DWORD (*PFN_QXDTSTAT_GetPrinterInfo)(void* context, QXDTSTAT_PRINTER_INFO** info, DWORD* count, DWORD reserved1,
                                             DWORD reserved2);
typedef DWORD (*PFN_QXDTSTAT_ReleaseMemory)(void* context, void* record);
typedef DWORD (*PFN_QXDTSTAT_LogEnable)(DWORD enable);
typedef DWORD (*PFN_QXDTSTAT_LogRegisterCallback)(QXDTSTAT_LOG_CALLBACK callback);
