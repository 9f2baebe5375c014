/*
 * Sets up the job processor of a new device and answers the platform's questions on resolution,
 * paper geometry and band height. OEMEnablePDEV reads the settings from the devmode, may rewrite
 * the GDIINFO, and hands over a filled processor. OEMGetPDEVAdjustment works without that
 * processor, from the devmode's private block and a paper handler made for the call.
 * ComputeBandHeight does need it, through pdevOEM: it takes the page size, or the paper size for
 * unscaled roll jobs, and divides the rows by the count from BGetNumberofBands.
 */
#include "commonrenderextn/processor/PdevSetup.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <utility>

#include "common/data/FailedReadWatch.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/devmode/TPrivateDm.h"
#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/job/CPaperHandler.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"
#include "commonrenderextn/settings/CCrZoruSettingsManager.h"
#include "commonrenderextn/settings/PdevCodes.h"

namespace {

constexpr LPCWSTR kEnablePdev = u"OEMEnablePDEV";
constexpr LPCWSTR kAdjustment = u"OEMGetPDEVAdjustment";
constexpr LPCWSTR kBands = u"BGetNumberofBands";
constexpr DWORD kAdjustGraphicsResolution = 4;
constexpr DWORD kAdjustImageableOriginArea = 8;
constexpr DWORD kAdjustPhysicalPaperSize = 16;
constexpr DWORD kUnscaled = 100;
constexpr DWORD kBandRowMultiple = 16;
constexpr double kBandBytesCap = 134217728.0;  // 2^27
constexpr double kFirstMemoryShare = 30.0;     // per cent

// The settings read, the GDIINFO rewritten when the job prints as objects in its rendering pass,
// and the language handed back; false after the failure's log line.
bool ReadPdevSettings(CCrZoruSettingsManager& manager, PDEVOBJ pdevobj, GDIINFO* pGdiInfo, LONG* pdlType) {
  // Init has to come first, since the reads and exports below work on the settings it loads from
  // the device.
  if (!manager.Init(pdevobj)) {
    ZLogMessage(LogLevel::Error, kEnablePdev, __LINE__, u"commonRenderZoruSettingsManager.Init(m_pDevObj) failed.");
    return false;
  }
  if (!manager.GetEnum(EKeyEnum_SdPdlType, pdlType)) {
    ZLogMessage(LogLevel::Error, kEnablePdev, __LINE__,
                u"commonRenderZoruSettingsManager.GetEnum(EKeyEnum_SdPdlType, &pdlType) failed.");
    return false;
  }
  // For any other language the GDIINFO stays as the platform filled it, and the print mode is not
  // read.
  if (*pdlType != kPdlQxGl2) return true;
  LONG printMode = kSendJobAsBitmapPreset;
  if (!manager.GetEnum(EKeyEnum_LfSendJobAsBitmap, &printMode)) {
    ZLogMessage(LogLevel::Error, kEnablePdev, __LINE__,
                u"commonRenderZoruSettingsManager.GetEnum(EKeyEnum_LfSendJobAsBitmap, &printMode) failed.");
    return false;
  }
  bool renderPass = true;
  if (!manager.GetBool(EKeyBool_RenderPass, &renderPass)) return false;
  // A device the print processor set up for the paper printed on keeps that paper's geometry: the
  // print processor enlarges or reduces the page onto it, in both modes. The colour count the
  // application needs is still given.
  const auto* block = static_cast<const _TPrivateDm*>(pdevobj->pOEMDM);
  // A missing private block counts as a device without the flag, so the full export below can
  // still run.
  const bool playedOnPrintedPaper = block && (block->dwFlags & PRIVATEDM_FLAG_KEEP_MARGINS) != 0;
  // A job sent as a bitmap, or a pass that does not render, keeps the platform's surface
  // untouched, colour count included.
  if (SendsJobAsBitmap(printMode) || !renderPass) return true;
  if (playedOnPrintedPaper) {
    if (manager.ExportColorCountToGdiInfo(pGdiInfo)) return true;
    ZLogMessage(LogLevel::Error, kEnablePdev, __LINE__,
                u"commonRenderZoruSettingsManager.ExportColorCountToGdiInfo(pGdiInfo) failed.");
    return false;
  }
  if (!manager.ExportToGdiInfo(pGdiInfo)) {
    ZLogMessage(LogLevel::Error, kEnablePdev, __LINE__,
                u"commonRenderZoruSettingsManager.ExportToGdiInfo(pGdiInfo) failed.");
    return false;
  }
  return true;
}

// The size must match exactly; a larger buffer is refused like a smaller one, because the caller
// would expect a different layout in it.
bool SizeIs(DWORD cbBuffer, DWORD expected, LPCWSTR failure) {
  if (cbBuffer == expected) return true;
  ZLogMessage(LogLevel::Error, kAdjustment, __LINE__, failure);
  return false;
}

}  // namespace

