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
  PVOID pdevOEM;    // the plug-in's own PDEV, as its EnablePDEV answered it
  HANDLE hEngine;   // the engine's handle of the device
  HANDLE hPrinter;  // the printer the PDEV prints on
  HANDLE hOEM;      // the plug-in module
  PDEVMODEW pPublicDM;
  PVOID pOEMDM;  // the plug-in's private devmode part
  PDRVPROCS pDrvProcs;
} DEVOBJ;

// {D67EBBF1-78BF-11D1-9480-00A0C90640B8}
inline constexpr IID IID_IPrintOemDriverUni = {
    0xD67EBBF1, 0x78BF, 0x11D1, {0x94, 0x80, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8}};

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

// ---------------------------------------------------------------------------------------------
// The rendering plug-in contract: the class the core driver creates from a rendering plug-in, the
// interface versions it asks for (newest first), and the records and constants of its calls.

// {6D6ABF26-9F38-11D1-882A-00C04FB961EC}
inline constexpr CLSID CLSID_OEMRENDER = {0x6D6ABF26, 0x9F38, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};
// {7F42285E-91D5-11D1-8820-00C04FB961EC}
inline constexpr IID IID_IPrintOemCommon = {
    0x7F42285E, 0x91D5, 0x11D1, {0x88, 0x20, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};
// {63D17590-1A5D-4EC2-A8F3-33A6B1DB9E7E}
inline constexpr IID IID_IPrintOemEngine = {
    0x63D17590, 0x1A5D, 0x4EC2, {0xA8, 0xF3, 0x33, 0xA6, 0xB1, 0xDB, 0x9E, 0x7E}};
// {D67EBBF0-78BF-11D1-9480-00A0C90640B8}
inline constexpr IID IID_IPrintOemUni = {0xD67EBBF0, 0x78BF, 0x11D1, {0x94, 0x80, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8}};
// {B91220AC-15CC-4E7A-A21E-9591F34D6F6C}
inline constexpr IID IID_IPrintOemUni2 = {0xB91220AC, 0x15CC, 0x4E7A, {0xA2, 0x1E, 0x95, 0x91, 0xF3, 0x4D, 0x6F, 0x6C}};
// {7D9F8E48-E3D9-4DE3-A7BA-9B2AC1D46ED3}
inline constexpr IID IID_IPrintOemUni3 = {0x7D9F8E48, 0xE3D9, 0x4DE3, {0xA7, 0xBA, 0x9B, 0x2A, 0xC1, 0xD4, 0x6E, 0xD3}};

// GetInfo's modes (shared with the UI plug-in contract below).
#define OEMGI_GETSIGNATURE 1
#define OEMGI_GETINTERFACEVERSION 2
#define OEMGI_GETVERSION 3
// The interface version a plug-in of this contract reports for OEMGI_GETINTERFACEVERSION, and the
// driver version EnableDriver exchanges.
#define PRINTER_OEMINTF_VERSION 0x00010000

// The PDEV settings a rendering plug-in may adjust (GetPDEVAdjustment's dwPDEVAdjustType) and
// their records.
#define PDEV_ADJUST_GRAPHICS_RESOLUTION_TYPE 4
#define PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA_TYPE 8
#define PDEV_ADJUST_PHYSICAL_PAPER_SIZE_TYPE 16

typedef struct _PDEV_ADJUST_GRAPHICS_RESOLUTION {
  DWORD dwX;  // dots per inch across
  DWORD dwY;  // dots per inch down
} PDEV_ADJUST_GRAPHICS_RESOLUTION;

typedef struct _PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA {
  DWORD dwLeft;  // imageable origin, device pixels
  DWORD dwTop;
  DWORD dwWidth;  // imageable extent, device pixels
  DWORD dwHeight;
} PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA;

typedef struct _PDEV_ADJUST_PHYSICAL_PAPER_SIZE {
  DWORD dwWidth;  // device pixels
  DWORD dwHeight;
} PDEV_ADJUST_PHYSICAL_PAPER_SIZE;

static_assert(sizeof(PDEV_ADJUST_GRAPHICS_RESOLUTION) == 8);
static_assert(sizeof(PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA) == 16);
static_assert(sizeof(PDEV_ADJUST_PHYSICAL_PAPER_SIZE) == 8);

// The plug-in's own PDEV, as its EnablePDEV hands it back (the core driver keeps it in pdevOEM).
typedef PVOID PDEVOEM;

// Records of the core driver's font download and raster callbacks. Our rendering plug-in answers
// those methods E_NOTIMPL, so their records stay opaque here.
typedef struct _IPPARAMS* PIPPARAMS;
typedef struct _OEMMEMORYUSAGE* POEMMEMORYUSAGE;
typedef struct _UNIFONTOBJ* PUNIFONTOBJ;
typedef struct _FINVOCATION* PFINVOCATION;

struct IPrintOemCommon : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) = 0;

 protected:
  ~IPrintOemCommon() = default;
};

