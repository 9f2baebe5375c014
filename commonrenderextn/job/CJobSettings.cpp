/*
 * Holds the settings of one print job and works out from them the page's size, resolution and
 * rotation. VInitPDEV drives the set-up: the record is filled from the settings manager,
 * auto-rotate is run, and then the surface is either recomputed for object mode or measured as the
 * platform made it. The later queries on extents, margins, rotation and page position read what
 * this left in m_poempdev, m_GdiInfo, m_tResolution and m_pPageGeometry. Paper is handled in
 * tenths of a millimetre, the record's sizes in micrometres and scaling factors in thousandths.
 */
#include "commonrenderextn/job/CJobSettings.h"

#include <winspool.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "common/devmode/PrivateDmBlock.h"
#include "common/devmode/TPrivateDm.h"
#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/ownership/ScopeExit.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "commonrenderextn/job/CAutoRotateRender.h"
#include "commonrenderextn/output/COrderedDriverCmds.h"
#include "commonrenderextn/settings/CCrZoruSettingsManager.h"
#include "commonrenderextn/settings/PdevCodes.h"
#include "commonrenderextn/settings/SaturatedLong.h"

namespace {

// Factors are in thousandths: 1000 is full size and 500 is half.
constexpr LONG kUnscaled = 1000;
constexpr DWORD kScaleTypeNone = 0;
constexpr DWORD kScaleTypeCentred = 1;
constexpr DWORD kScaleTypeScaled = 2;
constexpr DWORD kScaleTypeOtherPaper = 3;
constexpr short kPublicCustomPaperSize = 256;
// The longest side, in pixels after division, that a scaled page may have. The next constant takes
// its place for pages that are not scaled.
constexpr LONG kOutputDivisorLimit = 16000;
constexpr LONG kUnlimitedDivisorLimit = 0x10000000;
constexpr WORD kFullIntensity = 100;

// MulDiv on values that may not fit its 32-bit arguments.
LONG MulDivClamped(int64_t number, int64_t numerator, int64_t denominator) {
  return MulDiv(SaturatedLong(number), SaturatedLong(numerator), SaturatedLong(denominator));
}

// Tenths of a millimetre to pixels, rounded up; nothing below zero.
LONG TenthsToPixels(LONG tenths, LONG dpi) {
  if (tenths <= 0) return 0;
  // One inch is 254 tenths of a millimetre. 2100 tenths at 600 dpi are 4960.6 pixels, and (2100 *
  // 600 + 253) / 254 gives 4961. The product is formed in 64 bits because large paper at a high
  // resolution would overflow a LONG.
  return SaturatedLong((static_cast<int64_t>(tenths) * dpi + 253) / 254);
}

// Pixels to tenths of a millimetre, rounded.
LONG PixelsToTenths(int64_t pixels, LONG dpi) { return SaturatedLong((pixels * 254 + dpi / 2) / dpi); }

// Callers divide by this value, so a resolution of 0 is replaced by the default.
LONG OrDefaultResolution(ULONG dpi) { return dpi == 0 ? kDefaultResolution : SaturatedLong(int64_t{dpi}); }

}  // namespace

// Memory from LocalAlloc has to go back through LocalFree, not delete; the form list in
// PaperSizeFromForms is held with this deleter.
void CJobSettings::LocalFreeDeleter::operator()(void* block) const { LocalFree(block); }