// Until the final release the processor is owned here, so each early return destroys it. The
// settings are read before VInitJobProcessor because the language they give is one of its
// arguments. The settings manager dies when this call returns, so the processor must not keep a
// pointer to it.
CPrintJobProcessor* OEMEnablePDEV(PDEVOBJ pdevobj, PWSTR pPrinterName, GDIINFO* pGdiInfo, DEVINFO* pDevInfo,
                                  IPrintOemDriverUni* pOEMHelp, DRVENABLEDATA* pded) {
  if (!pPrinterName || !pGdiInfo || !pDevInfo || !pded || !pOEMHelp) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // Many a reader of the product data takes a failed read for a missing row and its setting for
  // the default: a job whose settings could not be read whole would print other settings.
  const FailedReadWatch failedReads;
  // An exception runs up to the callback object, which answers the platform.
  auto processor = std::make_unique<CPrintJobProcessor>(pdevobj, pOEMHelp);
  auto manager = std::make_unique<CCrZoruSettingsManager>();
  LONG pdlType = 0;
  if (!ReadPdevSettings(*manager, pdevobj, pGdiInfo, &pdlType)) return nullptr;
  processor->VInitJobProcessor(pGdiInfo, pDevInfo, pded, manager.get(), static_cast<DWORD>(pdlType));
  CJobSettings* settings = processor->GetJobConfig();
  if (!settings) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // Asked only after VInitJobProcessor, so that failed reads during the processor's set-up count
  // as well as those in ReadPdevSettings.
  if (failedReads.Failed()) {
    ZLogMessage(LogLevel::Error, kEnablePdev, __LINE__, u"The job's settings could not be read whole");
    SetLastError(ERROR_READ_FAULT);
    return nullptr;
  }
  // The bit is written in both branches, because pDevInfo may arrive with it already set or clear.
  if (settings->isRAWModeSpoolingEnabled()) {
    ZLogMessage(LogLevel::General, kEnablePdev, __LINE__, u"Enabling RAW spooling.");
    pDevInfo->flGraphicsCaps |= GCAPS_DONTJOURNAL;
  } else {
    ZLogMessage(LogLevel::General, kEnablePdev, __LINE__, u"Enabling EMF spooling.");
    pDevInfo->flGraphicsCaps &= ~static_cast<FLONG>(GCAPS_DONTJOURNAL);
  }
  // Ownership passes to the caller, which must delete the processor.
  return processor.release();
}

