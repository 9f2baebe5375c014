// The job's life cycle on the processor: PDEV set-up and reset, document, page and band, the colour
// matchers of the document and the end-of-document work.
#include <strsafe.h>

#include <cstring>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/printer/CPrinterService.h"
#include "common/diagnostics/QXStr.h"
#include "commonrenderextn/device/CDocumentVirtualDevice.h"
#include "commonrenderextn/framebuffer/CFrameBufferVirtualDevice.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/output/CDataDump.h"
#include "commonrenderextn/output/COrderedDriverCmds.h"
#include "commonrenderextn/preview/CProcessDDIEntry.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"
#include "commonrenderextn/settings/PdevCodes.h"

namespace {

// Carries a print job from PDEV set-up to the end of its document: it prepares settings and
// devices, starts pages, sends their bands and closes the job. VInitJobProcessor has to run before
// BStartDoc, because it makes the data dump that the document and page methods insist on. The page
// methods share the band info and the settings record, so BNextBand goes on from the band that
// BStartPage or BStartBanding set up. Lost page data is remembered by the data dump until
// BSendPage and BEndDoc ask for it. A reset hands the job's state on to another processor.
constexpr DWORD kNoRopOverride = 0xFFFF0000;

using PFN_DrvPage = BOOL (*)(SURFOBJ*);

}  // namespace

void CPrintJobProcessor::LocalFreeDeleter::operator()(void* block) const { LocalFree(block); }

void CPrintJobProcessor::PaletteDeleter::operator()(HPALETTE palette) const { EngDeletePalette(palette); }

// The output's write callback captures this, so the processor must stay at its address for as long
// as m_oOutput can write. A null pdevobj is tolerated here: the printer service then gets a null
// printer handle.
CPrintJobProcessor::CPrintJobProcessor(PDEVOBJ pdevobj, IPrintOemDriverUni* pOEMHelp)
    : m_pDevObj(pdevobj),
      m_dwState(0),
      m_dwRopOverride(kNoRopOverride),
      m_bReset(FALSE),
      m_wszDocumentName{},
      m_oOutput([this](const void* bytes, DWORD length) { return WritePrinter(bytes, length); }),
      m_oCommands(*this, m_oOutput, pdevobj) {
  ZLogMessage(LogLevel::Verbose, u"CPrintJobProcessor::CPrintJobProcessor", __LINE__, u"Entering");
  m_pJobConfig = std::make_unique<CJobSettings>(pdevobj, pOEMHelp);
  m_poBandInfo = std::make_unique<_TBandInfo>();
  // The band scale starts at one to one, so that nothing reading it ahead of the first band set-up
  // divides by zero.
  m_poBandInfo->lDivisor = 1;
  m_poBandInfo->lMultiplier = 1;
  m_pPrinterService = std::make_unique<CPrinterService>(pdevobj ? pdevobj->hPrinter : nullptr);
  // Without the driver's files (logged) the end of the job finds no data file and no web link to
  // show, which it takes as nothing to show.
  static_cast<void>(m_pPrinterService->EnsureInitialized());
}

// The order matters. The devices go first, while the data dump and the settings still exist, and
// the output lets go of the dump before the dump is destroyed.
CPrintJobProcessor::~CPrintJobProcessor() {
  ZLogMessage(LogLevel::Verbose, u"CPrintJobProcessor::~CPrintJobProcessor", __LINE__, u"Entering");
  m_oDevices.Reset();
  m_oOutput.SetPageData(nullptr);
  m_pDataDump.reset();
  m_poBandInfo.reset();
  // A capture pass ended without its end of document leaves its capture object here.
  if (_TOemPdev* record = Record()) {
    delete record->m_pPreviewCapture;
    // Cleared because the record lives on until m_pJobConfig is reset below and must not keep a
    // pointer to a deleted object.
    record->m_pPreviewCapture = nullptr;
  }
  // Record() reaches the settings record through m_pJobConfig, so this reset has to stay after the
  // capture object is deleted.
  m_pJobConfig.reset();
  m_pPrinterService.reset();
  m_hDefaultPalette.reset();
  m_pJobInfo.reset();
  m_oGraphicsMatcher.Reset();
  m_oPhotoMatcher.Reset();
  m_oTextMatcher.Reset();
}

