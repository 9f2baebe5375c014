/*
 * Implements the COM object through which Unidrv calls this rendering plug-in, answering for
 * IPrintOemUni up to IPrintOemUni3. PublishDriverInterface must store the driver's helper
 * interface before EnablePDEV or GetPDEVAdjustment can succeed, and EnableDriver hands over the
 * table of drawing hooks. EnablePDEV creates one job processor per PDEV and returns it through
 * pDevOem; later calls find it again in the PDEV's pdevOEM field, and DisablePDEV deletes it.
 * Methods that do real work turn failures into an HRESULT, while the callbacks at the end only log
 * and decline, which leaves the work to Unidrv.
 */
#include "commonrenderextn/entry/IQXGL2RenderCB.h"

#include <winspool.h>

#include <memory>
#include <utility>

#include "common/devmode/CZoruPrintOemCommon.h"
#include "common/diagnostics/EntryGuard.h"
#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "commonrenderextn/hooks/DriverHooks.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/jobinfo/CQXCommon.h"
#include "commonrenderextn/jobinfo/ConfigReader.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"
#include "commonrenderextn/processor/PdevSetup.h"

namespace {

constexpr LONG kEntry = LogCategory::UndrvEntry;
constexpr LONG kEntryError = LogCategory::UndrvEntry | LogLevel::Error;
// The three dwMode values GetInfo answers; any other value is logged as a warning and refused.
constexpr DWORD kInfoSignature = 1;
constexpr DWORD kInfoInterfaceVersion = 2;
constexpr DWORD kInfoVersion = 3;
// EnableDriver writes three fields: two 4-byte values and a pointer, so 4 + 4 + 8 = 16 bytes with
// 64-bit pointers.
constexpr DWORD kMinimumEnableDataSize = 16;
constexpr DWORD kCopyCommandId = 74;
// GetImplementedMethod answers S_OK for these names and S_FALSE for any other.
constexpr LPCSTR kImplementedMethods[] = {"GetPDEVAdjustment", "SetBandSize", "WritePrinter"};

// Null both for a null PDEV and for one that holds no processor, so callers need one test only.
// The pointer is borrowed: the PDEV keeps the processor until DisablePDEV deletes it.
CPrintJobProcessor* ProcessorOf(PDEVOBJ pdevobj) {
  return pdevobj ? static_cast<CPrintJobProcessor*>(pdevobj->pdevOEM) : nullptr;
}

// The body of a method that meets exceptions: one leaving it is logged 0x101 "General exception
// caught" and answered with the method's failure value (out of memory too, with its last error).
template <typename Body>
HRESULT Guarded(LPCWSTR where, HRESULT onException, Body&& body) {
  // __LINE__ expands here, so every method passes the same line number; only where tells them
  // apart.
  return GuardedEntry(FailureEntry<HRESULT>(where, __LINE__, onException), std::forward<Body>(body));
}

// E_NOTIMPL tells Unidrv that the plug-in does not handle the call, so it goes on with its own
// processing.
HRESULT NotImplemented(LPCWSTR where) {
  ZLogMessage(kEntry, where, __LINE__, u"Entering and exiting");
  return E_NOTIMPL;
}

}  // namespace

// The count starts at 1: whoever creates the object already owns a reference and gives it back
// with Release, without an AddRef first.
IQXGL2RenderCB::IQXGL2RenderCB() : m_pOEMHelp(nullptr), m_cRef(1) {}

// Covers an object that goes away while it still holds the helper, as when DisableDriver was not
// called.
IQXGL2RenderCB::~IQXGL2RenderCB() { ReleaseHelper(); }

// Gives back the reference that QueryInterface took in PublishDriverInterface. Clearing the
// pointer makes a second call harmless, which matters because both DisableDriver and the
// destructor come here.
void IQXGL2RenderCB::ReleaseHelper() {
  if (m_pOEMHelp) m_pOEMHelp->Release();
  m_pOEMHelp = nullptr;
}

