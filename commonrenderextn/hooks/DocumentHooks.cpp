// The document, page, band and escape hooks: they carry the job processor through the job's life
// cycle, or the preview capture object through the capture pass, and set the processor's state.
#include <printoem.h>
#include <winspool.h>

#include <cstring>
#include <utility>

#include "common/diagnostics/EntryGuard.h"
#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/ownership/ScopeExit.h"
#include "commonrenderextn/framebuffer/CFrameBufferVirtualDevice.h"
#include "commonrenderextn/hooks/CPrintProcessorEscapes.h"
#include "commonrenderextn/hooks/DriverHooks.h"
#include "commonrenderextn/hooks/DrawingTarget.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/jobinfo/CQXCommon.h"
#include "commonrenderextn/jobinfo/ConfigReader.h"
#include "commonrenderextn/preview/CProcessDDIEntry.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"
#include "commonrenderextn/settings/PdevCodes.h"
#include "commonrenderextn/translation/RasterDrawing.h"
#include "engine/raster/PixelLayout.h"
#include "engine/raster/RasterWide.h"
#include "standin/CoreBandStrips.h"

namespace {

constexpr WCHAR kRawDataType[] = u"RAW";

// The objects of a document, page, band or escape call.
struct DocumentCall {
  LPCWSTR hook;
  PDEVOBJ pdevobj = nullptr;
  CPrintJobProcessor* processor = nullptr;
  CJobSettings* settings = nullptr;
  _TOemPdev* record = nullptr;

  // The surface's PDEV, processor and private record; a missing one refused with its text, the
  // texts with or without a blank after the comma as each hook has them.
  bool Reach(SURFOBJ* pso, bool blank) {
    if (!pso) return Missing(blank ? u"Exiting, surface = NULL" : u"Exiting,surface = NULL");
    pdevobj = reinterpret_cast<PDEVOBJ>(pso->dhpdev);
    if (!pdevobj) return Missing(blank ? u"Exiting, devmodeHandle = NULL" : u"Exiting,pdevobj = NULL");
    processor = static_cast<CPrintJobProcessor*>(pdevobj->pdevOEM);
    if (!processor) return Missing(blank ? u"Exiting, pProc = NULL" : u"Exiting,pProc = NULL");
    settings = processor->GetJobConfig();
    record = settings ? settings->OemPdev() : nullptr;
    if (!record) return Missing(blank ? u"Exiting, devmode = NULL" : u"Exiting,devmode = NULL");
    return true;
  }
  bool Missing(LPCWSTR text) const {
    Refuse(hook, __LINE__, ERROR_INVALID_DATA, u"%s", text);
    return false;
  }
  bool IsCapturePass() const { return settings->Mode().CapturesDrawing(); }
  bool IsPrintingPass() const { return settings->Mode().IsPrintingPass(); }
  // The capture object of the capture pass; refused when there is none.
  CProcessDDIEntry* Capture() const {
    if (!record->m_pPreviewCapture) Refuse(hook, __LINE__, ERROR_INVALID_DATA, u"Exiting; no capture object");
    return record->m_pPreviewCapture;
  }
  template <typename Function>
  Function Unidrv(ULONG index) const {
    return reinterpret_cast<Function>(record->m_apfnUnidrvHooks[index]);
  }
  void Log(LPCWSTR text, LONG level = LogLevel::Verbose) const {
    ZLogMessage(level | LogCategory::UndrvEntry, hook, __LINE__, u"%s", text);
  }
  // Runs the hook's body for the core driver: an exception leaving it is logged "General exception
  // caught" and answered FALSE, the document hooks with the last error ERROR_UNIDENTIFIED_ERROR.
  template <typename Result, typename Body>
  Result Guarded(Body&& body, DWORD lastErrorOnException = ERROR_UNIDENTIFIED_ERROR) const {
    TEntryGuard<Result> guard = FailureEntry<Result>(hook, __LINE__, FALSE);
    guard.lastErrorOnException = lastErrorOnException;
    return GuardedEntry(guard, std::forward<Body>(body));
  }
};

// The core driver's own entry point where it gave one; TRUE where it gave none, as the job processor
// answers: a core driver without the entry point has nothing of its own to do there.
template <typename Function, typename... Arguments>
BOOL CallUnidrv(const DocumentCall& call, ULONG index, Arguments... arguments) {
  if (auto unidrv = call.Unidrv<Function>(index)) return unidrv(arguments...);
  call.Log(u"No core driver entry point");
  return TRUE;
}

// The core driver has most often erased the band already: then this only reads it.
void FillWhite(SURFOBJ* pso) {
  if (pso->pvBits && pso->cjBits) rasterwide::EraseBytes(static_cast<BYTE*>(pso->pvBits), kWhiteSample, pso->cjBits);
}

// The core driver's strips when the page's bands may be drawn as they are sent, and the core
// driver takes it: a band read once, top to bottom, by the frame buffer as it goes to the output
// device. A band the preview reads whole (the capture of bands, the printing pass's erase after
// each band) or that goes through the scaling device is drawn whole. Asked before the core
// driver's own StartBanding, which then erases no band.
const standin::CoreBandStrips* PulledStrips(const DocumentCall& call) {
  const JobMode& mode = call.settings->Mode();
  CFrameBufferVirtualDevice* const frameBuffer = call.processor->GetFrameBufferDevice();
  const bool capturing = call.record->m_pPreviewCapture && mode.CapturesBands();
  if (!mode.IsPrintingPass() || mode.HasPreviewPass() || capturing || !frameBuffer ||
      call.processor->GetDrawingTarget() != frameBuffer) {
    return nullptr;
  }
  const PDRVPROCS procs = call.pdevobj->pDrvProcs;
  const standin::CoreBandStrips* strips = nullptr;
  DWORD needed = 0;
  if (!procs || !procs->BGetStandardVariable ||
      !procs->BGetStandardVariable(call.pdevobj, standin::kBandStripsVariable, &strips, sizeof(strips), &needed) ||
      !strips || !strips->PullBands || !strips->DrawRows) {
    return nullptr;
  }
  return strips->PullBands(call.pdevobj) ? strips : nullptr;
}

void KeepDocument(const DocumentCall& call, LPWSTR pwszDocName, DWORD dwJobId) {
  _TOemPdev& record = *call.record;
  if (dwJobId) record.m_dwJobState = dwJobId;
  if (pwszDocName) {
    const HRESULT copied = QXStr::QXWcsCpy(record.m_wszDocumentName, OEMPDEV_DOCUMENT_NAME_CHARS, pwszDocName);
    if (FAILED(copied))
      ZLogMessage(LogLevel::Error | LogCategory::UndrvEntry, call.hook, __LINE__, u"QXWcsCpy Failure %d", copied);
    if (!CQXCommon::UpdateJobName(call.pdevobj, &record, pwszDocName))
      call.Log(u"oQXCommon.UpdateJobName failed", LogLevel::Error);
  }
  if (!call.pdevobj->hPrinter) return;
  JOB_INFO_2W* jobInfo = nullptr;
  if (!CQXCommon::BGetJobInfo(call.pdevobj->hPrinter, dwJobId, &jobInfo) || !jobInfo) return;
  call.processor->SetJobInfo(jobInfo);
  if (record.m_ePrintEnvironment == 0) {
    const bool raw = jobInfo->pDatatype && QXStr::QXWcsCmp(jobInfo->pDatatype, kRawDataType) == 0;
    record.m_ePrintEnvironment = raw ? kPrintEnvironmentRaw : kPrintEnvironmentRenderedBySpooler;
  }
}

}  // namespace