// The answer is null without a job configuration, and also when the configuration has no record;
// callers that dereference it straight away rely on HasSettings having passed first.
_TOemPdev* CPrintJobProcessor::Record() const { return m_pJobConfig ? m_pJobConfig->OemPdev() : nullptr; }

// Turns a null member into a logged refusal with ERROR_INVALID_DATA, so that guards can be chained
// with || and stop at the first member that is missing.
bool CPrintJobProcessor::Has(const void* member, LPCWSTR where, int line, LPCWSTR text) {
  if (member) return true;
  Refuse(where, line, ERROR_INVALID_DATA, text);
  return false;
}

// The configuration is tested first because the second test dereferences it; && keeps that from
// happening on null.
bool CPrintJobProcessor::HasSettings(LPCWSTR where, int line) const {
  return Has(m_pJobConfig.get(), where, line, u"m_pJobConfig is NULL") &&
         Has(m_pJobConfig->OemPdev(), where, line, u"m_pJobConfig->m_poempdev is NULL");
}

// The guard for the page and end-of-document methods: once it passes, the output device, the data
// dump and Record() can be used without further tests. It does not cover the band info or the
// drawing target, which callers test themselves.
bool CPrintJobProcessor::HasPageMembers(LPCWSTR where, int line) const {
  return Has(m_oDevices.Output(), where, line, u"m_pObjVirtualDevice is NULL") &&
         Has(m_pDataDump.get(), where, line, u"m_pDataDump is NULL") && HasSettings(where, line);
}

void CPrintJobProcessor::VInitJobProcessor(GDIINFO* pGdiInfo, tagDEVINFO* pDevInfo, const DRVENABLEDATA* pded,
                                           CCrZoruSettingsManager* pManager, DWORD languageType) {
  if (!m_pJobConfig) {
    Refuse(u"CPrintJobProcessor::VInitJobProcessor", __LINE__, ERROR_INVALID_DATA, u"m_pJobConfig is NULL");
    return;
  }
  m_dwState = JobState_Initialising;
  // Fills the settings first, because the record fetched below supplies the helpers for the data
  // dump.
  m_pJobConfig->VInitPDEV(pGdiInfo, pded, pManager, languageType);
  // Without its devices or its DEVINFO (logged) the processor is still made: the hooks then find no
  // device to draw on and fail.
  static_cast<void>(BInitializeVirtualDevice());
  static_cast<void>(BInitDEVINFO(pDevInfo));
  const _TOemPdev* record = Record();
  m_pDataDump = std::make_unique<CDataDump>(m_pDevObj, record ? record->m_pOEMHelp : nullptr,
                                            record ? record->m_pSecondHelper : nullptr);
  // The output only borrows the dump, which m_pDataDump owns; the destructor undoes this link
  // before it frees the dump.
  m_oOutput.SetPageData(m_pDataDump.get());
  m_bReset = FALSE;
  m_dwState = JobState_PdevEnabled;
  m_dwRopOverride = kNoRopOverride;
}