CJobSettings::CJobSettings(PDEVOBJ pdevobj, IPrintOemDriverUni* pOEMHelp)
    : m_GdiInfo{},
      m_pDevObj(pdevobj),
      m_pOEMHelp(pOEMHelp),
      m_pSecondHelper(nullptr),
      m_tResolution{1, kDefaultResolution, kDefaultResolution},
      m_wResolutionRatio(1),
      m_tColor{} {
  static constexpr LPCWSTR where = u"CJobSettings::CJobSettings";
  ZLogMessage(LogLevel::Verbose, where, __LINE__, u"Entering");
  // The record starts zeroed, so the fields have defined values even if the later export fails.
  // Without memory for it the constructor throws and no object exists.
  m_poempdev.reset(static_cast<_TOemPdev*>(LocalAlloc(LMEM_ZEROINIT, sizeof(_TOemPdev))));
  if (!m_poempdev) ThrowVOZException(where, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  DecideMode();
}

CJobSettings::~CJobSettings() { ZLogMessage(LogLevel::Verbose, u"CJobSettings::~CJobSettings", __LINE__, u"Entering"); }

// m_mode is worked out from the record and does not follow later changes to it. It has to be
// decided again whenever the record has been refilled, as after the export and in VResetSettings.
void CJobSettings::DecideMode() {
  if (m_poempdev) m_mode = JobMode::Of(*m_poempdev);
}

// A decision made with missing input still counts here; only ZORU_FAILURE and a turn of 0 mean no.
// Before auto-rotate has been created the answer is false.
bool CJobSettings::TurnedByAutoRotate() const {
  DWORD turn = 0;
  return m_autoRotateRender && m_autoRotateRender->GetRotateDecision(&turn) != ZORU_FAILURE && turn == 1;
}

// The order matters: the platform's GDIINFO is copied first, the record is filled next, and the
// surface comes last because its size depends on the mode, the scaling and the auto-rotate
// decision found on the way.
void CJobSettings::VInitPDEV(GDIINFO* pGdiInfo, const DRVENABLEDATA* pUnidrvEnableData,
                             CCrZoruSettingsManager* pManager, DWORD languageType) {
  if (pGdiInfo) m_GdiInfo = *pGdiInfo;
  // A failed set-up leaves the record's settings as far as they came; the PDEV still prints.
  BInitOEMPDEVAndCommandList(pGdiInfo, pManager, languageType);
  if (m_pDevObj && m_poempdev) {
    SaveUnidrvHooks(pUnidrvEnableData);
    _TOemPdev& record = *m_poempdev;
    // These job fields are set after the export, so whatever the export wrote into them does not
    // survive.
    record.m_dwPageCount = 0;
    record.m_dwFirstPageFlag = 1;
    record.m_ePrintEnvironment = 0;
    record.m_dwJobState = 0;
    record.m_dwPageBandCount = 0;
    record.m_pOEMHelp = m_pOEMHelp;
    record.m_pSecondHelper = m_pSecondHelper;
    record.m_wszDocumentName[0] = 0;
    record.m_dwBandDirection = 0;
  }
  InitColorSettings();
  // A page the print processor enlarges or reduces is drawn on the surface as the platform made it
  // for the paper printed on, as the bands are: the driver's own factor would scale it twice.
  if (languageType != kPdlPostScript && m_mode.IsObject() && !m_mode.IsPreviewPass() && !PlayedOnPrintedPaper()) {
    VInitGDIINFO(pGdiInfo);
  } else {
    ComputeOutputResolutionFromSurface();
    // The resolution was computed from the device's own surface just above. Scaling down to the
    // preview comes after that, so m_tResolution keeps describing the device and not the preview.
    if (m_mode.IsObject() && m_mode.IsPreviewPass()) ScaleSurfaceToPreview(pGdiInfo);
  }
}

// Shrinks the surface's measures to the preview resolution, rounding to the nearest pixel. From
// 600 to 150 dpi, 4961 pixels become (4961 * 150 + 300) / 600 = 1240.
void CJobSettings::ScaleSurfaceToPreview(GDIINFO* pGdiInfo) {
  if (!pGdiInfo || !m_poempdev) return;
  const ULONG preview = m_poempdev->m_dwPreviewResolution;
  const ULONG across = pGdiInfo->ulLogPixelsX, along = pGdiInfo->ulLogPixelsY;
  // Only ever fewer pixels: a preview finer than the device is drawn at the device's.
  if (preview == 0 || across <= preview || along <= preview) return;
  const auto x = [&](int64_t value) { return SaturatedLong((value * preview + across / 2) / across); };
  const auto y = [&](int64_t value) { return SaturatedLong((value * preview + along / 2) / along); };
  // A very small surface may round to 0 pixels, so at least one is kept in each direction.
  pGdiInfo->ulHorzRes = static_cast<ULONG>(std::max<LONG>(x(pGdiInfo->ulHorzRes), 1));
  pGdiInfo->ulVertRes = static_cast<ULONG>(std::max<LONG>(y(pGdiInfo->ulVertRes), 1));
  pGdiInfo->ptlPhysOffset = {x(pGdiInfo->ptlPhysOffset.x), y(pGdiInfo->ptlPhysOffset.y)};
  pGdiInfo->szlPhysSize = {x(pGdiInfo->szlPhysSize.cx), y(pGdiInfo->szlPhysSize.cy)};
  pGdiInfo->ulLogPixelsX = pGdiInfo->ulLogPixelsY = pGdiInfo->ulAspectX = pGdiInfo->ulAspectY = preview;
  m_GdiInfo = *pGdiInfo;
}

void CJobSettings::SaveUnidrvHooks(const DRVENABLEDATA* pUnidrvEnableData) {
  if (!pUnidrvEnableData || !pUnidrvEnableData->pdrvfn) return;
  for (ULONG entry = 0; entry < pUnidrvEnableData->c; ++entry) {
    const DRVFN& function = pUnidrvEnableData->pdrvfn[entry];
    // The index comes from Unidrv's table and selects a slot in a fixed array. An index past the
    // end would write outside the record, so that entry is logged and skipped while the others are
    // still saved.
    if (function.iFunc >= OEMPDEV_UNIDRV_HOOKS) {
      ZLogMessage(LogLevel::Error, u"CJobSettings::VInitPDEV", __LINE__, u"Driver function index %d is invalid",
                  function.iFunc);
      continue;
    }
    m_poempdev->m_apfnUnidrvHooks[function.iFunc] = function.pfn;
  }
}

// Resets the colour settings to fixed starting values that do not depend on the record, so it
// works even when the set-up before it failed.
void CJobSettings::InitColorSettings() {
  m_tColor.dwTextDither = m_tColor.dwGraphicsDither = m_tColor.dwPhotoDither = 1;
  m_tColor.wGraphicsColorMap = m_tColor.wTextColorMap = m_tColor.wPhotoColorMap = 0;
  m_tColor.wGraphicsIntensity = m_tColor.wTextIntensity = m_tColor.wPhotoIntensity = kFullIntensity;
  m_tColor.dwDitherParameter = 0;
  std::fill(std::begin(m_tColor.awColorMapParameters), std::end(m_tColor.awColorMapParameters), kFullIntensity);
  m_tColor.dwColorMapOption = 0;
}

// Fills the record in steps that build on each other: check the devmode, export, decide the mode,
// settle the paper and media sizes, take the command list, run auto-rotate. A failing step returns
// false and leaves what the earlier ones wrote; VInitPDEV goes on regardless.
bool CJobSettings::BInitOEMPDEVAndCommandList(GDIINFO* pGdiInfo, CCrZoruSettingsManager* pManager, DWORD languageType) {
  static constexpr LPCWSTR where = u"CJobSettings::BInitOEMPDEVAndCommandList";
  if (!m_pDevObj) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pDevObj is invalid.");
    return false;
  }
  if (!m_poempdev) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_poempdev is invalid.");
    return false;
  }
  if (!pManager) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"tarnuSettingsManager is invalid.");
    return false;
  }
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    const DEVMODEW* devmode = m_pDevObj->pPublicDM;
    const _TPrivateDm* block = nullptr;
    // The tests run from left to right, so the checksum is computed only for a block that
    // LocatePrivateDevmode has found.
    if (!devmode || devmode->dmDriverExtra == 0 || !LocatePrivateDevmode(devmode, &block) ||
        !IsPrivateDmChecksumValid(block)) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"m_pDevObj->pPublicDM is invalid.");
      return false;
    }
    if (!pManager->ExportPdevInfo(m_poempdev.get())) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"tarnuSettingsManager->ExportPdevInfo(m_poempdev)");
      return false;
    }
    // Has to come before IsDevmodeCustomPaper, which reads the banded and preview state from
    // m_mode.
    DecideMode();
    _TOemPdev& record = *m_poempdev;
    if (IsDevmodeCustomPaper(devmode)) {
      // The devmode gives tenths of a millimetre and the record keeps micrometres: 2100 becomes
      // 210000. A negative side is taken as 0 before the cast to an unsigned type.
      const DWORD width = static_cast<DWORD>(std::max<short>(devmode->dmPaperWidth, 0)) * 100;
      const DWORD length = static_cast<DWORD>(std::max<short>(devmode->dmPaperLength, 0)) * 100;
      // A landscape devmode whose width is the longer side is stored with its sides exchanged:
      // 2970 by 2100 becomes 210000 by 297000 micrometres.
      const bool turned =
          devmode->dmOrientation == DMORIENT_LANDSCAPE && devmode->dmPaperLength < devmode->dmPaperWidth;
      record.m_dwPaperWidthMicrons = turned ? length : width;
      record.m_dwPaperHeightMicrons = turned ? width : length;
    }
    // Unless the page is fitted to other media, the medium is the page's own paper. Done after the
    // custom size is set, so the medium follows it.
    if (record.m_eScaleMode != kScaleModeFitToMedia) {
      record.m_dwMediaWidthMicrons = record.m_dwPaperWidthMicrons;
      record.m_dwMediaHeightMicrons = record.m_dwPaperHeightMicrons;
    }
    // A list that is already there is kept, whether an earlier set-up built it or
    // SetOrderedDriverCmds supplied it.
    if (!m_pOrderedDriverCmds && !BuildOrderedDriverCmds(pManager)) return false;
    // Runs last because Init reads the paper and media sizes settled above. A repeated set-up uses
    // the same object again.
    if (!m_autoRotateRender) m_autoRotateRender = std::make_unique<CAutoRotateRender>();
    if (m_autoRotateRender->Init(m_poempdev.get(), m_pDevObj->hPrinter, languageType) == ZORU_FAILURE) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"m_autoRotateRender->Init() failed.");
      return false;
    }
    return true;
  });
}

bool CJobSettings::BuildOrderedDriverCmds(CCrZoruSettingsManager* pManager) {
  static constexpr LPCWSTR where = u"CJobSettings::BInitOEMPDEVAndCommandList";
  void* rawList = nullptr;
  DWORD size = 0;
  if (!pManager->GetData(EKeyData_CommandList, &rawList, &size)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"tarnuSettingsManager->GetData() failed.");
    return false;
  }
  // The list is the manager's copy: it goes back to the manager on every road out.
  const ScopeExit freeList([&] {
    if (rawList) pManager->FreeData(rawList);
  });
  // The list must hold at least its header before the count is read from its front.
  if (!rawList || size < COrderedDriverCmds::RawHeaderBytes) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pRawList is invalid.");
    return false;
  }
  DWORD count = 0;
  // The first four bytes are the number of commands. It is copied out instead of read through a
  // cast pointer, and compared with the maximum before the list is built from the raw data.
  std::memcpy(&count, rawList, sizeof(count));
  if (count > COrderedDriverCmds::MaxCommands) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"pRawList->nCmds invalid.");
    return false;
  }
  m_pOrderedDriverCmds = std::make_unique<COrderedDriverCmds>(rawList, size);
  return true;
}

