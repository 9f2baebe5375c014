/*
 * Works out the paper the document was laid out on (source) and the paper it is printed on
 * (target), and hands out their sizes, printable areas and margins. Init has to succeed first: it
 * reads the settings and the private devmode block and fills the members with lengths in
 * micrometres, scale factors in per mille and the resolution. The getters read nothing further.
 * They choose between the stored values and scaled ones by comparing the overall factor with
 * Unscaled, then convert the result in place as their last step.
 */
#include "commonrenderextn/job/CPaperHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "common/devmode/TPrivateDm.h"
#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "commonrenderextn/settings/CCrZoruSettingsManager.h"
#include "commonrenderextn/settings/PdevCodes.h"
#include "commonrenderextn/settings/SaturatedLong.h"

namespace {

constexpr LONG kRollLengthLimit = 9100000;
constexpr LONG kMinimumShortSide = 76200;
constexpr LONG kMinimumLongSide = 140000;
constexpr DWORD kMaxResolutionKey = 332;
constexpr DWORD kMediaWidthKey = 352;
constexpr DWORD kMediaHeightKey = 353;
constexpr DWORD kScaleModeKey = 20;
// The same value as DMPAPER_USER, the platform's code for a user-defined paper size.
constexpr short kCustomPaperSize = 256;
constexpr float kMicronsPerInchAsFloat = 25400.0f;

// Per mille, rounded half away from zero.
LONG PerMille(double ratio) { return SaturatedLong(std::round(ratio * 1000.0)); }

// Rounds up, so a started pixel counts as a whole one: a margin of 5000 micrometres at 300 dpi is
// 59.06 pixels and becomes 60.
LONG CeilOf(double value) { return SaturatedLong(std::ceil(value)); }

// Runs a getter: E_FAIL for no output. The getters only compute, so nothing can throw there.
template <typename Out, typename Work>
HRESULT Filled(Out* out, Work&& work) {
  if (!out) return E_FAIL;
  work();
  return S_OK;
}

}  // namespace

// Before Init the getters already return S_OK, but with sizes and margins of 0, so their result
// does not show that Init was left out.
CPaperHandler::CPaperHandler()
    : m_lScaleFactor(Unscaled),
      m_lPageWidth(0),
      m_lPageHeight(0),
      m_lPrintableWidth(0),
      m_lPrintableHeight(0),
      m_lLeftMargin(0),
      m_lTopMargin(0),
      m_lRightMargin(0),
      m_lBottomMargin(0),
      m_lKeepTarget(0),
      m_lHorzResolution(0),
      m_lVertResolution(0),
      m_lHorzScaleFactor(Unscaled),
      m_lVertScaleFactor(Unscaled),
      m_lTargetWidth(0),
      m_lTargetHeight(0),
      m_lRollLengthLimit(kRollLengthLimit),
      m_lRollLengthLimit2(kRollLengthLimit),
      m_lMinWidth(0),
      m_lMinLength(0) {}