HRESULT IQXGL2RenderCB::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) {
    SetLastError(ERROR_INVALID_DATA);
    return E_INVALIDARG;
  }
  // The IPrintOemUni interfaces derive from one another in a single line, so one pointer serves
  // all four ids. An unknown id gets a null pointer and E_NOINTERFACE.
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintOemUni) || IsEqualIID(riid, IID_IPrintOemUni2) ||
      IsEqualIID(riid, IID_IPrintOemUni3)) {
    *ppv = static_cast<IPrintOemUni3*>(this);
    // This reference belongs to the caller, who must release it.
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG IQXGL2RenderCB::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

ULONG IQXGL2RenderCB::Release() {
  // The new count is kept in a local because m_cRef no longer exists once the object has deleted
  // itself.
  const LONG count = InterlockedDecrement(&m_cRef);
  if (count == 0) delete this;
  return static_cast<ULONG>(count);
}

// Hands out one DWORD. *pcbNeeded is set before the size is checked, so a caller with a wrong
// cbSize gets E_FAIL but learns the right size: cbSize 0 gives *pcbNeeded = 4 and leaves the
// buffer alone. Both pointers must be valid even for such a size query.
HRESULT IQXGL2RenderCB::GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) {
  static constexpr LPCWSTR where = u"IQXGL2RenderCB::GetInfo";
  ZLogMessage(kEntry, where, __LINE__, u"Entering; dwMode = %lu", dwMode);
  ZLogMessage(LogLevel::Verbose, u"CQXCommon::OEMGetInfo", __LINE__, u"Entering");
  if (!pBuffer || !pcbNeeded) {
    SetLastError(ERROR_INVALID_DATA);
    return E_FAIL;
  }
  DWORD value = 0;
  switch (dwMode) {
    case kInfoSignature:
      value = Signature;
      break;
    case kInfoInterfaceVersion:
      value = InterfaceVersion;
      break;
    case kInfoVersion:
      value = Version;
      break;
    default:
      ZLogMessage(LogLevel::Warning, where, __LINE__,
                  u"dwInfo = %d does not match for any one of "
                  u"OEMGI_GETSIGNATURE,OEMGI_GETINTERFACEVERSION,OEMGI_GETVERSION",
                  dwMode);
      return E_FAIL;
  }
  *pcbNeeded = sizeof(DWORD);
  // The size must match exactly; a buffer of 8 bytes is refused like one of 2.
  if (cbSize != sizeof(DWORD)) return E_FAIL;
  *static_cast<DWORD*>(pBuffer) = value;
  return S_OK;
}

HRESULT IQXGL2RenderCB::DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  return Guarded(u"IQXGL2RenderCB::DevMode", E_FAIL, [&]() -> HRESULT {
    CZoruPrintOemCommon common;
    const HRESULT result = common.DevMode(dwMode, pOemDMParam);
    // The default block is filled only over a block that could be made: a failure (a short
    // buffer) stays the answer.
    if (dwMode != OEMDM_DEFAULT || FAILED(result)) return result;
    // Reached only for OEMDM_DEFAULT after the first step succeeded; the status code is turned
    // into an HRESULT here.
    return common.DWReportDefaultDevmode(pOemDMParam) == ZORU_SUCCESS ? S_OK : E_FAIL;
  });
}

HRESULT IQXGL2RenderCB::EnableDriver(DWORD DriverVersion, DWORD cbSize, PDRVENABLEDATA pded) {
  static constexpr LPCWSTR where = u"IQXGL2RenderCB::EnableDriver";
  ZLogMessage(kEntry, where, __LINE__, u"Entering");
  // The version must equal InterfaceVersion exactly; a newer one is refused too. Nothing is
  // written to pded before all three tests pass.
  if (DriverVersion != InterfaceVersion || cbSize < kMinimumEnableDataSize || !pded) {
    ZLogMessage(kEntryError, where, __LINE__, u"Exiting. Parameter Check Failed ");
    return E_FAIL;
  }
  pded->iDriverVersion = InterfaceVersion;
  // The count and the table go together: the driver reads this many entries from pdrvfn, so a hook
  // added to one must be counted in the other. The table is lent, not copied, and the cast is
  // there only because the field is not const.
  pded->c = kDriverHookCount;
  pded->pdrvfn = const_cast<DRVFN*>(DriverHookTable());
  ZLogMessage(kEntry, where, __LINE__, u"Exiting");
  return S_OK;
}