// The output stays null unless the whole test passes: enough extra bytes, a matching block size,
// the signature and the GUID. Callers may therefore use the block whenever the answer is true.
bool CJobSettings::LocatePrivateDevmode(const DEVMODEW* pDevmode, const _TPrivateDm** pptPrivateDm) {
  if (!pptPrivateDm) return false;
  *pptPrivateDm = nullptr;
  if (!pDevmode || pDevmode->dmDriverExtra <= PRIVATEDM_SIZE) return false;
  // Only a 220-byte public part puts the block where it is read; then the block must be ours.
  const _TPrivateDm* candidate = PrivateDmOfDevmode(pDevmode);
  if (!candidate || candidate->dwSize != PRIVATEDM_SIZE || candidate->dwSignature != PRIVATEDM_SIGNATURE ||
      std::memcmp(&candidate->tGuid, &PRIVATEDM_GUID, sizeof(GUID)) != 0) {
    return false;
  }
  *pptPrivateDm = candidate;
  return true;
}

// True when the private block carries PRIVATEDM_FLAG_KEEP_MARGINS. VInitPDEV then leaves the
// surface as the platform made it.
bool CJobSettings::PlayedOnPrintedPaper() {
  const _TPrivateDm* block = nullptr;
  return m_pDevObj && LocatePrivateDevmode(m_pDevObj->pPublicDM, &block) &&
         (block->dwFlags & PRIVATEDM_FLAG_KEEP_MARGINS) != 0;
}

// Tells whether the paper size is to be read from the public devmode. A banded job scaled to
// something other than 100 percent and a job with a preview pass say no at once, and so does a
// paper size other than 0 or 256.
bool CJobSettings::IsDevmodeCustomPaper(const DEVMODEW* pDevmode) {
  if (!pDevmode) {
    Refuse(u"CJobSettings::IsDevmodeCustomPaper", __LINE__, ERROR_INVALID_DATA, u"pDevmode is invalid");
    return false;
  }
  if (m_poempdev) {
    if (m_mode.IsBanded() && m_poempdev->m_dwScalingPercentage != 100) return false;
    if (m_mode.HasPreviewPass()) return false;
  }
  if (pDevmode->dmPaperSize != 0 && pDevmode->dmPaperSize != kPublicCustomPaperSize) return false;
  const _TPrivateDm* block = nullptr;
  // A devmode without a private block of ours counts as custom paper. With one, the flag of the
  // document event decides.
  return !LocatePrivateDevmode(pDevmode, &block) || !(block->dwFlags & PRIVATEDM_FLAG_FROM_DOCUMENT_EVENT);
}

// Recomputes the surface for object mode in four steps: choose the scale type, compute the
// factors, lay out the page at the input resolution, then divide everything by a common divisor.
// The results go to the caller's GDIINFO and, at the end, to m_GdiInfo.
void CJobSettings::VInitGDIINFO(GDIINFO* pGdiInfo) {
  static constexpr LPCWSTR where = u"CJobSettings::VInitGDIINFO";
  if (!pGdiInfo || !m_pDevObj || !m_pDevObj->pPublicDM) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pGdiInfo, m_pDevObj or m_pDevObj->pPublicDM is invalid");
    return;
  }
  m_GdiInfo = *pGdiInfo;
  const LONG surface = OrDefaultResolution(pGdiInfo->ulLogPixelsX);
  // The layout is done at no less than the default resolution, even if the surface itself is
  // coarser.
  const LONG input = std::max(surface, kDefaultResolution);
  DWORD scaleType = kScaleTypeNone;
  if (!m_poempdev) {
    SetLastError(ERROR_INVALID_DATA);
  } else {
    _TOemPdev& record = *m_poempdev;
    if (record.m_eScaleMode == kScaleModeFitToMedia) {
      // The 16-bit paper size is extended with its sign before the comparison with a DWORD. 0xFFFF
      // becomes 0xFFFFFFFF and so equals an id of -1 stored in 32 bits.
      const DWORD devmodePaperSize =
          static_cast<DWORD>(static_cast<LONG>(static_cast<short>(record.m_wDevmodePaperSize)));
      scaleType = record.m_dwPaperSizeId != devmodePaperSize ? kScaleTypeOtherPaper : kScaleTypeNone;
      // With both resolutions equal, SurfaceRatio no longer divides the surface down to a lower
      // maximum.
      record.m_dwMaxResolution = record.m_dwDeviceResolution;
    } else if (record.m_dwScalingPercentage == 100) {
      // At 100 percent a maximum below the device's resolution still selects the scaled type. The
      // factor stays 1000, but ComputeOutputResolution then applies the stricter limit for scaled
      // pages.
      scaleType = record.m_dwMaxResolution < record.m_dwDeviceResolution ? kScaleTypeScaled : kScaleTypeNone;
    } else {
      scaleType = kScaleTypeScaled;
      record.m_dwMaxResolution = record.m_dwDeviceResolution;
    }
  }
  LONG xFactor = kUnscaled;
  LONG yFactor = kUnscaled;
  CalculateScalingFactor(scaleType, &xFactor, &yFactor);
  m_pPageGeometry.reset(static_cast<_TPageGeometry*>(LocalAlloc(LMEM_ZEROINIT, sizeof(_TPageGeometry))));
  if (!m_pPageGeometry) ThrowVOZException(where, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  const WORD paperIndex = m_poempdev ? m_poempdev->m_wDevmodePaperSize : 0;
  TGeometrySummary summary = {0, 0, xFactor, yFactor, input, scaleType};
  // When no geometry can be computed, as without a record, the platform's surface stays as it is.
  // The empty geometry is dropped so that the extent queries fall back to the surface.
  if (!ComputePageGeometry(paperIndex, summary, m_pPageGeometry.get())) {
    ComputeOutputResolutionFromSurface();
    m_pPageGeometry.reset();
    return;
  }
  // The summary began with extents of 0, since the geometry was not known yet. They have to be
  // filled in before ComputeOutputResolution compares them with its limits.
  summary.lScaledPrintableWidth = m_pPageGeometry->lScaledPrintableWidth;
  summary.lScaledPrintableHeight = m_pPageGeometry->lScaledPrintableHeight;
  const LONG ratio = SurfaceRatio(input, surface);
  ComputeOutputResolution(&m_tResolution, summary, ratio);
  SetResolutionRatio();

  const LONG divisor = std::max(m_tResolution.lDivisor, LONG{1});
  const LONG output = m_tResolution.lOutputResolution == 0 ? kDefaultResolution : m_tResolution.lOutputResolution;
  const LONG half = divisor / 2;
  // Divides by the divisor and rounds to the nearest pixel: 4961 with a divisor of 2 gives 2481.
  const auto reduced = [&](LONG value) { return SaturatedLong((int64_t{value} + half) / divisor); };
  // The surface is the page the page start announces, every row and column of it: two pixels less
  // would leave the page's last columns and rows blank in vector mode where the bands print them.
  pGdiInfo->ulHorzRes = static_cast<ULONG>(std::max<LONG>(reduced(summary.lScaledPrintableWidth), 1));
  pGdiInfo->ulVertRes = static_cast<ULONG>(std::max<LONG>(reduced(summary.lScaledPrintableHeight), 1));
  pGdiInfo->ulLogPixelsX = pGdiInfo->ulLogPixelsY = pGdiInfo->ulAspectX = pGdiInfo->ulAspectY = output;
  pGdiInfo->xStyleStep = pGdiInfo->yStyleStep = 1;
  pGdiInfo->flTextCaps = 0;
  // Rounds twice, first to tenths of a millimetre and then to whole ones. 4961 pixels at 600 dpi
  // give 2100 tenths and so 210 mm.
  const auto millimetres = [&](ULONG pixels) {
    return static_cast<ULONG>(((uint64_t{pixels} * 254 + output / 2) / output + 5) / 10);
  };
  pGdiInfo->ulHorzSize = millimetres(pGdiInfo->ulHorzRes);
  pGdiInfo->ulVertSize = millimetres(pGdiInfo->ulVertRes);
  // The diagonal of a square pixel grid, with 1.414 for the root of 2: 600 gives 848.
  pGdiInfo->ulAspectXY = static_cast<ULONG>(int64_t{output} * 1414 / 1000);
  pGdiInfo->denStyleStep = output / 25;
  pGdiInfo->ptlPhysOffset = {reduced(m_pPageGeometry->lLeftMargin), reduced(m_pPageGeometry->lTopMargin)};
  pGdiInfo->szlPhysSize = {reduced(m_pPageGeometry->lPageWidth), reduced(m_pPageGeometry->lPageHeight)};
  // A page fitted onto another paper is drawn whole: the surface is the page, its corner the
  // paper's.
  if (scaleType == kScaleTypeOtherPaper && m_pPageGeometry->lHasHardwareMargins) {
    pGdiInfo->ptlPhysOffset = {0, 0};
    pGdiInfo->szlPhysSize = {reduced(summary.lScaledPrintableWidth), reduced(summary.lScaledPrintableHeight)};
  }
  // Later queries such as SurfaceExtent read m_GdiInfo and must see the reduced surface.
  // HardwareMargins needed the platform's values, which is why this copy waits until the geometry
  // is done.
  m_GdiInfo = *pGdiInfo;
}