// Fills the members in an order that matters, since later steps read what earlier ones stored. A
// failure partway returns E_FAIL and leaves the members set so far changed, so the getters are of
// use only after S_OK.
HRESULT CPaperHandler::Init(PDEVOBJ pdevobj) {
  static constexpr LPCWSTR where = u"CPaperHandler::Init";
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", E_FAIL, [&]() -> HRESULT {
    if (!pdevobj) {
      Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pdevobj is invalid");
      return E_FAIL;
    }
    CCrZoruSettingsManager manager;
    if (!manager.Init(pdevobj)) return E_FAIL;
    const auto* block = static_cast<const _TPrivateDm*>(pdevobj->pOEMDM);
    if (!block) return E_FAIL;
    // Has to be set before CalculateScalingFactor, which reads it to decide whether an object-mode
    // page is scaled here. It also rules out the public devmode's paper further down.
    m_lKeepTarget = (block->dwFlags & PRIVATEDM_FLAG_KEEP_MARGINS) ? 1 : 0;
    if (CalculateScalingFactor(&manager) == ZORU_FAILURE || FAILED(RetrieveRollLimit(&manager))) return E_FAIL;
    // The value given here is no fallback: if the key cannot be read, Init fails.
    bool previewPass = true;
    if (!manager.GetBool(EKeyBool_PreviewPassEnabled, &previewPass)) return E_FAIL;

    const DEVMODEW* devmode = pdevobj->pPublicDM;
    const bool customPublicPaper = devmode && (devmode->dmPaperSize == 0 || devmode->dmPaperSize == kCustomPaperSize);
    // The public devmode's paper is taken only if the block names none or the devmode's size is 0
    // or custom, and then only outside the preview pass, without the keep-target flag and when the
    // block does not come from a document event. In the other cases the block's own page and
    // printable area are used.
    if ((block->lPublicPaperSize == 0 || customPublicPaper) && !m_lKeepTarget && !previewPass && devmode &&
        !(block->dwFlags & PRIVATEDM_FLAG_FROM_DOCUMENT_EVENT)) {
      // The public devmode names the paper as it is cut; a landscape page lies across it, as the
      // block's page does. A paper the devmode already gives wider than long stays as it is.
      LONG width = devmode->dmPaperWidth;
      LONG length = devmode->dmPaperLength;
      if (devmode->dmOrientation == DMORIENT_LANDSCAPE && width < length) std::swap(width, length);
      // The devmode counts in tenths of a millimetre, the members in micrometres: 2970 becomes
      // 297000.
      m_lPageWidth = SaturatedLong(int64_t{width} * 100);
      m_lPageHeight = SaturatedLong(int64_t{length} * 100);
      // The block's printable size belongs to the block's page, so it is worked out anew for this
      // one, with the left margin taken off both sides: 215900 - 2 * 5000 = 205900 micrometres, or
      // 2432 pixels at 300 dpi. The height does the same with the top margin.
      m_lPrintableWidth = SaturatedLong(int64_t{m_lPageWidth} - 2 * int64_t{block->dwLeftMarginMicrons});
      m_lPrintableHeight = SaturatedLong(int64_t{m_lPageHeight} - 2 * int64_t{block->dwTopMarginMicrons});
    } else {
      m_lPageWidth = SaturatedLong(int64_t{block->dwPageWidthMicrons});
      m_lPageHeight = SaturatedLong(int64_t{block->dwPageHeightMicrons});
      m_lPrintableWidth = SaturatedLong(int64_t{block->dwPrintableWidthMicrons});
      m_lPrintableHeight = SaturatedLong(int64_t{block->dwPrintableHeightMicrons});
    }
    m_lLeftMargin = SaturatedLong(int64_t{block->dwLeftMarginMicrons});
    m_lTopMargin = SaturatedLong(int64_t{block->dwTopMarginMicrons});
    // The block holds no right or bottom margin, so each is what remains of its page: 215900 -
    // 205900 - 5000 = 5000. The block's page is used even if the paper came from the public
    // devmode. Starting from int64_t keeps the subtraction signed; in DWORD a negative remainder
    // would wrap to a huge margin.
    m_lRightMargin =
        SaturatedLong(int64_t{block->dwPageWidthMicrons} - block->dwPrintableWidthMicrons - block->dwLeftMarginMicrons);
    m_lBottomMargin = SaturatedLong(int64_t{block->dwPageHeightMicrons} - block->dwPrintableHeightMicrons -
                                    block->dwTopMarginMicrons);
    SIZEL resolution = {};
    // The settings give one value for both axes. If they have none, the block's resolution is
    // used, which can differ between the axes, and Init still succeeds.
    if (SUCCEEDED(RetrieveResolution(&resolution, pdevobj, &manager))) {
      m_lHorzResolution = resolution.cx;
      m_lVertResolution = resolution.cy;
    } else {
      m_lHorzResolution = SaturatedLong(int64_t{block->dwHorzResolution});
      m_lVertResolution = SaturatedLong(int64_t{block->dwVertResolution});
    }
    return S_OK;
  });
}

// The overall factor tells the getters whether to scale at all; the other two tell GetTargetSize
// whether both sides shrink or grow alike.
void CPaperHandler::SetFactors(LONG overall, LONG horizontal, LONG vertical) {
  m_lScaleFactor = overall;
  m_lHorzScaleFactor = horizontal;
  m_lVertScaleFactor = vertical;
}

