// The platform's records of the document events that the plug-in reads: the device context being
// created, and the list of events a driver asks to be called for.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include <cstddef>

typedef struct _DOCEVENT_CREATEDCPRE {
  LPWSTR pszDriver;
  LPWSTR pszDevice;
  DEVMODEW* pdm;
  BOOL bIC;
} DOCEVENT_CREATEDCPRE, *PDCEVENT_CREATEDCPRE;

typedef struct _DOCEVENT_FILTER {
  UINT cbSize;
  UINT cElementsAllocated;
  UINT cElementsNeeded;
  UINT cElementsReturned;
  DWORD aDocEventCall[1];  // cElementsAllocated of them
} DOCEVENT_FILTER, *PDOCEVENT_FILTER;

static_assert(sizeof(DOCEVENT_CREATEDCPRE) == 32);
static_assert(offsetof(DOCEVENT_CREATEDCPRE, pdm) == 16);
static_assert(offsetof(DOCEVENT_FILTER, aDocEventCall) == 16);