// Says how many surface pixels go into one output pixel. A surface of 600 dpi with a maximum of
// 300 gives 2. If the surface is coarser than the maximum the division gives 0, so
// ComputeOutputResolution tests for a ratio above 0 before using it.
LONG CJobSettings::SurfaceRatio(LONG input, LONG surface) const {
  // A maximum below the rendering resolution divides the surface down to it.
  if (m_poempdev && m_poempdev->m_dwMaxResolution != 0 &&
      m_poempdev->m_dwMaxResolution < m_poempdev->m_dwDeviceResolution) {
    return SaturatedLong(int64_t{static_cast<ULONG>(surface) / m_poempdev->m_dwMaxResolution});
  }
  return input / surface;
}

// The ratio is a percentage: an input of 600 dpi with an output of 300 gives 200. An output of 0
// is replaced by the default, which also keeps the division valid.
void CJobSettings::SetResolutionRatio() {
  const LONG output = m_tResolution.lOutputResolution == 0 ? kDefaultResolution : m_tResolution.lOutputResolution;
  m_wResolutionRatio = static_cast<WORD>(SaturatedLong(int64_t{m_tResolution.lInputResolution} * 100 / output));
}

// Finds a whole divisor that brings the scaled page down to a workable size, and the output
// resolution that follows. With an input of 600 and a factor of 2000, the divisor ends as 2 and
// the output is 600 * 2000 / 1000 / 2 = 600. At a factor of 2500 it is 3, giving 500.
void CJobSettings::ComputeOutputResolution(_TResolution* ptResolution, const TGeometrySummary& summary, LONG ratio) {
  if (!ptResolution) return;
  const LONG smaller = std::min(summary.lXFactor, summary.lYFactor);
  const bool scaled = summary.dwScaleType != kScaleTypeNone && ratio > 0;
  LONG divisor = 1;
  if (scaled) {
    // The percentage of the factor, rounded to whole percent, less one, in hundreds.
    const LONG percentTimesThousand = MulDiv(smaller, 100000, 1000);
    const LONG rounded = SaturatedLong(std::round(percentTimesThousand / 1000.0) * 1000.0);
    divisor = (rounded / 1000 - 1) / 100;
  }
  divisor = std::max(divisor, LONG{1});
  const LONG limit = scaled ? kOutputDivisorLimit : kUnlimitedDivisorLimit;
  if (ratio > 0) divisor = SaturatedLong(int64_t{divisor} * ratio);
  const LONG larger = std::max(summary.lScaledPrintableWidth, summary.lScaledPrintableHeight);
  // Without a reduction by ratio, a page that is still too long gets the smallest divisor that
  // brings its longer side within the limit. For a scaled page of 40000 pixels that is (40000 +
  // 15999) / 16000 = 3.
  if (ratio <= 1 &&
      (summary.lScaledPrintableWidth / divisor > limit || summary.lScaledPrintableHeight / divisor > limit)) {
    divisor = SaturatedLong((int64_t{larger} + limit - 1) / limit);
  }
  // From 600 dpi upwards, an enlargement greater than the divisor raises it by one, so the output
  // does not exceed the input resolution in that case. A factor of 2000 with divisor 1 becomes
  // divisor 2.
  if (summary.lInputResolution >= 600 && int64_t{smaller} > int64_t{divisor} * 1000) ++divisor;
  // Both steps carry the resolution in thousandths, so the division keeps its fraction until the
  // final rounding to whole dpi.
  const LONG scaledResolution = MulDivClamped(smaller, int64_t{summary.lInputResolution} * 1000, 1000);
  const LONG output = MulDivClamped(scaledResolution, 1000, int64_t{divisor} * 1000);
  ptResolution->lDivisor = divisor;
  ptResolution->lOutputResolution = SaturatedLong(std::round(output / 1000.0));
  ptResolution->lInputResolution = summary.lInputResolution;
}

// Used when the surface stays as the platform made it. The extents are stretched to the input
// resolution and the scale type is none, so the divisor comes from the ratio or the page size and
// not from a scaling factor. Returns 0 when there is no devmode, otherwise the ratio in percent.
WORD CJobSettings::ComputeOutputResolutionFromSurface() {
  if (!m_pDevObj || !m_pDevObj->pPublicDM) {
    Refuse(u"CJobSettings::ComputeOutputResolutionFromSurface", __LINE__, ERROR_INVALID_DATA,
           u"m_pDevObj or m_pDevObj->pPublicDM is invalid");
    return 0;
  }
  const LONG surface = OrDefaultResolution(m_GdiInfo.ulLogPixelsX);
  const LONG input = std::max(SaturatedLong(int64_t{m_GdiInfo.ulLogPixelsX}), kDefaultResolution);
  const float scale = static_cast<float>(input) / static_cast<float>(surface);
  const TGeometrySummary summary = {SaturatedLong(static_cast<double>(static_cast<float>(m_GdiInfo.ulHorzRes) * scale)),
                                    SaturatedLong(static_cast<double>(static_cast<float>(m_GdiInfo.ulVertRes) * scale)),
                                    kUnscaled,
                                    kUnscaled,
                                    input,
                                    kScaleTypeNone};
  const LONG ratio = SurfaceRatio(input, surface);
  ComputeOutputResolution(&m_tResolution, summary, ratio);
  SetResolutionRatio();
  return m_wResolutionRatio;
}

// Exchanges the sides only if they contradict the devmode's orientation; a square size and an
// unknown orientation stay as they are.
void CJobSettings::OrientPaper(const DEVMODEW* pDevmode, SIZEL* size) const {
  if (pDevmode->dmOrientation == DMORIENT_PORTRAIT && size->cx > size->cy) std::swap(size->cx, size->cy);
  if (pDevmode->dmOrientation == DMORIENT_LANDSCAPE && size->cx < size->cy) std::swap(size->cx, size->cy);
}

