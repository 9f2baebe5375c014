// Records of the core printer driver's plug-in interfaces (the OEM DevMode protocol). The driver
// fills them and hands them to its UI and rendering plug-ins, so the layouts follow the platform.
#pragma once

#include <cstddef>

#include "windef.h"
#include "wingdi.h"

// dwMode of a plug-in's DevMode call.
#define OEMDM_SIZE 1     // report the size of the private part in cbBufSize
#define OEMDM_DEFAULT 2  // fill pOEMDMOut with the default private part
#define OEMDM_CONVERT 3  // convert pOEMDMIn into pOEMDMOut
#define OEMDM_MERGE 4    // validate pOEMDMIn and merge it into pOEMDMOut

// The header every plug-in's private devmode part begins with.
typedef struct _OEM_DMEXTRAHEADER {
  DWORD dwSize;       // size of the plug-in's private part, this header included
  DWORD dwSignature;  // the plug-in's signature
  DWORD dwVersion;    // the plug-in's version of its private part
} OEM_DMEXTRAHEADER, *POEM_DMEXTRAHEADER;

// The request of a DevMode call.
typedef struct _OEMDMPARAM {
  DWORD cbSize;            // size of this record
  PVOID pdriverobj;        // the driver object (render side), not used by the UI side
  HANDLE hPrinter;         // the printer
  HANDLE hModule;          // the plug-in module
  PDEVMODEW pPublicDMIn;   // public devmode of the input (default, convert, merge)
  PDEVMODEW pPublicDMOut;  // public devmode of the output (convert, merge)
  PVOID pOEMDMIn;          // the plug-in's private part of the input (convert, merge)
  PVOID pOEMDMOut;         // the plug-in's private part of the output (default, convert, merge)
  DWORD cbBufSize;         // in: room at pOEMDMOut; out (OEMDM_SIZE): size of the private part
} OEMDMPARAM, *POEMDMPARAM;

static_assert(sizeof(OEM_DMEXTRAHEADER) == 12);
static_assert(offsetof(OEM_DMEXTRAHEADER, dwSignature) == 4);
static_assert(offsetof(OEM_DMEXTRAHEADER, dwVersion) == 8);

static_assert(sizeof(void*) == 8, "64-bit layout of the driver's records");
static_assert(offsetof(OEMDMPARAM, pdriverobj) == 8);
static_assert(offsetof(OEMDMPARAM, hPrinter) == 16);
static_assert(offsetof(OEMDMPARAM, hModule) == 24);
static_assert(offsetof(OEMDMPARAM, pPublicDMIn) == 32);
static_assert(offsetof(OEMDMPARAM, pPublicDMOut) == 40);
static_assert(offsetof(OEMDMPARAM, pOEMDMIn) == 48);
static_assert(offsetof(OEMDMPARAM, pOEMDMOut) == 56);
static_assert(offsetof(OEMDMPARAM, cbBufSize) == 64);
static_assert(sizeof(OEMDMPARAM) == 72);