HRESULT OEMGetPDEVAdjustment(PDEVOBJ pdevobj, DWORD dwPDEVAdjustType, PVOID pBuf, DWORD cbBuffer,
                             BOOL* pbAdjustmentDone) {
  ZLogMessage(LogCategory::UndrvEntry, kAdjustment, __LINE__, u"Entering");
  // The work sits in a lambda so that its many returns all lead to the one closing log line.
  const HRESULT result = [&]() -> HRESULT {
    if (!pdevobj || !pBuf || !pbAdjustmentDone) {
      ZLogMessage(LogLevel::Error, kAdjustment, __LINE__, u"pdevobj, pBuf or pbAdjustmentDone is NULL");
      return S_FALSE;
    }
    // Exceptions are turned into E_FAIL here, so none thrown by the work inside leaves through the
    // platform's call.
    return CaughtAs(kAdjustment, __LINE__, LogLevel::Exception, u"General Exception caught", E_FAIL, [&]() -> HRESULT {
      if (!IsPrivateDevmodeValid(pdevobj->pPublicDM)) {
        ZLogMessage(LogLevel::Error, kAdjustment, __LINE__, u"Incoming Public devmode is invalid");
        return S_FALSE;
      }
      const auto* block = static_cast<const _TPrivateDm*>(pdevobj->pOEMDM);
      if (!block) {
        ZLogMessage(LogLevel::Error, kAdjustment, __LINE__, u"Incoming Private devmode is invalid");
        return S_FALSE;
      }
      // The checksum is tested before the block's flags or resolution are used, so a damaged block
      // cannot steer the answer.
      if (!IsPrivateDmChecksumValid(block)) {
        ZLogMessage(LogLevel::Error, kAdjustment, __LINE__, u"Incoming Private devmode checksum is invalid");
        return S_FALSE;
      }
      // The flag selects the geometry of the paper printed on; without it the answers describe the
      // source paper.
      const bool keepTarget = (block->dwFlags & PRIVATEDM_FLAG_KEEP_MARGINS) != 0;
      DWORD* out = static_cast<DWORD*>(pBuf);
      switch (dwPDEVAdjustType) {
        case kAdjustGraphicsResolution: {
          if (!SizeIs(cbBuffer, 8, u"cbBuffer invalid for PDEV_ADJUST_GRAPHICS_RESOLUTION_TYPE call")) return S_FALSE;
          // The block's own values are the fallback. The handler writes to a separate variable, so
          // a failed retrieval cannot leave this pair half overwritten.
          SIZEL resolution = {static_cast<LONG>(block->dwHorzResolution), static_cast<LONG>(block->dwVertResolution)};
          CPaperHandler handler;
          SIZEL fromSettings = {};
          if (SUCCEEDED(handler.RetrieveResolution(&fromSettings, pdevobj, nullptr))) resolution = fromSettings;
          out[0] = static_cast<DWORD>(resolution.cx);
          out[1] = static_cast<DWORD>(resolution.cy);
          break;
        }
        case kAdjustImageableOriginArea: {
          if (!SizeIs(cbBuffer, 16, u"cbBuffer invalid for PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA_TYPE call")) {
            return S_FALSE;
          }
          RECTL margins = {};
          SIZEL area = {};
          CPaperHandler handler;
          if (SUCCEEDED(handler.Init(pdevobj))) {
            if (keepTarget) {
              // Each getter refuses only a missing out value, which these never are.
              static_cast<void>(handler.GetTargetPaperPrintableArea(&area));
              static_cast<void>(handler.GetTargetPaperMargins(&margins));
            } else {
              // Each getter refuses only a missing out value, which these never are.
              static_cast<void>(handler.GetSrcPaperPrintableArea(&area));
              static_cast<void>(handler.GetSrcPaperMargins(&margins));
            }
          }
          // The four values are the origin (left, top) followed by the extent (width, height), not
          // the corners of a rectangle.
          out[0] = static_cast<DWORD>(margins.left);
          out[1] = static_cast<DWORD>(margins.top);
          out[2] = static_cast<DWORD>(area.cx);
          out[3] = static_cast<DWORD>(area.cy);
          break;
        }
        case kAdjustPhysicalPaperSize: {
          if (!SizeIs(cbBuffer, 8, u"cbBuffer invalid for PDEV_ADJUST_PHYSICAL_PAPER_SIZE_TYPE call")) return S_FALSE;
          SIZEL size = {};
          CPaperHandler handler;
          if (SUCCEEDED(handler.Init(pdevobj))) {
            if (keepTarget) {
              // Each getter refuses only a missing out value, which these never are.
              static_cast<void>(handler.GetTargetPaperPhysicalSize(CPaperHandler::UnitDevicePixels, &size));
            } else {
              static_cast<void>(handler.GetSrcPaperPhysicalSize(&size));
            }
          }
          out[0] = static_cast<DWORD>(size.cx);
          out[1] = static_cast<DWORD>(size.cy);
          break;
        }
        // pbAdjustmentDone is left untouched here and on the other refusals; it is set only once
        // the buffer has been filled.
        default:
          return S_FALSE;
      }
      *pbAdjustmentDone = TRUE;
      return S_OK;
    });
  }();
  ZLogMessage(LogLevel::Verbose, kAdjustment, __LINE__, u"Exiting");
  return result;
}