// Both factors are set to 1000 first, so each early return leaves the page unscaled. A percentage
// gives one factor for both axes; another paper gives each axis its own, and ComputePageGeometry
// picks the smaller.
void CJobSettings::CalculateScalingFactor(DWORD scaleType, LONG* xFactor, LONG* yFactor) {
  if (!xFactor || !yFactor) return;
  *xFactor = *yFactor = kUnscaled;
  if (!m_pDevObj || !m_poempdev || !m_pDevObj->pPublicDM) return;
  const _TOemPdev& record = *m_poempdev;
  if (scaleType == kScaleTypeScaled) {
    // 0 and values that turn negative as a LONG count as 100 percent. Others are capped at
    // INT32_MAX / 1000, so the product with 1000 below still fits. 50 percent gives 50000 * 1000 /
    // 100000 = 500.
    const LONG scaling = static_cast<LONG>(record.m_dwScalingPercentage) <= 0
                             ? 100
                             : SaturatedLong(int64_t{std::min<DWORD>(record.m_dwScalingPercentage, INT32_MAX / 1000)});
    *xFactor = *yFactor = MulDiv(scaling * 1000, 1000, 100000);
    return;
  }
  if (scaleType != kScaleTypeOtherPaper) return;
  const DEVMODEW* devmode = m_pDevObj->pPublicDM;
  SIZEL source = {};
  SIZEL target = {};
  BGetPaperDimensionsFromPaperIndex(m_pDevObj->hPrinter, devmode, record.m_wDevmodePaperSize, &source);
  BGetPaperDimensionsFromPaperIndex(m_pDevObj->hPrinter, devmode, record.m_dwPaperSizeId & 0xFFFF, &target);
  OrientPaper(devmode, &source);
  OrientPaper(devmode, &target);
  // The source sides are divisors in fit, so an unknown size ends here with the factors still at
  // 1000.
  if (source.cx == 0 || source.cy == 0) return;
  // The page goes inside the target's printable area, not to its edges.
  const RECTL margins = HardwareMargins();
  target.cx = std::max<LONG>(SaturatedLong(int64_t{target.cx} - margins.left - margins.right), 1);
  target.cy = std::max<LONG>(SaturatedLong(int64_t{target.cy} - margins.top - margins.bottom), 1);
  // The largest factor that keeps the source inside the target, but not below the lower limit.
  const auto fit = [](LONG sourceSide, LONG targetSide, DWORD lowerLimit) {
    LONG factor = MulDiv(targetSide, kUnscaled, sourceSide);
    const auto scaledSource = [&]() { return int64_t{MulDivClamped(int64_t{sourceSide} * 1000, factor, 1000)}; };
    if (scaledSource() > int64_t{targetSide} * 1000) --factor;
    if (scaledSource() < int64_t{lowerLimit} * 1000) ++factor;
    return factor;
  };
  *xFactor = fit(source.cx, target.cx, record.m_dwMinScaledWidth);
  *yFactor = fit(source.cy, target.cy, record.m_dwMinScaledHeight);
}

// The left and top margins are the physical offset. The right and bottom ones are what remains of
// the physical page: 4960 pixels less 4760 printable and 100 on the left leave 100, which is 42
// tenths of a millimetre at 600 dpi.
RECTL CJobSettings::HardwareMargins() const {
  const LONG xres = OrDefaultResolution(m_GdiInfo.ulLogPixelsX);
  const LONG yres = OrDefaultResolution(m_GdiInfo.ulLogPixelsY);
  return {PixelsToTenths(m_GdiInfo.ptlPhysOffset.x, xres), PixelsToTenths(m_GdiInfo.ptlPhysOffset.y, yres),
          PixelsToTenths(int64_t{m_GdiInfo.szlPhysSize.cx} - m_GdiInfo.ulHorzRes - m_GdiInfo.ptlPhysOffset.x, xres),
          PixelsToTenths(int64_t{m_GdiInfo.szlPhysSize.cy} - m_GdiInfo.ulVertRes - m_GdiInfo.ptlPhysOffset.y, yres)};
}

// A landscape devmode with the longer side as its width is returned with the sides exchanged, so
// that the caller turns the paper itself. A null devmode leaves size untouched.
void CJobSettings::PaperSizeFromDevmode(const DEVMODEW* pDevmode, SIZEL* size) {
  if (!pDevmode) return;
  if (pDevmode->dmOrientation == DMORIENT_LANDSCAPE && pDevmode->dmPaperWidth > pDevmode->dmPaperLength) {
    *size = {pDevmode->dmPaperLength, pDevmode->dmPaperWidth};
  } else {
    *size = {pDevmode->dmPaperWidth, pDevmode->dmPaperLength};
  }
}

void CJobSettings::PaperSizeFromForms(HANDLE hPrinter, LONG paperIndex, SIZEL* size) {
  DWORD needed = 0;
  DWORD returned = 0;
  // The first call has no buffer and only asks for the bytes needed; the second fetches the forms.
  // If the list grew in between, the second call fails and size keeps its zeros.
  EnumFormsW(hPrinter, 1, nullptr, 0, &needed, &returned);
  if (needed == 0) return;
  std::unique_ptr<BYTE, LocalFreeDeleter> forms(static_cast<BYTE*>(LocalAlloc(LMEM_ZEROINIT, needed)));
  if (!forms)
    ThrowVOZException(u"CJobSettings::BGetPaperDimensionsFromPaperIndex", __LINE__, E_OUTOFMEMORY,
                      u"Allocation failed");
  if (!EnumFormsW(hPrinter, 1, forms.get(), needed, &needed, &returned)) return;
  // Paper indexes start at 1 and the array at 0. The cast makes an index of 0 the largest DWORD,
  // so it is rejected together with indexes past the end. Form sizes are in thousandths of a
  // millimetre, and 210000 becomes 2100 tenths.
  if (static_cast<DWORD>(paperIndex - 1) >= returned) return;
  const auto* form = reinterpret_cast<const FORM_INFO_1W*>(forms.get()) + (paperIndex - 1);
  *size = {SaturatedLong(static_cast<double>(static_cast<float>(form->Size.cx) / 100.0f)),
           SaturatedLong(static_cast<double>(static_cast<float>(form->Size.cy) / 100.0f))};
}

// Finds a paper's size in tenths of a millimetre from the first source that applies: the devmode
// for custom paper, the printer's forms, the medium the page is fitted onto, the record's paper,
// and finally the devmode again. The size is zeroed first, so callers that ignore the return value
// can recognise a failure by it.
bool CJobSettings::BGetPaperDimensionsFromPaperIndex(HANDLE hPrinter, const DEVMODEW* pDevmode, LONG paperIndex,
                                                     SIZEL* size) {
  if (!size) return false;
  *size = {0, 0};
  return CaughtAs(
      u"CJobSettings::BGetPaperDimensionsFromPaperIndex", __LINE__, LogLevel::Exception, u"General Exception caught",
      false, [&]() -> bool {
        const bool fitted = m_poempdev && paperIndex > 0 &&
                            static_cast<DWORD>(paperIndex) == m_poempdev->m_dwPaperSizeId &&
                            m_poempdev->m_dwPaperWidthMicrons != 0 && m_poempdev->m_dwPaperHeightMicrons != 0 &&
                            m_poempdev->m_eScaleMode == kScaleModeFitToMedia;
        // The media a page is fitted onto is never the devmode's own paper, a form's included: read
        // from the devmode, a form's page would be fitted onto itself and printed unscaled.
        if (!fitted && (!m_poempdev || IsDevmodeCustomPaper(pDevmode))) {
          PaperSizeFromDevmode(pDevmode, size);
          return true;
        }
        const _TOemPdev& record = *m_poempdev;
        const bool paperKnown = record.m_dwPaperWidthMicrons != 0 && record.m_dwPaperHeightMicrons != 0;
        // The forms are asked only when the record holds no devmode paper size and the paper is
        // not a roll. If no form matches, the size is still zero and the devmode supplies it.
        if (paperIndex >= 1 && paperIndex <= 254 && record.m_wDevmodePaperSize == 0 &&
            record.m_ePaperCategory != kPaperCategoryRoll && record.m_ePaperCategory != kPaperCategoryOtherRoll) {
          PaperSizeFromForms(hPrinter, paperIndex, size);
          if (size->cx == 0 && size->cy == 0) PaperSizeFromDevmode(pDevmode, size);
        } else if (paperIndex > 0 && static_cast<DWORD>(paperIndex) == record.m_dwPaperSizeId && paperKnown &&
                   record.m_eScaleMode == kScaleModeFitToMedia) {
          *size = {SaturatedLong(int64_t{record.m_dwMediaWidthMicrons / 100}),
                   SaturatedLong(int64_t{record.m_dwMediaHeightMicrons / 100})};
        } else if (paperIndex > 0 && paperKnown) {
          *size = {SaturatedLong(static_cast<double>(static_cast<float>(record.m_dwPaperWidthMicrons) / 100.0f)),
                   SaturatedLong(static_cast<double>(static_cast<float>(record.m_dwPaperHeightMicrons) / 100.0f))};
        } else {
          PaperSizeFromDevmode(pDevmode, size);
        }
        return true;
      });
}