// After this, EnablePDEV and GetPDEVAdjustment fail until a helper is published again.
HRESULT IQXGL2RenderCB::DisableDriver() {
  ZLogMessage(kEntry, u"IQXGL2RenderCB::DisableDriver", __LINE__, u"Entering");
  ReleaseHelper();
  return S_OK;
}

HRESULT IQXGL2RenderCB::PublishDriverInterface(IUnknown* pIUnknown) {
  static constexpr LPCWSTR where = u"IQXGL2RenderCB::PublishDriverInterface";
  ZLogMessage(kEntry, where, __LINE__, u"Entering");
  if (!pIUnknown) {
    SetLastError(ERROR_INVALID_DATA);
    return E_FAIL;
  }
  // The first helper is kept. Publishing again succeeds without a second QueryInterface, so there
  // is never more than one reference to give back.
  if (m_pOEMHelp) return S_OK;
  void* helper = nullptr;
  // A successful QueryInterface has already added the reference that ReleaseHelper later drops, so
  // no AddRef follows.
  if (FAILED(pIUnknown->QueryInterface(IID_IPrintOemDriverUni, &helper)) || !helper) {
    m_pOEMHelp = nullptr;
    ZLogMessage(kEntryError, where, __LINE__, u"Exiting. QueryInterface for IID_IPrintOemDriverUni Failed");
    return E_FAIL;
  }
  m_pOEMHelp = static_cast<IPrintOemDriverUni*>(helper);
  return S_OK;
}

HRESULT IQXGL2RenderCB::EnablePDEV(PDEVOBJ pdevobj, PWSTR pPrinterName, ULONG, HSURF*, ULONG, GDIINFO* pGdiInfo, ULONG,
                                   DEVINFO* pDevInfo, DRVENABLEDATA* pded, PDEVOEM* pDevOem) {
  static constexpr LPCWSTR where = u"IQXGL2RenderCB::EnablePDEV";
  ZLogMessage(kEntry, where, __LINE__, u"Entering");
  // Checked in this order; the first null one is logged with its own text and ends the call.
  // pDevOem is not in the list because it is tested after the processor has been made.
  const struct {
    const void* argument;
    LPCWSTR failure;
  } required[] = {{pdevobj, u"Exiting,pDevObj = NULL"},   {pPrinterName, u"Exiting,pPrinterName = NULL"},
                  {pGdiInfo, u"Exiting,pGdiInfo = NULL"}, {pDevInfo, u"Exiting,pDevInfo = NULL"},
                  {pded, u"Exiting,pded = NULL"},         {m_pOEMHelp, u"Exiting,this->m_pOEMHelp = NULL"}};
  for (const auto& check : required) {
    if (check.argument) continue;
    ZLogMessage(kEntryError, where, __LINE__, check.failure);
    SetLastError(ERROR_INVALID_DATA);
    return E_FAIL;
  }
  return Guarded(where, E_FAIL, [&]() -> HRESULT {
    ZLogMessage(LogLevel::Verbose, u"OEMEnablePDEV", __LINE__, u"Entering");
    CPrintJobProcessor* processor = OEMEnablePDEV(pdevobj, pPrinterName, pGdiInfo, pDevInfo, m_pOEMHelp, pded);
    // Written before the null test, so on an ordinary failure the caller finds null there. If
    // OEMEnablePDEV throws, this line is skipped and *pDevOem keeps its old value.
    if (pDevOem) *pDevOem = reinterpret_cast<PDEVOEM>(processor);
    if (!processor) {
      ZLogMessage(kEntryError, where, __LINE__, u"Exiting, *pDevOem == NULL");
      return E_FAIL;
    }
    if (!pDevOem) {
      // Nowhere to hand the processor to: the PDEV cannot keep it.
      delete processor;
      SetLastError(ERROR_INVALID_DATA);
      return E_FAIL;
    }
    ZLogMessage(kEntry, where, __LINE__, u"Exiting");
    return S_OK;
  });
}