// The page's bytes give a band count, and the rows are shared out among the bands and rounded down
// to a multiple of 16. A page of 1000 bytes by 1000 rows cut into 2 bands gives 500 rows, hence
// 496. On false the output is not written.
bool ComputeBandHeight(PDEVOBJ pdevobj, DWORD dwPageWidthBytes, DWORD dwPageHeight, DWORD dwMaxHeight,
                       DWORD* pdwBandHeight) {
  static constexpr LPCWSTR where = u"OEMSetBandSize";
  if (!pdevobj || !pdwBandHeight) return false;
  // Held in 64 bits because the products of resolution and paper size below can exceed 32 bits.
  ULONGLONG width = dwPageWidthBytes;
  ULONGLONG height = dwPageHeight;
  const auto* processor = static_cast<const CPrintJobProcessor*>(pdevobj->pdevOEM);
  const CJobSettings* settings = processor ? processor->GetJobConfig() : nullptr;
  const _TOemPdev* record = settings ? settings->OemPdev() : nullptr;
  // For an unscaled roll job the size of the paper replaces the page size passed in. If the
  // processor, its settings or the record is missing, the passed values stand.
  if (pdevobj->pPublicDM && record &&
      (record->m_ePaperCategory == kPaperCategoryRoll || record->m_ePaperCategory == kPaperCategoryOtherRoll) &&
      record->m_dwScalingPercentage == kUnscaled) {
    const ULONGLONG resolution =
        settings->GdiInfo().ulLogPixelsX ? settings->GdiInfo().ulLogPixelsX : kDefaultResolution;
    // Microns divided by 100 are tenths of a millimetre, and an inch has 254 of them. A height of
    // 508000 becomes 5080, and at 300 dots per inch 300 * 5080 / 254 gives 6000 rows.
    ULONGLONG paperWidth = record->m_dwPaperWidthMicrons / 100;
    ULONGLONG paperHeight = record->m_dwPaperHeightMicrons / 100;
    if (pdevobj->pPublicDM->dmOrientation == DMORIENT_LANDSCAPE) std::swap(paperWidth, paperHeight);
    height = resolution * paperHeight / 254;
    // The width is in bytes, like dwPageWidthBytes, at three bytes per dot.
    width = 3 * (resolution * paperWidth / 254);
  }
  DWORD bands = 0;
  if (!BGetNumberofBands(pdevobj, static_cast<float>(width) * static_cast<float>(height), &bands) || bands == 0) {
    return false;
  }
  // The maximum is applied before the rounding, so the result stays a multiple of 16: a maximum of
  // 100 gives 96. Clearing the low bits works only because kBandRowMultiple is a power of two.
  const ULONGLONG rows =
      std::min<ULONGLONG>(dwMaxHeight, height / bands) & ~static_cast<ULONGLONG>(kBandRowMultiple - 1);
  if (rows == 0) {
    // A band of no rows would leave the platform nothing to draw into.
    ZLogMessage(LogLevel::Error, where, __LINE__, u"No band of %d rows fits a page of %d rows in %d bands",
                kBandRowMultiple, static_cast<DWORD>(height), bands);
    return false;
  }
  *pdwBandHeight = static_cast<DWORD>(rows);
  return true;
}

// Divides the page by a share of the machine's memory, caps the band size, and proves the size by
// a trial allocation. The truncated quotient gets one band more, which brings a band back under
// the limit: a page of 2.5 shares gives n = 2 and so 3 bands of about 0.83 share each. A page that
// fits one share gives 2 bands.
bool BGetNumberofBands(PDEVOBJ pdevobj, float total, DWORD* bandCount) {
  if (!pdevobj || !pdevobj->pdevOEM || !bandCount) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  MEMORYSTATUS status = {};
  status.dwLength = sizeof(status);
  GlobalMemoryStatus(&status);
  const double memory = static_cast<double>(status.dwTotalPhys);
  if (!(memory > 0)) return false;
  double share = kFirstMemoryShare;
  double previousSize = -1;
  for (;;) {
    double n = static_cast<double>(total) / (share / 100.0 * memory);
    // The range is tested before the conversion to LONG, which could not hold a larger quotient.
    // An oversized quotient becomes 1, and the cap below then works out the count from the total.
    n = (n < 1 || n > INT_MAX) ? 1 : static_cast<double>(static_cast<LONG>(n));
    double size = static_cast<double>(total) / n;
    // The count is worked out again to match the capped size: a page of 4 * 2^27 bytes gives n = 4
    // and so 5 bands.
    if (size > kBandBytesCap) {
      size = kBandBytesCap;
      n = static_cast<double>(static_cast<LONG>(static_cast<double>(total) / kBandBytesCap));
      if (n < 1) n = 1;
    }
    const size_t trial = static_cast<size_t>(size);
    // Without this test the loop could run forever. A page of 1000000 bytes that fits the share
    // has n = 1, and a smaller share may leave it there, so the same size would be tried again and
    // again. A capped size repeats in the same way.
    if (static_cast<double>(trial) == previousSize) return false;  // halving no longer changes the trial
    previousSize = static_cast<double>(trial);
    // A trial allocation only: a block that cannot be had halves the share of memory asked for.
    if (!std::unique_ptr<BYTE[]>(new (std::nothrow) BYTE[trial])) {
      ZLogMessage(LogLevel::Exception, kBands, __LINE__, u"General Exception caught. Bad alloc");
      share /= 2;
      continue;
    }
    *bandCount = static_cast<DWORD>(n) + 1;
    return true;
  }
}