// Lays the page out in tenths of a millimetre and converts to pixels at the input resolution near
// the end. Returns 1 with the geometry filled, or 0 when the record or the devmode is missing. It
// reads m_GdiInfo for the device's margins, so it has to run before that is overwritten with the
// reduced surface.
DWORD CJobSettings::ComputePageGeometry(WORD paperIndex, const TGeometrySummary& summary, _TPageGeometry* ptGeometry) {
  if (!m_pDevObj || !m_poempdev || !m_pDevObj->pPublicDM || !ptGeometry) {
    Refuse(u"CJobSettings::ComputePageGeometry", __LINE__, ERROR_INVALID_DATA, u"m_pDevObj or m_poempdev is invalid");
    return 0;
  }
  const DEVMODEW* devmode = m_pDevObj->pPublicDM;
  const DWORD scaleType = summary.dwScaleType;
  const bool otherTarget = scaleType == kScaleTypeCentred || scaleType == kScaleTypeOtherPaper;
  const LONG targetIndex = otherTarget ? static_cast<LONG>(m_poempdev->m_dwPaperSizeId & 0xFFFF) : paperIndex;

  const RECTL margins = HardwareMargins();
  LONG left = margins.left, top = margins.top, right = margins.right, bottom = margins.bottom;

  SIZEL source = {};
  SIZEL target = {};
  BGetPaperDimensionsFromPaperIndex(m_pDevObj->hPrinter, devmode, paperIndex, &source);
  BGetPaperDimensionsFromPaperIndex(m_pDevObj->hPrinter, devmode, targetIndex, &target);
  if (devmode->dmOrientation == DMORIENT_LANDSCAPE) {
    if (source.cx < source.cy) std::swap(source.cx, source.cy);
    if (target.cx < target.cy) std::swap(target.cx, target.cy);
  }
  LONG horizontalOffset = 0;
  LONG verticalOffset = 0;
  if (scaleType == kScaleTypeCentred) {
    horizontalOffset = source.cx < target.cx ? (target.cx - source.cx) / 2 : 0;
    verticalOffset = source.cy < target.cy ? (target.cy - source.cy) / 2 : 0;
  }
  LONG scaledWidth = source.cx, scaledHeight = source.cy, factoredWidth = source.cx, factoredHeight = source.cy;
  if (scaleType != kScaleTypeNone) {
    // The smaller factor scales both sides and keeps the page's proportions, while the factored
    // sizes use each axis's own factor. With factors of 800 and 700 a page of 1000 by 1000 is 700
    // by 700 inside 800 by 700, and half the difference, 50, centres it.
    const LONG smaller = std::min(summary.lXFactor, summary.lYFactor);
    scaledWidth = MulDiv(smaller, source.cx, kUnscaled);
    scaledHeight = MulDiv(smaller, source.cy, kUnscaled);
    factoredWidth = MulDiv(summary.lXFactor, source.cx, kUnscaled);
    factoredHeight = MulDiv(summary.lYFactor, source.cy, kUnscaled);
  }
  if (scaleType != kScaleTypeCentred) {
    horizontalOffset = (factoredWidth - scaledWidth) / 2;
    verticalOffset = (factoredHeight - scaledHeight) / 2;
  }
  const bool hardwareMargins = m_GdiInfo.ptlPhysOffset.x != 0 || m_GdiInfo.ptlPhysOffset.y != 0;
  if (!hardwareMargins) {
    // For a quarter turn the margins move around the page with it. In this branch the physical
    // offsets are 0, so in effect the old bottom margin becomes the left one and the old right
    // margin the bottom one.
    if (TurnedByAutoRotate()) {
      const LONG oldLeft = left, oldTop = top, oldRight = right, oldBottom = bottom;
      left = oldBottom;
      top = oldLeft;
      right = oldTop;
      bottom = oldRight;
    }
  } else {
    // The target loses its margins for each scale type here; the page loses them only when it was
    // not already fitted inside them. The scaled sides stay at least 1.
    const LONG horizontalMargins = SaturatedLong(int64_t{left} + right);
    const LONG verticalMargins = SaturatedLong(int64_t{top} + bottom);
    target.cx -= horizontalMargins;
    target.cy -= verticalMargins;
    // A page fitted onto another paper was fitted inside its printable area: the margins cut
    // nothing of it.
    if (scaleType != kScaleTypeOtherPaper) {
      factoredWidth -= horizontalMargins;
      scaledWidth = std::max(scaledWidth - horizontalMargins, LONG{1});
      factoredHeight -= verticalMargins;
      scaledHeight = std::max(scaledHeight - verticalMargins, LONG{1});
    }
  }
  const LONG dpi = summary.lInputResolution;
  const auto px = [dpi](LONG tenths) { return TenthsToPixels(tenths, dpi); };
  _TPageGeometry& geometry = *ptGeometry;
  geometry.lScaledPrintableHeight = px(scaledHeight);
  geometry.lScaledPrintableWidth = px(scaledWidth);
  geometry.lHorizontalOffset = px(horizontalOffset);
  geometry.lVerticalOffset = px(verticalOffset);
  geometry.lLeftMargin = px(left);
  geometry.lTopMargin = px(top);
  geometry.lRightMargin = px(right);
  geometry.lBottomMargin = px(bottom);
  // The device's own margins at its own resolution are taken as they are: through tenths of a
  // millimetre and back they would move the page by a pixel from where the bands put it.
  const bool deviceMargins = hardwareMargins && dpi == OrDefaultResolution(m_GdiInfo.ulLogPixelsX) &&
                             dpi == OrDefaultResolution(m_GdiInfo.ulLogPixelsY);
  // The values just converted from tenths are replaced by the exact pixels, which works only while
  // the layout runs at the device's own resolution on both axes.
  if (deviceMargins) {
    geometry.lLeftMargin = m_GdiInfo.ptlPhysOffset.x;
    geometry.lTopMargin = m_GdiInfo.ptlPhysOffset.y;
    geometry.lRightMargin =
        SaturatedLong(int64_t{m_GdiInfo.szlPhysSize.cx} - m_GdiInfo.ulHorzRes - m_GdiInfo.ptlPhysOffset.x);
    geometry.lBottomMargin =
        SaturatedLong(int64_t{m_GdiInfo.szlPhysSize.cy} - m_GdiInfo.ulVertRes - m_GdiInfo.ptlPhysOffset.y);
  }
  // The margins are added back to get from the printable area to the full page. Without hardware
  // margins the two are the same size.
  const LONG horizontalPixels = hardwareMargins ? geometry.lLeftMargin + geometry.lRightMargin : 0;
  const LONG verticalPixels = hardwareMargins ? geometry.lTopMargin + geometry.lBottomMargin : 0;
  geometry.lPageHeight = geometry.lScaledPrintableHeight + verticalPixels;
  geometry.lPageWidth = geometry.lScaledPrintableWidth + horizontalPixels;
  // A page printed as it is at the device's resolution is drawn on the platform's printable area,
  // as the bands are: through tenths of a millimetre it would stop a pixel or two short of them. The
  // page keeps the paper's own size: a page turned onto the paper is turned about it, in both modes.
  const bool deviceArea = deviceMargins && scaleType == kScaleTypeNone;
  if (deviceArea) {
    LONG across = SaturatedLong(int64_t{m_GdiInfo.ulHorzRes});
    LONG along = SaturatedLong(int64_t{m_GdiInfo.ulVertRes});
    // A page turned onto the paper lies across the platform's area for that paper.
    if ((across > along) != (geometry.lScaledPrintableWidth > geometry.lScaledPrintableHeight)) {
      std::swap(across, along);
    }
    geometry.lScaledPrintableWidth = across;
    geometry.lScaledPrintableHeight = along;
    geometry.lPageWidth = px(source.cx);
    geometry.lPageHeight = px(source.cy);
  }
  // For these types the target had its margins taken off above, and adding them in pixels below
  // gives the whole paper again. An unscaled page uses its own printable size as the target.
  const bool targetPaper =
      scaleType == kScaleTypeCentred || scaleType == kScaleTypeScaled || scaleType == kScaleTypeOtherPaper;
  const LONG targetWidth = targetPaper  ? px(target.cx)
                           : deviceArea ? geometry.lScaledPrintableWidth
                                        : px(factoredWidth);
  const LONG targetHeight = targetPaper  ? px(target.cy)
                            : deviceArea ? geometry.lScaledPrintableHeight
                                         : px(factoredHeight);
  geometry.lTargetWidth = targetWidth + horizontalPixels;
  geometry.lTargetHeight = targetHeight + verticalPixels;
  geometry.lHasHardwareMargins = hardwareMargins ? 1 : 0;
  return 1;
}