// Sets the three factors and, when fitting to the media, the target size. It relies on
// m_lKeepTarget, so within Init it runs after that flag is stored. ZORU_FAILURE means a missing
// manager or a setting that could not be read, and makes Init fail.
DWORD CPaperHandler::CalculateScalingFactor(CCrZoruSettingsManager* pCRZoruSettingsManager) {
  static constexpr LPCWSTR where = u"CPaperHandler::CalculateScalingFactor";
  if (!pCRZoruSettingsManager) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"Exiting,pCRZoruSettingsManager = NULL");
    return ZORU_FAILURE;
  }
  CCrZoruSettingsManager& manager = *pCRZoruSettingsManager;
  DWORD scaling = 0;
  LONG scaleMode = 0;
  if (!manager.GetDword(EKeyDword_UiScalingPercentage, &scaling) || !manager.GetEnum(kScaleModeKey, &scaleMode)) {
    return ZORU_FAILURE;
  }
  const bool objectMode = IsQXGL2ObjetMode(pCRZoruSettingsManager);
  bool renderPass = true;
  // Without this key the factors stay as they are, and the call still counts as a success.
  if (!manager.GetBool(EKeyBool_RenderPass, &renderPass)) return ZORU_SUCCESS;
  const bool fitToMedia = static_cast<DWORD>(scaleMode) == kScaleModeFitToMedia;
  // An object-mode page is enlarged or reduced by the driver itself, unless the print processor
  // plays it on the paper printed on (the keep-target flag): that paper is then the target's.
  if ((!fitToMedia && scaling == 100) || (objectMode && renderPass && !m_lKeepTarget)) {
    SetFactors(Unscaled, Unscaled, Unscaled);
    return ZORU_SUCCESS;
  }
  // A percentage other than 100 wins over fitting to the media. Both sides get the same factor, 50
  // % giving 500, so GetTargetSize scales the page and does not look at the target members.
  if (scaling != 100) {
    const LONG factor = SaturatedLong(std::round(static_cast<double>(static_cast<float>(scaling) / 100.0f * 1000.0f)));
    SetFactors(factor, factor, factor);
    return ZORU_SUCCESS;
  }
  // Fit to the media at 100 %: the media's size against the paper's.
  DWORD mediaHeight = 0, mediaWidth = 0, paperHeight = 0, paperWidth = 0;
  if (!manager.GetDword(kMediaHeightKey, &mediaHeight) || !manager.GetDword(kMediaWidthKey, &mediaWidth) ||
      !manager.GetDword(EKeyDword_PmPaperHeightMicrons, &paperHeight) ||
      !manager.GetDword(EKeyDword_PmPaperWidthMicrons, &paperWidth)) {
    return ZORU_FAILURE;
  }
  // A side of 0 would make the ratios below infinite or NaN. The page is left unscaled instead,
  // and Init goes on.
  if (paperWidth == 0 || paperHeight == 0) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"Paper size %d x %d cannot be fitted to the media", paperWidth,
                paperHeight);
    SetFactors(Unscaled, Unscaled, Unscaled);
    return ZORU_SUCCESS;
  }
  // For paper of 841000 x 1189000 on media of 420000 x 594000 the ratios are 0.4994 and 0.4996,
  // rounded to 499 and 500 per mille. The smaller one becomes the overall factor, so that the page
  // fits on both sides.
  const double widthRatio = static_cast<double>(mediaWidth) / paperWidth;
  const double heightRatio = static_cast<double>(mediaHeight) / paperHeight;
  LONG orientation = 1;
  // An orientation that cannot be read counts as portrait.
  const bool landscape =
      manager.GetEnum(EKeyEnum_UiOrientation, &orientation) && orientation == static_cast<LONG>(kOrientationLandscape);
  if (landscape) {
    // A landscape page lies across the media, so the media's height belongs to the horizontal
    // side. The example above then gives 500 horizontally, 499 vertically and a target of 594000 x
    // 420000.
    SetFactors(PerMille(std::min(widthRatio, heightRatio)), PerMille(heightRatio), PerMille(widthRatio));
    m_lTargetWidth = SaturatedLong(int64_t{mediaHeight});
    m_lTargetHeight = SaturatedLong(int64_t{mediaWidth});
  } else {
    // Only fitting can make the two side factors differ, and both of its branches store the target
    // size with them. GetTargetSize depends on this pairing.
    SetFactors(PerMille(std::min(widthRatio, heightRatio)), PerMille(widthRatio), PerMille(heightRatio));
    m_lTargetWidth = SaturatedLong(int64_t{mediaWidth});
    m_lTargetHeight = SaturatedLong(int64_t{mediaHeight});
  }
  return ZORU_SUCCESS;
}

// True only if both settings can be read, the PDL is kPdlQxGl2 and the job is not sent as a
// bitmap. A null manager or an unreadable setting gives false, and the page is then scaled here
// like any other.
bool CPaperHandler::IsQXGL2ObjetMode(CCrZoruSettingsManager* pCRZoruSettingsManager) {
  static constexpr LPCWSTR where = u"CPaperHandler::IsQXGL2ObjetMode";
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    if (!pCRZoruSettingsManager) return false;
    LONG pdl = kPdlPcl3;
    LONG choice = kSendJobAsBitmapPreset;
    return pCRZoruSettingsManager->GetEnum(EKeyEnum_SdPdlType, &pdl) && pdl == kPdlQxGl2 &&
           pCRZoruSettingsManager->GetEnum(EKeyEnum_LfSendJobAsBitmap, &choice) && !SendsJobAsBitmap(choice);
  });
}