struct IPrintOemEngine : public IPrintOemCommon {
  // The hooked entry points of the plug-in, as a DRVENABLEDATA the core driver keeps.
  virtual HRESULT STDMETHODCALLTYPE EnableDriver(DWORD DriverVersion, DWORD cbSize, PDRVENABLEDATA pded) = 0;
  virtual HRESULT STDMETHODCALLTYPE DisableDriver() = 0;
  // pded: the core driver's own entry points, for the plug-in's hooks to hand calls back to.
  virtual HRESULT STDMETHODCALLTYPE EnablePDEV(PDEVOBJ pdevobj, PWSTR pPrinterName, ULONG cPatterns,
                                               HSURF* phsurfPatterns, ULONG cjGdiInfo, GDIINFO* pGdiInfo,
                                               ULONG cjDevInfo, DEVINFO* pDevInfo, DRVENABLEDATA* pded,
                                               PDEVOEM* pDevOem) = 0;
  virtual HRESULT STDMETHODCALLTYPE DisablePDEV(PDEVOBJ pdevobj) = 0;
  virtual HRESULT STDMETHODCALLTYPE ResetPDEV(PDEVOBJ pdevobjOld, PDEVOBJ pdevobjNew) = 0;

 protected:
  ~IPrintOemEngine() = default;
};