// The output says how far the page is turned and the return value who turns it, the renderer or
// the device; 0 means nobody, or that the record is missing. Callers need both, since a turn left
// to the device must not be made a second time by the renderer.
DWORD CJobSettings::QueryRotation(DWORD* rotationCode) {
  if (!rotationCode) return 0;
  *rotationCode = RotationNone;
  if (!m_autoRotateRender || !m_poempdev) {
    Refuse(u"CJobSettings::QueryRotation", __LINE__, ERROR_INVALID_DATA, u"m_autoRotateRender is invalid");
    return 0;
  }
  const _TOemPdev& record = *m_poempdev;
  const bool postScript = record.m_ePdlType == kPdlPostScript;
  // Rule B gives the turn to the device in the preview pass and to the renderer otherwise. Rule A
  // does the same but also leaves it to the device for a banded job.
  const DWORD ruleB = m_mode.IsPreviewPass() ? RotatedByDevice : RotatedByRenderer;
  const DWORD ruleA = m_mode.IsBanded() ? RotatedByDevice : ruleB;
  switch (record.m_dwRotationOption) {
    case kRotationOptionNone:
    case kRotationOptionAutomatic:
    case kRotationOption90:
    case kRotationOptionBySource:
      // Vertical bands are a quarter turn for the renderer in themselves, so this is settled
      // before the auto-rotate decision is asked.
      if (record.m_dwBandDirection == kBandsVertical) {
        *rotationCode = Rotation90;
        return RotatedByRenderer;
      }
      // The explicit 90 degree option turns the page without asking. The other three options turn
      // it only if auto-rotate decided so.
      if (record.m_dwRotationOption != kRotationOption90 && !TurnedByAutoRotate()) return 0;
      *rotationCode = Rotation90;
      // In object mode too the print processor turns the page, as it does the bands: the object
      // device's own turn measures the page from its far edge, which the device's margins rounded
      // to whole pixels place a pixel away from where the turned paper's margin puts the bands.
      if (!postScript && m_mode.IsObject()) return RotatedByDevice;
      return postScript ? RotatedByDevice : ruleA;
    case kRotationOption180:
      *rotationCode = Rotation180;
      return postScript ? ruleB : RotatedByDevice;
    case kRotationOption270:
      *rotationCode = Rotation270;
      // The object device turns only by a quarter (x and y exchanged): three quarters of a turn,
      // like a half turn, are the print processor's.
      if (!postScript && m_mode.IsObject()) return RotatedByDevice;
      return postScript ? ruleB : ruleA;
    // An unknown option leaves RotationNone in the output and reports that nobody turns the page.
    default:
      return 0;
  }
}

// Reports only the turns the renderer has to make itself. What QueryRotation leaves to the device,
// and everything in the preview pass, comes back as no rotation.
DWORD CJobSettings::GetPageRotation() {
  if (!m_poempdev) {
    Refuse(u"CJobSettings::GetPageRotation", __LINE__, ERROR_INVALID_DATA, u"m_poempdev is invalid");
    return RotationNone;
  }
  if (m_mode.IsPreviewPass()) return RotationNone;
  DWORD code = RotationNone;
  if (QueryRotation(&code) != RotatedByRenderer) return RotationNone;
  // Three quarters of a turn reach here in object mode for a PostScript job only: QueryRotation leaves
  // the other languages' to the print processor. The object device turns by one quarter alone.
  return code == Rotation270 && m_mode.IsObject() ? Rotation90 : code;
}

DWORD CJobSettings::GetPageRotationAngle() {
  switch (GetPageRotation()) {
    case Rotation90:
      return 90;
    case Rotation180:
      return 180;
    case Rotation270:
      return 270;
    default:
      return 0;
  }
}

// Converts the surface from its own resolution to the input resolution: 2480 pixels at 300 dpi are
// 4960 at 600.
void CJobSettings::SurfaceExtent(LONG* width, LONG* height) const {
  const float input =
      static_cast<float>(m_tResolution.lInputResolution == 0 ? kDefaultResolution : m_tResolution.lInputResolution);
  const float surface = static_cast<float>(OrDefaultResolution(m_GdiInfo.ulLogPixelsX));
  *width = SaturatedLong(static_cast<double>(static_cast<float>(m_GdiInfo.ulHorzRes) * input / surface));
  *height = SaturatedLong(static_cast<double>(static_cast<float>(m_GdiInfo.ulVertRes) * input / surface));
}

// In object mode the page is the printable area that VInitGDIINFO laid out. Without a geometry,
// and in the other modes, the platform's surface is measured instead.
void CJobSettings::GetPageExtent(LONG* width, LONG* height) {
  if (!width || !height) return;
  if (m_mode.IsObject() && m_pPageGeometry) {
    *width = m_pPageGeometry->lScaledPrintableWidth;
    *height = m_pPageGeometry->lScaledPrintableHeight;
    return;
  }
  SurfaceExtent(width, height);
}

void CJobSettings::GetPrintableExtent(LONG* width, LONG* height) {
  if (!width || !height) return;
  if (m_mode.IsBanded() || !m_pPageGeometry) {
    SurfaceExtent(width, height);
    return;
  }
  const _TPageGeometry& geometry = *m_pPageGeometry;
  *width = geometry.lTargetWidth;
  *height = geometry.lTargetHeight;
  // The record is used without a test because a geometry is kept only after ComputePageGeometry
  // succeeded, and that requires the record.
  const DWORD scaling = m_poempdev->m_dwScalingPercentage;
  if (scaling != 100) {
    *width = SaturatedLong(static_cast<double>(*width) * scaling / 100.0);
    *height = SaturatedLong(static_cast<double>(*height) * scaling / 100.0);
  }
  // The margins come off after the percentage is applied and are not scaled themselves. At 50
  // percent, a target of 5000 with margins of 100 on each side gives 2500 - 200 = 2300.
  if (geometry.lHasHardwareMargins) {
    *width = SaturatedLong(int64_t{*width} - geometry.lLeftMargin - geometry.lRightMargin);
    *height = SaturatedLong(int64_t{*height} - geometry.lTopMargin - geometry.lBottomMargin);
  }
}