// Both length limits are the same constant. The minimum sides change places for landscape, so that
// width and length follow the page as it lies: 76200 x 140000 in portrait, 140000 x 76200 in
// landscape.
HRESULT CPaperHandler::RetrieveRollLimit(CCrZoruSettingsManager* pCRZoruSettingsManager) {
  if (!pCRZoruSettingsManager) return E_FAIL;
  m_lRollLengthLimit = kRollLengthLimit;
  m_lRollLengthLimit2 = kRollLengthLimit;
  LONG orientation = 1;
  const bool landscape = pCRZoruSettingsManager->GetEnum(EKeyEnum_UiOrientation, &orientation) &&
                         orientation == static_cast<LONG>(kOrientationLandscape);
  m_lMinWidth = landscape ? kMinimumLongSide : kMinimumShortSide;
  m_lMinLength = landscape ? kMinimumShortSide : kMinimumLongSide;
  return S_OK;
}

// The PDEV is needed only when no manager is passed. On failure the output is left unwritten,
// which is why Init reads it only after success.
HRESULT CPaperHandler::RetrieveResolution(SIZEL* resolution, PDEVOBJ pdevobj,
                                          CCrZoruSettingsManager* pCRZoruSettingsManager) {
  if (!resolution) return E_FAIL;
  // Owns the manager made here until the function returns; the raw pointer parameter is redirected
  // to it and must not outlive it.
  std::unique_ptr<CCrZoruSettingsManager> ownManager;
  if (!pCRZoruSettingsManager) {
    if (!pdevobj) return E_FAIL;
    ownManager = std::make_unique<CCrZoruSettingsManager>();
    if (!ownManager->Init(pdevobj)) return E_FAIL;
    pCRZoruSettingsManager = ownManager.get();
  }
  DWORD dpi = 0;
  if (!pCRZoruSettingsManager->GetDword(kMaxResolutionKey, &dpi)) return E_FAIL;
  resolution->cx = resolution->cy = SaturatedLong(int64_t{dpi});
  return S_OK;
}

// The margins are fixed lengths on the printed paper, so on the source they grow as the page is
// reduced: 5000 micrometres at a factor of 500 are 10000 on the source, or 119 pixels at 300 dpi.
void CPaperHandler::GetMarginsAtSourceScale(RECTL* margins) const {
  *margins = {m_lLeftMargin, m_lTopMargin, m_lRightMargin, m_lBottomMargin};
  // A factor of 0 has no source scale: the margins stay as they are.
  if (m_lScaleFactor == 0) return;
  const float scale = static_cast<float>(m_lScaleFactor) / 1000.0f;
  margins->left = SaturatedLong(static_cast<double>(static_cast<float>(m_lLeftMargin) / scale));
  margins->top = SaturatedLong(static_cast<double>(static_cast<float>(m_lTopMargin) / scale));
  margins->right = SaturatedLong(static_cast<double>(static_cast<float>(m_lRightMargin) / scale));
  margins->bottom = SaturatedLong(static_cast<double>(static_cast<float>(m_lBottomMargin) / scale));
}

void CPaperHandler::GetPrintableAreaFromMargins(const RECTL& margins, SIZEL* size) const {
  size->cx = SaturatedLong(int64_t{m_lPageWidth} - margins.right - margins.left);
  size->cy = SaturatedLong(int64_t{m_lPageHeight} - margins.bottom - margins.top);
}

void CPaperHandler::GetScaledPrintableArea(SIZEL* size) const {
  RECTL margins;
  GetMarginsAtSourceScale(&margins);
  GetPrintableAreaFromMargins(margins, size);
}

// Unequal factors come from fitting, where the target is the media itself. Its stored size is used
// because the rounded factor would miss it: 841000 at 499 per mille gives 419659, not 420000.
void CPaperHandler::GetTargetSize(SIZEL* size) const {
  if (m_lHorzScaleFactor == m_lVertScaleFactor) {
    size->cx = SaturatedLong(static_cast<double>(static_cast<float>(m_lHorzScaleFactor) / 1000.0f * m_lPageWidth));
    size->cy = SaturatedLong(static_cast<double>(static_cast<float>(m_lVertScaleFactor) / 1000.0f * m_lPageHeight));
  } else {
    *size = {m_lTargetWidth, m_lTargetHeight};
  }
}