// Makes this processor continue the old one's job. Both need their job configuration, and nothing
// is changed until the three checks have passed. Settings, state, ROP override, copies mark and
// document name are carried over, while the devices and the data dump of this processor stay its
// own.
BOOL CPrintJobProcessor::BResetJobProcessor(CPrintJobProcessor* pProcOld) {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::BResetJobProcessor";
  ZLogMessage(LogLevel::Verbose, where, __LINE__, u"Entering");
  if (!pProcOld) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pProcOld is NULL");
    return FALSE;
  }
  if (!pProcOld->m_pJobConfig) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pProcOld->m_pJobConfig is NULL");
    return FALSE;
  }
  if (!m_pJobConfig) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pJobConfig is NULL");
    return FALSE;
  }
  m_pJobConfig->VResetSettings(pProcOld->m_pJobConfig.get());
  m_dwState = pProcOld->m_dwState;
  m_dwRopOverride = pProcOld->m_dwRopOverride;
  m_bPrinterMakesCopies = pProcOld->m_bPrinterMakesCopies;
  // Both arrays have the same type, so the whole buffer is copied, terminator included, without
  // measuring the name.
  std::memcpy(m_wszDocumentName, pProcOld->m_wszDocumentName, sizeof(m_wszDocumentName));
  // The commands are copied rather than moved, so both processors own a set and can be destroyed
  // in either order. If the old one has none, this processor keeps what it has.
  if (const COrderedDriverCmds* old = pProcOld->m_pJobConfig->OrderedDriverCmds()) {
    m_pJobConfig->SetOrderedDriverCmds(std::make_unique<COrderedDriverCmds>(*old));
  }
  // Both sides are marked: BEndDoc on a marked processor does not ask the output device to release
  // the data dump. BStartDoc takes the mark off again.
  m_bReset = TRUE;
  pProcOld->m_bReset = TRUE;
  return TRUE;
}

// Gives the drawing target the rectangle of the whole surface, not that of the first band; the
// bands follow from SetDrawingTargetBand and BNextBand. SetUp has to come first, since it works
// out the values that SurfaceRect returns.
BOOL CPrintJobProcessor::BEnableSurface(SURFOBJ* pso) {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::BEnableSurface";
  if (!Has(m_poBandInfo.get(), where, __LINE__, u"m_poBandInfo is NULL") ||
      !Has(m_pJobConfig.get(), where, __LINE__, u"m_pJobConfig is NULL") ||
      !Has(m_oDevices.DrawingTarget(), where, __LINE__, u"aVD is NULL")) {
    return FALSE;
  }
  CBandCutter cutter(*m_poBandInfo);
  cutter.SetUp(*m_pJobConfig, pso);
  m_oDevices.DrawingTarget()->SetBandRect(cutter.SurfaceRect());
  return TRUE;
}

// Readies the colour matchers and opens the data dump. Of these steps only a dump that does not
// open, or an exception, fails the document. The job identifier is not used.
BOOL CPrintJobProcessor::BStartDoc(LPCWSTR documentName, DWORD /*jobId*/) {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::BStartDoc";
  if (!Has(m_oDevices.Output(), where, __LINE__, u"m_pObjVirtualDevice is NULL") ||
      !Has(m_pDataDump.get(), where, __LINE__, u"m_pDataDump is NULL")) {
    return FALSE;
  }
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", FALSE, [&]() -> BOOL {
    // A matcher left without its dither or map (logged) converts colours plainly: the document
    // still prints.
    static_cast<void>(LoadColorMatching());
    // The processor only keeps the name; nothing reads it back whole.
    if (documentName) static_cast<void>(QXStr::QXWcsCpy(m_wszDocumentName, DocumentNameChars, documentName));
    if (!m_pDataDump->Open()) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"Cannot open data dump");
      return FALSE;
    }
    // The devices get the dump only after it has opened, so a failed start leaves them without
    // this link.
    m_oDevices.SetDataDump(m_pDataDump.get());
    m_bReset = FALSE;
    return TRUE;
  });
}