struct IPrintOemUni : public IPrintOemEngine {
  virtual HRESULT STDMETHODCALLTYPE PublishDriverInterface(IUnknown* pIUnknown) = 0;
  // S_OK when the plug-in implements the named optional method, S_FALSE otherwise.
  virtual HRESULT STDMETHODCALLTYPE GetImplementedMethod(PSTR pMethodName) = 0;
  // S_OK with the surface hook flags in the DWORD at pBuffer: the plug-in draws on a device-managed
  // surface; a failure: the core driver renders into its own bitmap bands.
  virtual HRESULT STDMETHODCALLTYPE DriverDMS(PVOID pDevObj, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE CommandCallback(PDEVOBJ pdevobj, DWORD dwCallbackID, DWORD dwCount,
                                                    PDWORD pdwParams, INT* piResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE ImageProcessing(PDEVOBJ pdevobj, PBYTE pSrcBitmap,
                                                    struct tagBITMAPINFOHEADER* pBitmapInfoHeader, PBYTE pColorTable,
                                                    DWORD dwCallbackID, PIPPARAMS pIPParams, PBYTE* ppbResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE FilterGraphics(PDEVOBJ pdevobj, PBYTE pBuf, DWORD dwLen) = 0;
  virtual HRESULT STDMETHODCALLTYPE Compression(PDEVOBJ pdevobj, PBYTE pInBuf, PBYTE pOutBuf, DWORD dwInLen,
                                                DWORD dwOutLen, INT* piResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE HalftonePattern(PDEVOBJ pdevobj, PBYTE pHTPattern, DWORD dwHTPatternX,
                                                    DWORD dwHTPatternY, DWORD dwHTNumPatterns, DWORD dwCallbackID,
                                                    PBYTE pResource, DWORD dwResourceSize) = 0;
  virtual HRESULT STDMETHODCALLTYPE MemoryUsage(PDEVOBJ pdevobj, POEMMEMORYUSAGE pMemoryUsage) = 0;
  virtual HRESULT STDMETHODCALLTYPE TTYGetInfo(PDEVOBJ pdevobj, DWORD dwInfoIndex, PVOID pOutputBuf, DWORD dwSize,
                                               DWORD* pcbcNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE DownloadFontHeader(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, DWORD* pdwResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE DownloadCharGlyph(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, HGLYPH hGlyph,
                                                      PDWORD pdwWidth, DWORD* pdwResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE TTDownloadMethod(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, DWORD* pdwResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE OutputCharStr(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, DWORD dwType, DWORD dwCount,
                                                  PVOID pGlyph) = 0;
  virtual HRESULT STDMETHODCALLTYPE SendFontCmd(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, PFINVOCATION pFInv) = 0;
  virtual HRESULT STDMETHODCALLTYPE TextOutAsBitmap(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                                                    RECTL* prclExtra, RECTL* prclOpaque, BRUSHOBJ* pboFore,
                                                    BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix) = 0;

 protected:
  ~IPrintOemUni() = default;
};

struct IPrintOemUni2 : public IPrintOemUni {
  // The core driver's own printer output, handed to the plug-in to send to the spooler.
  virtual HRESULT STDMETHODCALLTYPE WritePrinter(PDEVOBJ pdevobj, PVOID pBuf, DWORD cbBuffer, PDWORD pcbWritten) = 0;

 protected:
  ~IPrintOemUni2() = default;
};

struct IPrintOemUni3 : public IPrintOemUni2 {
  virtual HRESULT STDMETHODCALLTYPE DownloadPattern(PDEVOBJ pdevobj, SURFOBJ* psoPattern, LONG lPatternID) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPDEVAdjustment(PDEVOBJ pdevobj, DWORD dwPDEVAdjustType, PVOID pBuf,
                                                      DWORD cbBuffer, BOOL* pbAdjustmentDone) = 0;
  // S_OK with the band height in rows at pdwBandHeight; E_NOTIMPL: the core driver keeps its own.
  virtual HRESULT STDMETHODCALLTYPE SetBandSize(PDEVOBJ pdevobj, DWORD dwFormat, DWORD dwPageWidthBytes,
                                                DWORD dwPageHeight, DWORD dwMaxHeight, PDWORD pdwBandHeight) = 0;

 protected:
  ~IPrintOemUni3() = default;
};

// The core driver's UI plug-in contract: the plug-in's interfaces (OEM UI, PrintTicket provider,
// MXDC) and the helper interfaces the core driver publishes to it.
#include "compstui.h"
#include "oleauto.h"
#include "unknwn.h"
#include "winddiui.h"

#define OEMGI_GETPUBLISHERINFO 4
#define OEMGI_GETREQUESTEDHELPERINTERFACES 5
#define OEMPUBLISH_DEFAULT 0
#define OEMPUBLISH_IPRINTCOREHELPER 1
#define SETOPTIONS_FLAG_RESOLVE_CONFLICT 0x00000001
#define SETOPTIONS_FLAG_KEEP_CONFLICT 0x00000002
#define SETOPTIONS_RESULT_NO_CONFLICT 0
#define SETOPTIONS_RESULT_CONFLICT_RESOLVED 1
#define SETOPTIONS_RESULT_CONFLICT_REMAINED 2
#define S_DEVCAP_OUTPUT_FULL_REPLACEMENT static_cast<HRESULT>(0x0004DC01L)
#define S_NO_CONFLICT static_cast<HRESULT>(0x00040001L)
#define E_VERSION_NOT_SUPPORTED static_cast<HRESULT>(0x80040001L)

// {ABCE80D7-9F46-11D1-882A-00C04FB961EC}
inline constexpr CLSID CLSID_OEMUI = {0xABCE80D7, 0x9F46, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};
// {91723892-45D2-48E2-9EC9-562379DAF992}
inline constexpr CLSID CLSID_OEMPTPROVIDER = {
    0x91723892, 0x45D2, 0x48E2, {0x9E, 0xC9, 0x56, 0x23, 0x79, 0xDA, 0xF9, 0x92}};
// {4E144300-5B43-4288-932A-5E4DD6D82BED}
inline constexpr CLSID CLSID_OEMUIMXDC = {0x4E144300, 0x5B43, 0x4288, {0x93, 0x2A, 0x5E, 0x4D, 0xD6, 0xD8, 0x2B, 0xED}};
// {C6A7A9D0-774C-11D1-947F-00A0C90640B8}
inline constexpr IID IID_IPrintOemUI = {0xC6A7A9D0, 0x774C, 0x11D1, {0x94, 0x7F, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8}};
// {292515F9-B54B-489B-9275-BAB56821395E}
inline constexpr IID IID_IPrintOemUI2 = {0x292515F9, 0xB54B, 0x489B, {0x92, 0x75, 0xBA, 0xB5, 0x68, 0x21, 0x39, 0x5E}};
// {BCF5E011-F60A-49FF-AB2F-E06F4ABDF281}
inline constexpr IID IID_IPrintOemPrintTicketProvider = {
    0xBCF5E011, 0xF60A, 0x49FF, {0xAB, 0x2F, 0xE0, 0x6F, 0x4A, 0xBD, 0xF2, 0x81}};
// {7349D725-E2C1-4DCA-AFB5-C13E91BC9306}
inline constexpr IID IID_IPrintOemUIMXDC = {
    0x7349D725, 0xE2C1, 0x4DCA, {0xAF, 0xB5, 0xC1, 0x3E, 0x91, 0xBC, 0x93, 0x06}};
// {92B05D50-78BC-11D1-9480-00A0C90640B8}
inline constexpr IID IID_IPrintOemDriverUI = {
    0x92B05D50, 0x78BC, 0x11D1, {0x94, 0x80, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8}};
// {085CCFCA-3ADF-4C9E-B491-D851A6EDC997}
inline constexpr IID IID_IPrintCoreUI2 = {0x085CCFCA, 0x3ADF, 0x4C9E, {0xB4, 0x91, 0xD8, 0x51, 0xA6, 0xED, 0xC9, 0x97}};
// {A89EC53E-3905-49C6-9C1A-C0A88117FDB6}
inline constexpr IID IID_IPrintCoreHelper = {
    0xA89EC53E, 0x3905, 0x49C6, {0x9C, 0x1A, 0xC0, 0xA8, 0x81, 0x17, 0xFD, 0xB6}};

// The core driver's context of a UI call, opaque to the plug-in.
typedef struct _OEMUIOBJ {
  DWORD cbSize;
  PVOID pOemUIProcs;
} OEMUIOBJ, *POEMUIOBJ;

// CommonUIProp's modes: the document or the printer properties.
#define OEMCUIP_DOCPROP 1
#define OEMCUIP_PRNPROP 2

// CommonUIProp's request.
typedef struct _OEMCUIPPARAM {
  DWORD cbSize;
  POEMUIOBJ poemuiobj;
  HANDLE hPrinter;
  PWSTR pPrinterName;
  HANDLE hModule;
  HANDLE hOEMHeap;
  PDEVMODEW pPublicDM;
  PVOID pOEMDM;
  DWORD dwFlags;
  PVOID pDrvOptItems;
  DWORD cDrvOptItems;
  PVOID pOEMOptItems;
  DWORD cOEMOptItems;
  PVOID pOEMUserData;
  PVOID OEMCUIPCallback;
} OEMCUIPPARAM, *POEMCUIPPARAM;

// The lParamInit of a plug-in's property-sheet call.
typedef struct _OEMUIPSPARAM {
  DWORD cbSize;
  POEMUIOBJ poemuiobj;
  HANDLE hPrinter;
  PWSTR pPrinterName;
  HANDLE hModule;
  HANDLE hOEMHeap;
  PDEVMODEW pPublicDM;
  PVOID pOEMDM;
  PVOID pOEMUserData;
  DWORD dwFlags;
  PVOID pOemEntry;
} OEMUIPSPARAM, *POEMUIPSPARAM;

// One feature and the option to set, by keyword, in the code page of the data file.
typedef struct _PRINT_FEATURE_OPTION {
  PCSTR pszFeature;
  PCSTR pszOption;
} PRINT_FEATURE_OPTION, *PPRINT_FEATURE_OPTION;

typedef enum { OEMPT_DEFAULT = 0, OEMPT_NOSNAPSHOT = 1 } OEMPTOPTS;

struct IXMLDOMDocument2;

struct IPrintOemUI : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) = 0;
  virtual HRESULT STDMETHODCALLTYPE PublishDriverInterface(IUnknown* pIUnknown) = 0;
  virtual HRESULT STDMETHODCALLTYPE CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) = 0;
  virtual HRESULT STDMETHODCALLTYPE DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) = 0;
  virtual HRESULT STDMETHODCALLTYPE DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) = 0;
  virtual HRESULT STDMETHODCALLTYPE DevQueryPrintEx(POEMUIOBJ poemuiobj, PDEVQUERYPRINT_INFO pDQPInfo,
                                                    PDEVMODEW pPublicDM, PVOID pOEMDM) = 0;
  virtual HRESULT STDMETHODCALLTYPE DeviceCapabilities(POEMUIOBJ poemuiobj, HANDLE hPrinter, PWSTR pDeviceName,
                                                       WORD wCapability, PVOID pOutput, PDEVMODEW pPublicDM,
                                                       PVOID pOEMDM, DWORD dwOld, DWORD* dwResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE UpgradePrinter(DWORD dwLevel, PBYTE pDriverUpgradeInfo) = 0;
  virtual HRESULT STDMETHODCALLTYPE PrinterEvent(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags,
                                                 LPARAM lParam) = 0;
  virtual HRESULT STDMETHODCALLTYPE DriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo,
                                                LPARAM lParam) = 0;
  virtual HRESULT STDMETHODCALLTYPE QueryColorProfile(HANDLE hPrinter, POEMUIOBJ poemuiobj, PDEVMODEW pPublicDM,
                                                      PVOID pOEMDM, ULONG ulQueryMode, void* pvProfileData,
                                                      ULONG* pcbProfileData, ULONG* pflProfileData) = 0;
  virtual HRESULT STDMETHODCALLTYPE FontInstallerDlgProc(HWND hWnd, UINT usMsg, WPARAM wParam, LPARAM lParam) = 0;
  virtual HRESULT STDMETHODCALLTYPE UpdateExternalFonts(HANDLE hPrinter, HANDLE hHeap, PWSTR pwstrCartridges) = 0;
};

struct IPrintOemUI2 : public IPrintOemUI {
  virtual HRESULT STDMETHODCALLTYPE QueryJobAttributes(HANDLE hPrinter, PDEVMODEW pDevmode, DWORD dwLevel,
                                                       LPBYTE lpAttributeInfo) = 0;
  virtual HRESULT STDMETHODCALLTYPE HideStandardUI(DWORD dwMode) = 0;
  virtual HRESULT STDMETHODCALLTYPE DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn,
                                                  ULONG cbOut, PVOID pvOut, PINT piResult) = 0;
};

struct IPrintOemPrintTicketProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetSupportedVersions(HANDLE hPrinter, INT* ppVersions[], INT* cVersions) = 0;
  virtual HRESULT STDMETHODCALLTYPE BindPrinter(HANDLE hPrinter, INT version, OEMPTOPTS* pOptions, INT* cNamespaces,
                                                BSTR** ppNamespaces) = 0;
  virtual HRESULT STDMETHODCALLTYPE PublishPrintTicketHelperInterface(IUnknown* pHelper) = 0;
  virtual HRESULT STDMETHODCALLTYPE QueryDeviceDefaultNamespace(BSTR* pbstrNamespaceUri) = 0;
  virtual HRESULT STDMETHODCALLTYPE ConvertPrintTicketToDevMode(IXMLDOMDocument2* pPrintTicket, ULONG cbDevmode,
                                                                PDEVMODEW pDevmode, ULONG cbDrvPrivateSize,
                                                                PVOID pPrivateDevmode) = 0;
  virtual HRESULT STDMETHODCALLTYPE ConvertDevModeToPrintTicket(ULONG cbDevmode, PDEVMODEW pDevmode,
                                                                ULONG cbDrvPrivateSize, PVOID pPrivateDevmode,
                                                                IXMLDOMDocument2* pPrintTicket) = 0;
  virtual HRESULT STDMETHODCALLTYPE CompletePrintCapabilities(IXMLDOMDocument2* pPrintTicket,
                                                              IXMLDOMDocument2* pCapabilities) = 0;
  virtual HRESULT STDMETHODCALLTYPE ExpandIntentOptions(IXMLDOMDocument2* pPrintTicket) = 0;
  virtual HRESULT STDMETHODCALLTYPE ValidatePrintTicket(IXMLDOMDocument2* pBaseTicket) = 0;
};

struct IPrintOemUIMXDC : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE AdjustImageableArea(HANDLE hPrinter, ULONG cbDevMode, const DEVMODEW* pDevMode,
                                                        ULONG cbOEMDM, const void* pOEMDM,
                                                        RECTL* prclImageableArea) = 0;
  virtual HRESULT STDMETHODCALLTYPE AdjustImageCompression(HANDLE hPrinter, ULONG cbDevMode, const DEVMODEW* pDevMode,
                                                           ULONG cbOEMDM, const void* pOEMDM,
                                                           INT* pCompressionMode) = 0;
  virtual HRESULT STDMETHODCALLTYPE AdjustDPI(HANDLE hPrinter, ULONG cbDevMode, const DEVMODEW* pDevMode, ULONG cbOEMDM,
                                              const void* pOEMDM, LONG* pDPI) = 0;
};