// The source margins are in micrometres: 12700 at 600 dpi are 300 pixels. The horizontal
// resolution serves both axes. If a pointer or the record is missing, none of the outputs is
// written.
void CJobSettings::GetMarginsInDeviceUnits(LONG* left, LONG* right, LONG* top, LONG* bottom) {
  if (!left || !right || !top || !bottom || !m_poempdev) return;
  const double dpi = m_GdiInfo.ulLogPixelsX;
  const auto pixels = [dpi](LONG microns) { return SaturatedLong(microns / 25400.0 * dpi); };
  *left = pixels(m_poempdev->m_nSourceMarginLeft);
  *right = pixels(m_poempdev->m_nSourceMarginRight);
  *top = pixels(m_poempdev->m_nSourceMarginTop);
  *bottom = pixels(m_poempdev->m_nSourceMarginBottom);
}

// The caller's buffer must have room for CAutoRotate::PaperSourceChars characters. The name is
// copied even when the decision lacked some input, and the return value tells the two cases apart.
DWORD CJobSettings::GetAutoRotatePaperSource(LPWSTR paperSource) {
  if (!paperSource || !m_autoRotateRender) return ZORU_FAILURE;
  const CAutoRotate& engine = m_autoRotateRender->Engine();
  // The engine keeps the name in a field of the same size: it always fits.
  static_cast<void>(QXStr::QXWcsCpy(paperSource, CAutoRotate::PaperSourceChars, engine.PaperSourceName()));
  return engine.AreAllInputItemsSet() ? ZORU_SUCCESS : CAutoRotate::DecidedWithMissingInput;
}

// Asks the helper interface if there is one and otherwise goes through the driver's own procedure
// table. The table and its entry are tested first, so a missing one gives false.
bool CJobSettings::GetUnidrvCopies(DWORD* copies, DWORD* needed) {
  if (!copies || !needed || !m_pDevObj) return false;
  if (m_pOEMHelp) {
    return m_pOEMHelp->DrvGetStandardVariable(m_pDevObj, SVI_COPIES, copies, sizeof(DWORD), needed) == S_OK;
  }
  return m_pDevObj->pDrvProcs && m_pDevObj->pDrvProcs->BGetStandardVariable &&
         m_pDevObj->pDrvProcs->BGetStandardVariable(m_pDevObj, SVI_COPIES, copies, sizeof(DWORD), needed);
}

bool CJobSettings::IsGrayscale() {
  if (!m_poempdev) {
    Refuse(u"CJobSettings::IsGrayscale", __LINE__, ERROR_INVALID_DATA, u"m_poempdev is invalid");
    return false;
  }
  const DWORD mode = m_poempdev->m_eColorMode;
  return mode == kColorModeTrueBlack || mode == kColorModeGrayscale;
}

bool CJobSettings::isRAWModeSpoolingEnabled() {
  if (!m_poempdev) {
    Refuse(u"CJobSettings::isRAWModeSpoolingEnabled", __LINE__, ERROR_INVALID_DATA, u"m_poempdev is invalid.");
    return true;
  }
  // Without RAW spooling in the settings the answer is no in each mode. With it, object mode says
  // yes without asking auto-rotate.
  if (!m_poempdev->m_bRawSpooling) return false;
  if (m_mode.IsObject()) return true;
  // In bitmap mode a page that auto-rotate turns is not spooled as RAW data.
  return !TurnedByAutoRotate();
}

bool CJobSettings::isNotFirstPageWithRMBPEnabled() {
  if (!m_poempdev) {
    Refuse(u"CJobSettings::isNotFirstPageWithRMBPEnabled", __LINE__, ERROR_INVALID_DATA, u"m_poempdev is invalid.");
    return false;
  }
  const _TOemPdev& record = *m_poempdev;
  const DWORD pagesPerCopy = record.m_dwPagesPerCopy;
  bool following = false;
  // With RAW spooling, or when the pages per copy are unknown, copies cannot be told apart, and
  // the page is judged by its place in the job. Otherwise it is judged within its copy: with 3
  // pages per copy, page 4 starts a new copy (4 % 3 = 1) and page 5 follows it.
  if (record.m_bRawSpooling || pagesPerCopy == 0) {
    following = record.m_dwPageCount != 1 && !record.m_dwFirstPageFlag;
  } else {
    // A copy of one page has no following page. The test for 2 is needed because a remainder by 1
    // is 0 and would otherwise pass as different from 1.
    following = pagesPerCopy >= 2 && record.m_dwPageCount % pagesPerCopy != 1;
  }
  return following && record.m_bRemoveMarginBWPages;
}

bool CJobSettings::isLastPageInCopiesWithRMBPEnabled() {
  if (!m_poempdev) {
    Refuse(u"CJobSettings::isLastPageInCopiesWithRMBPEnabled", __LINE__, ERROR_INVALID_DATA, u"m_poempdev is invalid.");
    return false;
  }
  const _TOemPdev& record = *m_poempdev;
  // The zero test stands first to keep the remainder from dividing by 0. With 3 pages per copy,
  // pages 3 and 6 are the last of theirs.
  return record.m_dwPagesPerCopy != 0 && record.m_bRemoveMarginBWPages &&
         record.m_dwPageCount % record.m_dwPagesPerCopy == 0;
}

// Takes ownership and destroys the previous list. Passing null makes the next set-up build the
// list again from the settings manager.
void CJobSettings::SetOrderedDriverCmds(std::unique_ptr<COrderedDriverCmds> commands) {
  m_pOrderedDriverCmds = std::move(commands);
}

// Carries the running job's state over to the settings of a new PDEV: page count, preview and
// render pass, pages per copy, document name and job id. Settings not named here keep the new
// record's values. VInitPDEV clears several of these fields, so on the new object it has to run
// before this.
void CJobSettings::VResetSettings(const CJobSettings* pOldSettings) {
  static constexpr LPCWSTR where = u"CJobSettings::VResetSettings";
  if (!pOldSettings || !pOldSettings->m_poempdev || !m_poempdev) return;
  const _TOemPdev& old = *pOldSettings->m_poempdev;
  _TOemPdev& record = *m_poempdev;
  record.m_dwJobState = old.m_dwJobState;
  record.m_dwPageCount = old.m_dwPageCount;
  record.m_bRenderPass = old.m_bRenderPass;
  record.m_bPreviewPassEnabled = old.m_bPreviewPassEnabled;
  record.m_dwPreviewResolution = old.m_dwPreviewResolution;
  record.m_eJobHeaderInfo = old.m_eJobHeaderInfo;
  record.m_ePrintEnvironment = old.m_ePrintEnvironment;
  record.m_dwPagesPerCopy = old.m_dwPagesPerCopy;
  // The pass and preview fields have just changed, so the mode is worked out again from the
  // record.
  DecideMode();
  HRESULT result = QXStr::QXWcsCpy(record.m_wszDocumentName, OEMPDEV_DOCUMENT_NAME_CHARS, old.m_wszDocumentName);
  if (FAILED(result)) ZLogMessage(LogLevel::Error, where, __LINE__, u"QXWcsCpy Failure %d", result);
  result = QXStr::QXWcsCpy(record.m_wszJobUuid, OEMPDEV_JOB_UUID_CHARS - 1, old.m_wszJobUuid);
  if (FAILED(result)) ZLogMessage(LogLevel::Error, where, __LINE__, u"QXWcsCpy Failure %d", result);
}