// Sets the dithers first and then the colour maps, in the order text, graphics, photo, so that a
// later matcher can share what an earlier one loaded. With dithers 1, 1 and 2, graphics attaches
// to the text dither and photo loads its own. The first failure ends the work, and the matchers
// after it keep what they had.
BOOL CPrintJobProcessor::LoadColorMatching() {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::LoadColorMatching";
  if (!m_pJobConfig) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pJobConfig is NULL");
    return FALSE;
  }
  const TColorSettings& colour = m_pJobConfig->ColorSettings();
  m_oTextMatcher.SetMode(colour.dwColorMapOption);
  m_oGraphicsMatcher.SetMode(colour.dwColorMapOption);
  // Photos do not follow the colour map option that text and graphics take; their mode is fixed at
  // 0.
  m_oPhotoMatcher.SetMode(0);

  if (!m_oTextMatcher.SetDither(colour.dwTextDither)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"Text SetDither failed");
    return FALSE;
  }
  if (colour.dwGraphicsDither == colour.dwTextDither) {
    m_oGraphicsMatcher.AttachDither(m_oTextMatcher.GetDither());
  } else if (!m_oGraphicsMatcher.SetDither(colour.dwGraphicsDither)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"Graphics SetDither failed");
    return FALSE;
  }
  if (colour.dwPhotoDither == colour.dwTextDither) {
    // By now the graphics dither is settled, whether loaded or shared, so it can be offered to
    // photo as the second choice.
    m_oPhotoMatcher.AttachDither(m_oTextMatcher.GetDither());
  } else if (colour.dwPhotoDither == colour.dwGraphicsDither) {
    m_oPhotoMatcher.AttachDither(m_oGraphicsMatcher.GetDither());
  } else if (!m_oPhotoMatcher.SetDither(colour.dwPhotoDither)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"Photo SetDither failed");
    return FALSE;
  }

  // A map is named by its number and built with the matcher's intensity as its gamma; matchers
  // asking for the same pair share one map.
  const BOOL gray = m_pJobConfig->IsGrayscale() ? TRUE : FALSE;
  _TCurveParameters curves;
  curves.sGammaPercent = static_cast<SHORT>(colour.awColorMapParameters[0]);
  curves.sContrastPercent = static_cast<SHORT>(colour.awColorMapParameters[1]);
  // The parameters lie in one array: gamma at index 0, contrast at 1 and the three scales at 2 to
  // 4.
  for (int i = 0; i < 3; ++i) curves.asScalePercent[i] = static_cast<SHORT>(colour.awColorMapParameters[2 + i]);
  // Builds a map for one matcher. The grey setting and the curves are the same for the three kinds
  // of object, so only the map number and the intensity tell two requests apart.
  auto load = [&](CColorMatcher& matcher, WORD mapNumber, WORD intensity) {
    _TColorMapSettings request;
    request.dwMapNumber = mapNumber;
    request.bGray = gray;
    return matcher.SetColorMap(request, intensity, curves, FALSE);
  };
  if (!load(m_oTextMatcher, colour.wTextColorMap, colour.wTextIntensity)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"SetColorMap failed for Text");
    return FALSE;
  }
  // Both values have to match. Text with map 3 at intensity 50 and graphics with map 3 at
  // intensity 60 need two maps, because the intensity goes into building the map.
  const bool graphicsAsText =
      colour.wGraphicsColorMap == colour.wTextColorMap && colour.wGraphicsIntensity == colour.wTextIntensity;
  if (graphicsAsText) {
    m_oGraphicsMatcher.AttachColorMap(m_oTextMatcher.GetColorMap(), gray, FALSE);
  } else if (!load(m_oGraphicsMatcher, colour.wGraphicsColorMap, colour.wGraphicsIntensity)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"SetColorMap failed for Graphics");
    return FALSE;
  }
  // Text is tried before graphics; when all three ask for the same pair, photo shares the text map
  // directly.
  if (colour.wPhotoColorMap == colour.wTextColorMap && colour.wPhotoIntensity == colour.wTextIntensity) {
    m_oPhotoMatcher.AttachColorMap(m_oTextMatcher.GetColorMap(), gray, FALSE);
  } else if (colour.wPhotoColorMap == colour.wGraphicsColorMap && colour.wPhotoIntensity == colour.wGraphicsIntensity) {
    m_oPhotoMatcher.AttachColorMap(m_oGraphicsMatcher.GetColorMap(), gray, FALSE);
  } else if (!load(m_oPhotoMatcher, colour.wPhotoColorMap, colour.wPhotoIntensity)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"SetColorMap failed for photo");
    return FALSE;
  }
  return TRUE;
}