// Independent of the scale factors, since scaling changes the target and leaves the source page as
// it is.
HRESULT CPaperHandler::GetSrcPaperPhysicalSize(SIZEL* size) {
  return Filled(size, [&] {
    *size = {m_lPageWidth, m_lPageHeight};
    ConvertToUnits(UnitDevicePixels, size);
  });
}

// A unit other than the three named ones, such as 0, leaves the size in micrometres.
HRESULT CPaperHandler::GetTargetPaperPhysicalSize(int unit, SIZEL* size) {
  return Filled(size, [&] {
    if (m_lScaleFactor == Unscaled) {
      *size = {m_lPageWidth, m_lPageHeight};
    } else {
      GetTargetSize(size);
    }
    ConvertToUnits(unit, size);
  });
}

HRESULT CPaperHandler::GetSrcPaperPrintableArea(SIZEL* size) {
  return Filled(size, [&] {
    if (m_lScaleFactor == Unscaled) {
      *size = {m_lPrintableWidth, m_lPrintableHeight};
    } else {
      // The stored printable area holds only at full size. At 50 % a Letter page loses 10000
      // micrometres on each side, so its width is 215900 - 20000 = 195900, or 2314 pixels at 300
      // dpi.
      GetScaledPrintableArea(size);
    }
    ConvertToUnits(UnitDevicePixels, size);
  });
}

HRESULT CPaperHandler::GetTargetPaperPrintableArea(SIZEL* size) {
  return Filled(size, [&] {
    if (m_lScaleFactor == Unscaled) {
      *size = {m_lPrintableWidth, m_lPrintableHeight};
    } else {
      // The getter refuses only a missing out value, which this never is.
      static_cast<void>(GetTargetPaperPhysicalSize(0, size));
      // Unit 0 has kept the size in micrometres, the unit of the margins, so they can be
      // subtracted before the single conversion below. At 50 % a Letter width of 107950 less 10000
      // is 97950, or 1157 pixels at 300 dpi.
      size->cx = SaturatedLong(int64_t{size->cx} - m_lLeftMargin - m_lRightMargin);
      size->cy = SaturatedLong(int64_t{size->cy} - m_lTopMargin - m_lBottomMargin);
    }
    ConvertToUnits(UnitDevicePixels, size);
  });
}

HRESULT CPaperHandler::GetSrcPaperMargins(RECTL* margins) {
  return Filled(margins, [&] {
    if (m_lScaleFactor == Unscaled) {
      *margins = {m_lLeftMargin, m_lTopMargin, m_lRightMargin, m_lBottomMargin};
    } else {
      GetMarginsAtSourceScale(margins);
    }
    ConvertToUnits(margins);
  });
}

// These margins are the same at any scale, because they are measured on the printed paper itself.
HRESULT CPaperHandler::GetTargetPaperMargins(RECTL* margins) {
  return Filled(margins, [&] {
    *margins = {m_lLeftMargin, m_lTopMargin, m_lRightMargin, m_lBottomMargin};
    ConvertToUnits(margins);
  });
}

// Converts in place and expects micrometres, so a second call on the same size would convert it
// twice. A width of 215900 becomes 2159 tenths of a millimetre, 2550 pixels at 300 dpi or 6120
// units of 1/720 inch.
DWORD CPaperHandler::ConvertToUnits(int unit, SIZEL* size) {
  switch (unit) {
    case UnitTenthMillimetres:
      size->cx = CeilOf(size->cx / 100.0);
      size->cy = CeilOf(size->cy / 100.0);
      break;
    case UnitDevicePixels:
      // Rounding up makes the result sensitive to tiny errors: a product just above a whole number
      // gains a pixel. Changing the float type or the order of the operations can therefore shift
      // sizes by one.
      size->cx = CeilOf(static_cast<float>(size->cx) / kMicronsPerInchAsFloat * static_cast<float>(m_lHorzResolution));
      size->cy = CeilOf(static_cast<float>(size->cy) / kMicronsPerInchAsFloat * static_cast<float>(m_lVertResolution));
      break;
    case UnitPoints720:
      size->cx = CeilOf(size->cx / 25400.0 * 720);
      size->cy = CeilOf(size->cy / 25400.0 * 720);
      break;
    default:
      break;
  }
  return ZORU_SUCCESS;
}

// Margins are converted to device pixels only. The product is formed in 64 bits because a length
// in micrometres times the resolution can exceed a LONG.
DWORD CPaperHandler::ConvertToUnits(RECTL* margins) {
  for (LONG* side : {&margins->left, &margins->top, &margins->right, &margins->bottom}) {
    *side = CeilOf(static_cast<double>(int64_t{*side} * m_lHorzResolution) / 25400.0);
  }
  return ZORU_SUCCESS;
}