struct IPrintOemDriverUI : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE DrvGetDriverSetting(PVOID pci, PCSTR Feature, PVOID pOutput, DWORD cbSize,
                                                        PDWORD pcbNeeded, PDWORD pdwOptionsReturned) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrvUpgradeRegistrySetting(HANDLE hPrinter, PCSTR pFeature, PCSTR pOption) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrvUpdateUISetting(PVOID pci, PVOID pOptItem, DWORD dwPreviousSelection,
                                                       DWORD dwMode) = 0;
};

struct IPrintCoreUI2 : public IPrintOemDriverUI {
  virtual HRESULT STDMETHODCALLTYPE GetOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeaturesRequested,
                                               DWORD cbIn, PSTR pmszFeatureOptionBuf, DWORD cbSize,
                                               PDWORD pcbNeeded) = 0;
  // Keyword pairs "feature\0option\0" ... ending in an empty string.
  virtual HRESULT STDMETHODCALLTYPE SetOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pmszFeatureOptionBuf,
                                               DWORD cbIn, PDWORD pdwResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumConstrainedOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                           PSTR pmszConstrainedOptionList, DWORD cbSize,
                                                           PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE WhyConstrained(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                   PCSTR pszOptionKeyword, PSTR pmszReasonList, DWORD cbSize,
                                                   PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetGlobalAttribute(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszAttribute,
                                                       PDWORD pdwDataType, PBYTE pbData, DWORD cbSize,
                                                       PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFeatureAttribute(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                        PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData,
                                                        DWORD cbSize, PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetOptionAttribute(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                       PCSTR pszOptionKeyword, PCSTR pszAttribute, PDWORD pdwDataType,
                                                       PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumFeatures(POEMUIOBJ poemuiobj, DWORD dwFlags, PSTR pmszFeatureList, DWORD cbSize,
                                                 PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                PSTR pmszOptionList, DWORD cbSize, PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE QuerySimulationSupport(HANDLE hPrinter, DWORD dwLevel, PBYTE pCaps, DWORD cbSize,
                                                           PDWORD pcbNeeded) = 0;
};

struct IPrintCoreHelper : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetOption(const DEVMODEW* pDevmode, DWORD cbSize, PCSTR pszFeatureRequested,
                                              PCSTR* ppszOption) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetOptions(PDEVMODEW pDevmode, DWORD cbSize, BOOL bResolveConflicts,
                                               const PRINT_FEATURE_OPTION* pFOPairs, DWORD cPairs,
                                               PDWORD pcPairsWritten, PDWORD pdwResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumConstrainedOptions(const DEVMODEW* pDevmode, DWORD cbSize,
                                                           PCSTR pszFeatureKeyword, PCSTR** pConstrainedOptionList,
                                                           DWORD* pdwNumOptions) = 0;
  virtual HRESULT STDMETHODCALLTYPE WhyConstrained(const DEVMODEW* pDevmode, DWORD cbSize, PCSTR pszFeatureKeyword,
                                                   PCSTR pszOptionKeyword, const PRINT_FEATURE_OPTION** ppFOConstraints,
                                                   DWORD* pdwNumOptions) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumFeatures(PCSTR** pFeatureList, DWORD* pdwNumFeatures) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumOptions(PCSTR pszFeatureKeyword, PCSTR** pOptionList, DWORD* pdwNumOptions) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFontSubstitution(PCWSTR pszTrueTypeFontName, PCWSTR* ppszDevFontName) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFontSubstitution(PCWSTR pszTrueTypeFontName, PCWSTR pszDevFontName) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateInstanceOfMSXMLObject(REFCLSID rclsid, IUnknown* pUnkOuter,
                                                                DWORD dwClsContext, REFIID riid, LPVOID* ppv) = 0;
};