// Looks the entry point up by index and calls it with the surface alone. The cast fits only hooks
// of that signature, such as DrvStartPage and DrvSendPage, so an index of a hook with other
// parameters must not be passed. A missing record counts like a missing entry point.
BOOL CPrintJobProcessor::CallUnidrv(DWORD index, SURFOBJ* pso) {
  const _TOemPdev* record = Record();
  const auto entry = record ? reinterpret_cast<PFN_DrvPage>(record->m_apfnUnidrvHooks[index]) : nullptr;
  // A core driver without an entry point for the call has nothing of its own to do there: the page
  // goes on, as in the entry hooks.
  if (!entry) {
    ZLogMessage(LogLevel::Verbose, u"CPrintJobProcessor::CallUnidrv", __LINE__, u"No core driver entry point %d",
                index);
    return TRUE;
  }
  return entry(pso);
}

// Cuts the page afresh for this surface and gives the drawing target the current band. The band
// info and the job configuration are dereferenced before any test, so the caller must have checked
// both.
BOOL CPrintJobProcessor::SetDrawingTargetBand(LPCWSTR where, int line, SURFOBJ* pso) {
  CBandCutter cutter(*m_poBandInfo);
  cutter.SetUp(*m_pJobConfig, pso);
  if (!Has(m_oDevices.DrawingTarget(), where, line, u"pVD is NULL")) return FALSE;
  m_oDevices.DrawingTarget()->SetBandRect(cutter.BandRect());
  return TRUE;
}

// The band rectangle is set before the output device starts the page, and the page is not started
// if there is no drawing target. The output device and the record must have been checked by the
// caller.
BOOL CPrintJobProcessor::StartDevicePage(LPCWSTR where, SURFOBJ* pso) {
  if (!SetDrawingTargetBand(where, __LINE__, pso)) return FALSE;
  return m_oDevices.Output()->StartPage(Record()->m_dwPageCount);
}

// Sends the job, document and page commands in that order, then lets the core driver and the
// output device start the page. The page count must already include this page: the null data
// depends on the count being 1, and the device gets it as the page's number.
BOOL CPrintJobProcessor::BStartPage(SURFOBJ* pso) {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::BStartPage";
  if (!Has(m_poBandInfo.get(), where, __LINE__, u"m_poBandInfo is NULL") || !HasPageMembers(where, __LINE__)) {
    return FALSE;
  }
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught, returning FALSE", FALSE,
                  [&]() -> BOOL {
                    _TOemPdev& record = *Record();
                    // The null data goes ahead of the job's first commands: the job output keeps them in order.
                    if (record.m_dwPageCount == 1) m_oDevices.Output()->SendNullData2Device();
                    // Both phases count as sent once tried, so that a later page goes on from there.
                    const BOOL jobSent = ProcessStartJobCommands();
                    // Runs even when the job commands failed. Joining the two calls with && would
                    // skip it, and the document commands would then go out with a later page.
                    const BOOL documentSent = ProcessStartDocCommands();
                    if (!jobSent || !documentSent) {
                      ZLogMessage(LogLevel::Error, where, __LINE__, u"Sending page commands failed");
                      return FALSE;
                    }
                    BOOL result = TRUE;
                    // A following page with margins removed goes on without page commands or the
                    // core driver's start of page, but its device page can still be started below.
                    if (!m_pJobConfig->isNotFirstPageWithRMBPEnabled()) {
                      if (!ProcessStartPageCommands()) {
                        ZLogMessage(LogLevel::Error, where, __LINE__, u"Sending page commands failed");
                        return FALSE;
                      }
                      // Cleared only once the page commands went out; if they fail, the page
                      // returns above with the flag still as it was.
                      record.m_dwFirstPageFlag = 0;
                      result = CallUnidrv(INDEX_DrvStartPage, pso);
                    }
                    // Object mode has no separate start of banding to wait for, so the device page
                    // starts here. Other modes start it in BStartBanding, unless the job is
                    // already in the banding state.
                    if (m_pJobConfig->Mode().IsObject() || m_dwState == JobState_Banding)
                      result = StartDevicePage(where, pso);
                    return result;
                  });
}