BOOL OEMStartDoc(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId) {
  DocumentCall call{u"OEMStartDoc"};
  ZLogMessage(LogLevel::Verbose | LogCategory::UndrvEntry, call.hook, __LINE__,
              u"Entering; documentName = %s, jobId = %lu", pwszDocName ? pwszDocName : u"", dwJobId);
  return call.Guarded<BOOL>([&]() -> BOOL {
    if (!call.Reach(pso, true)) return FALSE;
    if (ConfigReader::GetForcePortValueFromVOZConfigFile()) CQXCommon::CleanupForcedPortPrnFile();
    KeepDocument(call, pwszDocName, dwJobId);
    _TOemPdev& record = *call.record;
    if (!record.m_pPreviewCapture && !call.IsPrintingPass()) {
      record.m_pPreviewCapture = new CProcessDDIEntry(call.settings);
      return record.m_pPreviewCapture->OEMPPStartDoc(pso, &record, pwszDocName, dwJobId);
    }
    if (!call.processor->BEnableSurface(pso) || !call.processor->BStartDoc(pwszDocName, dwJobId)) {
      ZLogMessage(LogLevel::Error | LogCategory::UndrvEntry, call.hook, __LINE__,
                  u"pProc->BStartDoc() for jobID %d failed", dwJobId);
      return FALSE;
    }
    call.processor->SetState(JobState_BetweenPages);
    call.Log(u"Exiting");
    return CallUnidrv<PFN_DrvStartDoc>(call, INDEX_DrvStartDoc, pso, pwszDocName, dwJobId);
  });
}

BOOL OEMStartPage(SURFOBJ* pso) {
  DocumentCall call{u"OEMStartPage"};
  call.Log(u"Entering");
  return call.Guarded<BOOL>([&]() -> BOOL {
    if (!call.Reach(pso, false)) return FALSE;
    BOOL result = TRUE;
    if (call.IsCapturePass()) {
      CProcessDDIEntry* capture = call.Capture();
      result = capture && capture->OEMPPStartPage(pso, call.record);
    } else if (call.IsPrintingPass()) {
      ++call.record->m_dwPageCount;
      result = call.processor->BStartPage(pso);
    }
    call.processor->SetState(JobState_PageStarted);
    call.Log(u"Exiting");
    return result;
  });
}