// Succeeds also when there is no processor. Clearing pdevOEM makes ProcessorOf return null from
// then on, so a repeated call deletes nothing twice.
HRESULT IQXGL2RenderCB::DisablePDEV(PDEVOBJ pdevobj) {
  ZLogMessage(LogLevel::Verbose, u"QXOEMDisablePDEV", __LINE__, u"Entering");
  if (CPrintJobProcessor* processor = ProcessorOf(pdevobj)) {
    delete processor;
    pdevobj->pdevOEM = nullptr;
  }
  return S_OK;
}

// Lets the new PDEV's processor take over from the old one when the device is reset, for example
// on a changed DEVMODE. This method deletes neither processor; each stays with its PDEV.
HRESULT IQXGL2RenderCB::ResetPDEV(PDEVOBJ pdevobjOld, PDEVOBJ pdevobjNew) {
  static constexpr LPCWSTR where = u"QXOEMResetPDEV";
  ZLogMessage(LogLevel::Verbose, where, __LINE__, u"Entering");
  CPrintJobProcessor* oldProcessor = ProcessorOf(pdevobjOld);
  CPrintJobProcessor* newProcessor = ProcessorOf(pdevobjNew);
  // The last error is set only for a missing processor, not when BResetJobProcessor refuses.
  if (!oldProcessor || !newProcessor) SetLastError(ERROR_INVALID_DATA);
  return Guarded(u"IQXGL2RenderCB::ResetPDEV", E_FAIL, [&]() -> HRESULT {
    if (!oldProcessor || !newProcessor || !newProcessor->BResetJobProcessor(oldProcessor)) {
      ZLogMessage(kEntryError, u"IQXGL2RenderCB::ResetPDEV", __LINE__, u"Exiting");
      return E_FAIL;
    }
    ZLogMessage(LogLevel::Verbose, where, __LINE__, u"Exiting");
    return S_OK;
  });
}

// S_OK and S_FALSE both count as success for SUCCEEDED, so a caller has to compare with S_OK.
// "SetBandSize" gives S_OK; "Compression" and a null name give S_FALSE.
HRESULT IQXGL2RenderCB::GetImplementedMethod(PSTR pMethodName) {
  if (!pMethodName) return S_FALSE;
  for (LPCSTR name : kImplementedMethods) {
    if (QXStr::QXStrCmp(pMethodName, name) == 0) return S_OK;
  }
  return S_FALSE;
}

HRESULT IQXGL2RenderCB::DriverDMS(PVOID pDevObj, PVOID pBuffer, DWORD, PDWORD) {
  static constexpr LPCWSTR where = u"QXOEMDriverDMS";
  CPrintJobProcessor* processor = ProcessorOf(static_cast<PDEVOBJ>(pDevObj));
  if (!pDevObj || !pBuffer || !processor) {
    SetLastError(ERROR_INVALID_DATA);
    return E_FAIL;
  }
  const CJobSettings* settings = processor->GetJobConfig();
  // Missing settings are treated like a job that is not in object mode.
  if (settings && settings->Mode().IsObject()) {
    ZLogMessage(LogLevel::General, where, __LINE__, u"Entering Object Printing Mode");
    *static_cast<DWORD*>(pBuffer) = ObjectModeHooks;
    // Object mode starts with no document open, so the state is set before any drawing hook is
    // called.
    processor->SetState(JobState_NoDocument);
    ZLogMessage(kEntry, where, __LINE__, u"Exiting from Object mode");
    return S_OK;
  }
  ZLogMessage(LogLevel::General, where, __LINE__, u"Entering Sleek Printing Mode");
  *static_cast<DWORD*>(pBuffer) = 0;
  ZLogMessage(kEntry, where, __LINE__, u"Exiting from Sleek mode");
  // Not an error here: E_FAIL tells Unidrv that the plug-in does not manage the surface, so the
  // driver uses its own bitmap.
  return E_FAIL;
}