BOOL CPrintJobProcessor::BStartBanding(SURFOBJ* pso, POINTL* pptl) {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::BStartBanding";
  if (!Has(m_pDataDump.get(), where, __LINE__, u"m_pDataDump is NULL") ||
      !Has(pptl, where, __LINE__, u"pptl is NULL") ||
      !Has(m_poBandInfo.get(), where, __LINE__, u"m_poBandInfo is NULL") || !HasSettings(where, __LINE__)) {
    return FALSE;
  }
  // Stored ahead of the state check, so the origin changes even when the call is then turned down.
  m_poBandInfo->lOriginX = pptl->x;
  m_poBandInfo->lOriginY = pptl->y;
  // Banding can begin only on a started page; in another state the call fails without a log line.
  if (m_dwState != JobState_PageStarted) return FALSE;
  if (!Has(m_oDevices.Output(), where, __LINE__, u"m_pObjVirtualDevice is NULL")) return FALSE;
  return StartDevicePage(where, pso);
}

// Sends the band just drawn, moves on to the next and reports its origin. The cutter is not set up
// again: it continues from the position kept in m_poBandInfo. On a 600-row page with 300-row
// bands, the first call gives the origin (0,300); the second finds no band left, gives (-1,-1) and
// has the core driver send the page.
BOOL CPrintJobProcessor::BNextBand(SURFOBJ* pso, POINTL* pptl) {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::BNextBand";
  if (!Has(m_poBandInfo.get(), where, __LINE__, u"m_poBandInfo is NULL") || !HasSettings(where, __LINE__)) return FALSE;
  _TOemPdev& record = *Record();
  const JobMode& mode = m_pJobConfig->Mode();
  // A band that could not be sent fails the page: the bands after it would print with a gap.
  if (mode.IsPrintingPass() && m_oDevices.FrameBuffer()) {
    m_oDevices.FrameBuffer()->SetBandSurface(pso);
    // The band's rows may be made white as they are sent when the frame buffer starts the next
    // band itself and no preview reads the band after it was sent.
    const bool capturing = record.m_pPreviewCapture && mode.CapturesBands();
    const BOOL leaveWhite = !capturing && m_oDevices.DrawingTarget() == m_oDevices.FrameBuffer();
    // Without a band output nothing is sent, yet the bands are still stepped through. The photo
    // matcher is handed over only for a greyscale job.
    if (m_oDevices.BandOutput() &&
        !m_oDevices.FrameBuffer()->SendBand(m_oDevices.BandOutput(),
                                            m_pJobConfig->IsGrayscale() ? &m_oPhotoMatcher : nullptr, leaveWhite)) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"The band could not be sent");
      return FALSE;
    }
  }
  CBandCutter cutter(*m_poBandInfo);
  cutter.Next();
  if (!Has(m_oDevices.DrawingTarget(), where, __LINE__, u"aVD is NULL")) return FALSE;
  const RECTL rect = cutter.BandRect();
  // The target moves on only after the send, because SendBand is given no rectangle and works on
  // the band the frame buffer still holds.
  m_oDevices.DrawingTarget()->SetBandRect(rect);
  if (pptl) {
    pptl->x = rect.left;
    pptl->y = rect.top;
  }
  // True when no band is left, not while the last one is being drawn: pso still shows the final
  // band, which the preview takes below with this mark.
  const bool lastBand = CBandCutter::IsEnd(rect);
  if (record.m_pPreviewCapture && mode.CapturesBands()) {
    // The preview is a copy beside the job: a band it could not take changes nothing printed.
    static_cast<void>(record.m_pPreviewCapture->OEMPPDumpBand(pso, &record, lastBand ? TRUE : FALSE,
                                                              m_pJobConfig->IsGrayscale() ? TRUE : FALSE));
  }
  if (lastBand) return CallUnidrv(INDEX_DrvSendPage, pso);
  return TRUE;
}