BOOL OEMStartBanding(SURFOBJ* pso, POINTL* pptl) {
  DocumentCall call{u"OEMStartBanding"};
  call.Log(u"Entering");
  return call.Guarded<BOOL>([&]() -> BOOL {
    if (!call.Reach(pso, false)) return FALSE;
    const standin::CoreBandStrips* const strips = PulledStrips(call);
    CFrameBufferVirtualDevice* const frameBuffer = call.processor->GetFrameBufferDevice();
    if (frameBuffer) frameBuffer->DrawBandsOnDemand(call.pdevobj, strips);
    CallUnidrv<PFN_DrvStartBanding>(call, INDEX_DrvStartBanding, pso, pptl);
    // Bands drawn as they are sent are white a strip at a time, as the core driver draws them.
    if (!strips) FillWhite(pso);
    // The frame buffer, whose band start would read the same bits again, is told they are white;
    // a band start that fails before it reaches the frame buffer leaves no such word behind.
    if (frameBuffer && !strips) frameBuffer->SurfaceErased(pso, kWhiteSample);
    const ScopeExit forget([frameBuffer] {
      if (frameBuffer) frameBuffer->SurfaceErased(nullptr, 0);
    });
    const BOOL result = call.processor->BStartBanding(pso, pptl);
    call.processor->SetState(JobState_Banding);
    call.Log(u"Exiting");
    return result;
  });
}

BOOL OEMNextBand(SURFOBJ* pso, POINTL* pptl) {
  DocumentCall call{u"OEMNextBand"};
  call.Log(u"Entering");
  return call.Guarded<BOOL>([&]() -> BOOL {
    if (!call.Reach(pso, false)) return FALSE;
    CNTEngine::FlushRasterCache(call.processor->GetDrawingTarget());
    const BOOL result = call.processor->BNextBand(pso, pptl);
    if (call.settings->Mode().HasPreviewPass()) FillWhite(pso);
    call.Log(u"Exiting");
    return result;
  });
}

BOOL OEMSendPage(SURFOBJ* pso) {
  DocumentCall call{u"OEMSendPage"};
  call.Log(u"Entering");
  return call.Guarded<BOOL>([&]() -> BOOL {
    if (!call.Reach(pso, false)) return FALSE;
    BOOL result;
    if (call.IsCapturePass()) {
      CProcessDDIEntry* capture = call.Capture();
      result = capture && capture->OEMPPSendPage(call.record, call.settings->IsGrayscale());
    } else {
      CNTEngine::FlushRasterCache(call.processor->GetDrawingTarget());
      // The core driver ends its page either way; a page not sent whole is not printed.
      const BOOL sent = call.processor->BSendPage(pso);
      result = CallUnidrv<PFN_DrvSendPage>(call, INDEX_DrvSendPage, pso) && sent;
    }
    call.processor->SetState(JobState_BetweenPages);
    call.Log(u"Exiting");
    return result;
  });
}

BOOL OEMEndDoc(SURFOBJ* pso, FLONG fl) {
  DocumentCall call{u"OEMEndDoc"};
  call.Log(u"Entering");
  return call.Guarded<BOOL>([&]() -> BOOL {
    if (!call.Reach(pso, true)) return FALSE;
    _TOemPdev& record = *call.record;
    if (record.m_pPreviewCapture && !call.IsPrintingPass()) {
      // The capture pass is over: its object goes with it.
      delete record.m_pPreviewCapture;
      record.m_pPreviewCapture = nullptr;
      call.Log(u"Exiting");
      return TRUE;
    }
    // The core driver ends its document either way; a document not ended whole is not printed.
    const BOOL ended = call.processor->BEndDoc();
    call.processor->SetState(JobState_NoDocument);
    const BOOL result = CallUnidrv<PFN_DrvEndDoc>(call, INDEX_DrvEndDoc, pso, fl) && ended;
    call.processor->VDisplayEWSPrintPreview();
    call.processor->VLaunchPrinterUtility();
    call.Log(u"Exiting");
    return result;
  });
}

ULONG OEMEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut) {
  DocumentCall call{u"OEMEscape"};
  ZLogMessage(LogLevel::Verbose | LogCategory::UndrvEntry, call.hook, __LINE__, u"Entering; escape = %lu", iEsc);
  // The escape leaves the last error alone.
  return call.Guarded<ULONG>(
      [&]() -> ULONG {
        if (!call.Reach(pso, true)) return FALSE;
        return CPrintProcessorEscapes::Escape(pso, call.settings, iEsc, cjIn, pvIn, cjOut, pvOut);
      },
      0);
}