HRESULT IQXGL2RenderCB::WritePrinter(PDEVOBJ pdevobj, PVOID pBuf, DWORD cbBuffer, PDWORD pcbWritten) {
  static constexpr LPCWSTR where = u"IQXGL2RenderCB::WritePrinter";
  // Nothing to send counts as success; *pcbWritten is left untouched.
  if (!pdevobj || !pBuf) return S_OK;
  return Guarded(where, E_FAIL, [&]() -> HRESULT {
    // The extra copy to a file is made only when the configuration value is 1. Its failure is just
    // a warning, and the printer still gets the data.
    if (ConfigReader::GetForcePortValueFromVOZConfigFile() == 1 &&
        CQXCommon::WritetoPrnFile(pBuf, cbBuffer) == ZORU_FAILURE) {
      ZLogMessage(LogLevel::Warning, where, __LINE__, u"WritetoPrnFile failed to write in the forced prn file");
    }
    // The Win32 call needs somewhere to put the count, so this local stands in when the caller
    // passes no pointer.
    DWORD written = 0;
    // The leading :: selects the Win32 function; the bare name would find this method instead.
    if (!::WritePrinter(pdevobj->hPrinter, pBuf, cbBuffer, pcbWritten ? pcbWritten : &written)) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"::WritePrinter API failed");
      return E_FAIL;
    }
    return S_OK;
  });
}

HRESULT IQXGL2RenderCB::GetPDEVAdjustment(PDEVOBJ pdevobj, DWORD dwPDEVAdjustType, PVOID pBuf, DWORD cbBuffer,
                                          BOOL* pbAdjustmentDone) {
  static constexpr LPCWSTR where = u"IQXGL2RenderCB::GetPDEVAdjustment";
  if (!m_pOEMHelp) {
    SetLastError(ERROR_INVALID_DATA);
    ZLogMessage(kEntryError, where, __LINE__, u"Exiting,this->m_pOEMHelp = NULL");
    return E_FAIL;
  }
  const HRESULT result = OEMGetPDEVAdjustment(pdevobj, dwPDEVAdjustType, pBuf, cbBuffer, pbAdjustmentDone);
  // Only these two results pass through unchanged. Any other, such as E_FAIL, reaches the driver
  // as E_NOTIMPL.
  if (result == S_OK || result == S_FALSE) {
    ZLogMessage(kEntry, where, __LINE__, u"Exiting");
    return result;
  }
  ZLogMessage(kEntryError, where, __LINE__, u"Exiting");
  return E_NOTIMPL;
}

// Every failure answers E_NOTIMPL, so the driver falls back on its own band height instead of
// failing the job.
HRESULT IQXGL2RenderCB::SetBandSize(PDEVOBJ pdevobj, DWORD, DWORD dwPageWidthBytes, DWORD dwPageHeight,
                                    DWORD dwMaxHeight, PDWORD pdwBandHeight) {
  static constexpr LPCWSTR where = u"OEMSetBandSize";
  ZLogMessage(LogLevel::Verbose, where, __LINE__, u"Entering");
  if (!pdevobj || !pdwBandHeight) {
    SetLastError(ERROR_INVALID_DATA);
    return E_NOTIMPL;
  }
  if (dwPageWidthBytes == 0 || dwPageHeight == 0 || dwMaxHeight == 0) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"dwPageWidthBytes or dwPageHeight or dwMaxHeight is 0");
    return E_NOTIMPL;
  }
  return Guarded(where, E_NOTIMPL, [&]() -> HRESULT {
    // The height goes through a local, so *pdwBandHeight changes only when the computation
    // succeeds.
    DWORD rows = 0;
    if (!ComputeBandHeight(pdevobj, dwPageWidthBytes, dwPageHeight, dwMaxHeight, &rows)) return E_NOTIMPL;
    *pdwBandHeight = rows;
    return S_OK;
  });
}