BOOL CPrintJobProcessor::BSendPage(SURFOBJ* pso) {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::BSendPage";
  if (!HasPageMembers(where, __LINE__)) return FALSE;
  const _TOemPdev& record = *Record();
  DWORD copies = 1;
  BOOL sent = TRUE;
  if (m_pJobConfig->Mode().IsPrintingPass()) {
    // A band count of 0 means the page was not cut into bands, so its one surface is still unsent.
    // The bands of a cut page went out in BNextBand and must not be sent twice.
    if (m_oDevices.BandOutput() && m_poBandInfo && m_poBandInfo->lBandCount == 0 && m_oDevices.FrameBuffer()) {
      m_oDevices.FrameBuffer()->SetBandSurface(pso);
      if (!m_oDevices.FrameBuffer()->SendBand(m_oDevices.BandOutput(), &m_oPhotoMatcher)) {
        ZLogMessage(LogLevel::Error, where, __LINE__, u"The page's band could not be sent");
        sent = FALSE;
      }
    }
    if (!record.m_pSecondHelper) {
      DWORD needed = 0;
      m_pJobConfig->GetUnidrvCopies(&copies, &needed);
    }
    // A count of 0 is passed on only when the copies are made by job language; otherwise it
    // becomes 1. With a second helper the core driver is not asked and the count stays 1.
    if (record.m_eCopiesMode != kCopiesByJobLanguage && copies == 0) copies = 1;
  }
  // Comes last, so a collated job ends each page with one copy whatever was read before: 5 becomes
  // 1, and so does 0.
  if (m_pDevObj && m_pDevObj->pPublicDM && m_pDevObj->pPublicDM->dmCollate == DMCOLLATE_TRUE) copies = 1;
  // The page is ended even when its band failed, so that the device and the output finish it; the
  // failure is kept in sent and returned below.
  const BOOL ended = m_oDevices.Output()->EndPage(copies, record.m_bRemoveMarginBWPages, record.m_bPrintArea);
  // A hand-over that failed is kept by the data dump and looked at next.
  static_cast<void>(m_oOutput.EndPage());
  return sent && ended && AllPageDataHandedOver(where, __LINE__);
}

// The output buffer drops the bytes it could not hand to the platform and carries on; a page or a
// document that lost some is not printed whole, and fails.
BOOL CPrintJobProcessor::AllPageDataHandedOver(LPCWSTR where, int line) const {
  if (!m_pDataDump->HasFailed()) return TRUE;
  ZLogMessage(LogLevel::Error, where, line, u"Page data could not be handed to the spooler");
  return FALSE;
}

// Closes the data dump, lets go of the colour tables and sends the end-of-job commands, in that
// order, so the page data is handed over before the job ends.
BOOL CPrintJobProcessor::BEndDoc() {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::BEndDoc";
  if (!HasPageMembers(where, __LINE__)) return FALSE;
  if (!m_bReset) m_oDevices.Output()->ReleaseDataDump();
  m_pDataDump->Close();
  // Asked after Close, so that a failure while closing counts too, and kept for later, so that the
  // end-of-job commands still go out when page data was lost.
  const BOOL handedOver = AllPageDataHandedOver(where, __LINE__);
  // Attaching null makes the matchers let go of dithers and maps they may share; the next
  // BStartDoc loads them again.
  m_oTextMatcher.AttachDither(nullptr);
  m_oGraphicsMatcher.AttachDither(nullptr);
  m_oPhotoMatcher.AttachDither(nullptr);
  m_oTextMatcher.AttachColorMap(nullptr, FALSE, FALSE);
  m_oGraphicsMatcher.AttachColorMap(nullptr, FALSE, FALSE);
  m_oPhotoMatcher.AttachColorMap(nullptr, FALSE, FALSE);
  if (!ProcessEndJobCommands()) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"Sending end job commands failed");
    return FALSE;
  }
  // Back to 0, so that the first page of the next document counts as 1 and the null data is sent
  // again. If the end-of-job commands fail, the count is left alone.
  Record()->m_dwPageCount = 0;
  return handedOver;
}
