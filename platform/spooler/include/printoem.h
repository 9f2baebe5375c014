// Records of the core printer driver's plug-in interfaces (the OEM DevMode protocol). The driver
// fills them and hands them to its UI and rendering plug-ins, so the layouts follow the platform.
#pragma once

#include <cstddef>

#include "unknwn.h"
#include "windef.h"
#include "winddi.h"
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

// The rendering side: the PDEV object the core driver hands to its rendering plug-in, the helper
// functions it offers and its helper interface.
struct _SURFOBJ;
struct _STROBJ;
struct _FONTOBJ;
struct _CLIPOBJ;
struct _BRUSHOBJ;
typedef ULONG MIX;
typedef struct _DEVOBJ* PDEVOBJ;

// Index of the copy count for DrvGetStandardVariable.
#define SVI_COPIES 3

typedef struct _DRVPROCS {
  PVOID DrvWriteSpoolBuf;
  PVOID DrvXMoveTo;
  PVOID DrvYMoveTo;
  PVOID DrvGetDriverSetting;
  BOOL (*BGetStandardVariable)(PDEVOBJ pdevobj, DWORD dwIndex, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded);
  PVOID DrvUnidriverTextOut;
  PVOID DrvWriteAbortBuf;
} DRVPROCS, *PDRVPROCS;

typedef struct _DEVOBJ {
  DWORD dwSize;
  PVOID pdevOEM;     // the plug-in's own PDEV, as its EnablePDEV answered it
  HANDLE hEngine;    // the engine's handle of the device
  HANDLE hPrinter;   // the printer the PDEV prints on
  HANDLE hOEM;       // the plug-in module
  PDEVMODEW pPublicDM;
  PVOID pOEMDM;      // the plug-in's private devmode part
  PDRVPROCS pDrvProcs;
} DEVOBJ;

// {D67EBBF1-78BF-11D1-9480-00A0C90640B8}
inline constexpr IID IID_IPrintOemDriverUni = {0xD67EBBF1, 0x78BF, 0x11D1,
                                               {0x94, 0x80, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8}};

struct IPrintOemDriverUni : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE DrvGetDriverSetting(PVOID pdriverobj, PCSTR Feature, PVOID pOutput, DWORD cbSize,
                                                        PDWORD pcbNeeded, PDWORD pdwOptionsReturned) = 0;
  // Hands bytes to the spooler through the core driver's output buffer.
  virtual HRESULT STDMETHODCALLTYPE DrvWriteSpoolBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize,
                                                     DWORD* pdwResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrvXMoveTo(PDEVOBJ pdevobj, INT x, DWORD dwFlags, INT* piResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrvYMoveTo(PDEVOBJ pdevobj, INT y, DWORD dwFlags, INT* piResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrvGetStandardVariable(PDEVOBJ pdevobj, DWORD dwIndex, PVOID pBuffer, DWORD cbSize,
                                                           PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrvGetGPDData(PDEVOBJ pdevobj, DWORD dwType, PVOID pInputData, PVOID pBuffer,
                                                  DWORD cbSize, PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrvUniTextOut(_SURFOBJ* pso, _STROBJ* pstro, _FONTOBJ* pfo, _CLIPOBJ* pco,
                                                  RECTL* prclExtra, RECTL* prclOpaque, _BRUSHOBJ* pboFore,
                                                  _BRUSHOBJ* pboOpaque, POINTL* pptlBrushOrg, MIX mix) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrvWriteAbortBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, DWORD dwWait) = 0;

 protected:
  ~IPrintOemDriverUni() = default;
};

static_assert(sizeof(DRVPROCS) == 56);
static_assert(offsetof(DEVOBJ, hPrinter) == 24);
static_assert(offsetof(DEVOBJ, pPublicDM) == 40);
static_assert(offsetof(DEVOBJ, pOEMDM) == 48);
static_assert(sizeof(DEVOBJ) == 64);