HRESULT IQXGL2RenderCB::CommandCallback(PDEVOBJ pdevobj, DWORD dwCallbackID, DWORD dwCount, PDWORD pdwParams,
                                        INT* piResult) {
  static constexpr LPCWSTR where = u"IQXGL2RenderCB::CommandCallback";
  CPrintJobProcessor* processor = ProcessorOf(pdevobj);
  // The printer description's copy command, whose id is the job header's COPIES command: its one
  // parameter is the copy count, which the header then names.
  if (dwCallbackID != kCopyCommandId || dwCount < 1 || !pdwParams || !processor) return NotImplemented(where);
  return Guarded(where, E_NOTIMPL, [&]() -> HRESULT {
    // dwCount is at least 1 here, so the first parameter exists. A count the processor does not
    // take is answered as not handled.
    if (!processor->BTakeCopyCommand(pdwParams[0])) return E_NOTIMPL;
    if (piResult) *piResult = 0;
    return S_OK;
  });
}
// From here on each method ignores its arguments, logs and returns E_NOTIMPL. Output parameters
// are not written, so a caller must not read them.
HRESULT IQXGL2RenderCB::ImageProcessing(PDEVOBJ, PBYTE, struct tagBITMAPINFOHEADER*, PBYTE, DWORD, PIPPARAMS, PBYTE*) {
  return NotImplemented(u"IQXGL2RenderCB::ImageProcessing");
}
HRESULT IQXGL2RenderCB::FilterGraphics(PDEVOBJ, PBYTE, DWORD) {
  return NotImplemented(u"IQXGL2RenderCB::FilterGraphics");
}
HRESULT IQXGL2RenderCB::Compression(PDEVOBJ, PBYTE, PBYTE, DWORD, DWORD, INT*) {
  return NotImplemented(u"IQXGL2RenderCB::Compression");
}
HRESULT IQXGL2RenderCB::HalftonePattern(PDEVOBJ, PBYTE, DWORD, DWORD, DWORD, DWORD, PBYTE, DWORD) {
  return NotImplemented(u"IQXGL2RenderCB::HalftonePattern");
}
HRESULT IQXGL2RenderCB::MemoryUsage(PDEVOBJ, POEMMEMORYUSAGE) { return NotImplemented(u"IQXGL2RenderCB::MemoryUsage"); }
HRESULT IQXGL2RenderCB::TTYGetInfo(PDEVOBJ, DWORD, PVOID, DWORD, DWORD*) {
  return NotImplemented(u"IQXGL2RenderCB::TTYGetInfo");
}
HRESULT IQXGL2RenderCB::DownloadFontHeader(PDEVOBJ, PUNIFONTOBJ, DWORD*) {
  return NotImplemented(u"IQXGL2RenderCB::DownloadFontHeader");
}
HRESULT IQXGL2RenderCB::DownloadCharGlyph(PDEVOBJ, PUNIFONTOBJ, HGLYPH, PDWORD, DWORD*) {
  return NotImplemented(u"IQXGL2RenderCB::DownloadCharGlyph");
}
HRESULT IQXGL2RenderCB::TTDownloadMethod(PDEVOBJ, PUNIFONTOBJ, DWORD*) {
  return NotImplemented(u"IQXGL2RenderCB::TTDownloadMethod");
}
HRESULT IQXGL2RenderCB::OutputCharStr(PDEVOBJ, PUNIFONTOBJ, DWORD, DWORD, PVOID) {
  return NotImplemented(u"IQXGL2RenderCB::OutputCharStr");
}
HRESULT IQXGL2RenderCB::SendFontCmd(PDEVOBJ, PUNIFONTOBJ, PFINVOCATION) {
  return NotImplemented(u"IQXGL2RenderCB::SendFontCmd");
}
HRESULT IQXGL2RenderCB::TextOutAsBitmap(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*,
                                        POINTL*, MIX) {
  return NotImplemented(u"IQXGL2RenderCB::TextOutAsBitmap");
}
HRESULT IQXGL2RenderCB::DownloadPattern(PDEVOBJ, SURFOBJ*, LONG) {
  return NotImplemented(u"IQXGL2RenderCB::DownloadPattern");
}
