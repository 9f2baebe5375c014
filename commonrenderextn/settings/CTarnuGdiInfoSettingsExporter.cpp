/*
 * Turns the paper size, margin, orientation, scaling and resolution settings into the page
 * geometry of a GDIINFO that the caller owns. Init has to run first, since it clears earlier state
 * and ties the exporter to a manager; InitWithGdiInfo then stores the record and corrects its
 * colour count at once. RefreshAll asks for the paper width key alone, and RefreshDword answers it
 * by writing fallback values that ComputeGeometry replaces once its required reads have succeeded.
 */
#include "commonrenderextn/settings/CTarnuGdiInfoSettingsExporter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/settings/ITarnuSettingsManager.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "commonrenderextn/settings/FindWaolExeInPath.h"
#include "commonrenderextn/settings/PdevCodes.h"
#include "commonrenderextn/settings/PdevKeyReads.h"

namespace {

constexpr LPCWSTR kRefreshDword = u"CTarnuGdiInfoSettingsExporter::RefreshDword";
constexpr DWORD kAppFlagMoreColors = 0x1000;
constexpr ULONG kMinimumColors = 256;
constexpr ULONG kOnlineClientColors = 8;
constexpr double kMicronsPerInch = 25400.0;

// ceil(dpi x micrometres / 25400), 0 for a length below zero, within 32 bits.
ULONG Pixels(DWORD dpi, int64_t microns) {
  // The product is formed in double because a 32-bit dpi times a 32-bit length can pass the range
  // of int64_t. At 300 dpi, 5000 micrometres give 59.06 and so 60 pixels. The cap at INT32_MAX
  // lets callers cast the result to LONG without it turning negative.
  if (microns <= 0) return 0;
  const double pixels = std::ceil(static_cast<double>(dpi) * static_cast<double>(microns) / kMicronsPerInch);
  return static_cast<ULONG>(std::min(pixels, static_cast<double>(INT32_MAX)));
}

// A size in micrometres as the platform takes it: negative. A margin larger than the paper leaves 0.
ULONG NegativeMicrons(int64_t microns) {
  // Clamping before the negation keeps the value within a LONG: 205900 becomes -205900, which the
  // ULONG holds as 4294761396.
  const int64_t clamped = std::clamp<int64_t>(microns, 0, INT32_MAX);
  return static_cast<ULONG>(-static_cast<LONG>(clamped));
}

// The logged line number is the one in this helper, so where is what tells the callers apart. The
// text needs one %d for the key.
bool LogUnsupported(bool supported, LPCWSTR where, LPCWSTR text, DWORD key) {
  if (!supported) ZLogMessage(LogLevel::Error, where, __LINE__, text, key);
  return false;
}

}  // namespace

CTarnuGdiInfoSettingsExporter::CTarnuGdiInfoSettingsExporter() : m_ptGdiInfo(nullptr) {}

CTarnuGdiInfoSettingsExporter::~CTarnuGdiInfoSettingsExporter() { CTarnuGdiInfoSettingsExporter::Delete(); }

bool CTarnuGdiInfoSettingsExporter::Init(ITarnuSettingsManager* pManager) {
  static constexpr LPCWSTR where = u"CTarnuGdiInfoSettingsExporter::Init";
  if (!pManager) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pTarnuSettingsManager is invalid");
    return false;
  }
  // Drops the helper and record of an earlier Init as well as its manager, so after a repeated
  // Init the record has to be given again through InitWithGdiInfo.
  Delete();
  if (!CreateHelperFor(pManager, where)) return false;
  m_pHelper->SetDwordActive(EKeyDword_PmPaperWidthMicrons);
  return true;
}

bool CTarnuGdiInfoSettingsExporter::InitWithGdiInfo(GDIINFO* ptGdiInfo) {
  static constexpr LPCWSTR where = u"CTarnuGdiInfoSettingsExporter::InitWithGdiInfo";
  if (!ptGdiInfo) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ptGdiInfo is invalid");
    return false;
  }
  if (!m_pManager) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pManager is invalid");
    return false;
  }
  m_ptGdiInfo = ptGdiInfo;
  AdjustColorCount();
  return true;
}

void CTarnuGdiInfoSettingsExporter::AdjustColorCount() {
  // An unread flag word counts as 0 and leaves the colours alone. Raising to 256 comes first, so
  // the subtraction below never meets a count of 0: 16 becomes 256, and 300 stays 300.
  if (ReadDwordOr(m_pManager, EKeyDword_AppFlags, 0) & kAppFlagMoreColors) {
    if (m_ptGdiInfo->ulNumColors < kMinimumColors) m_ptGdiInfo->ulNumColors = kMinimumColors;
    // A multiple of 65536 would read as 0 in a 16-bit variable; one less keeps the low 16 bits
    // set, so 65536 becomes 65535.
    if ((m_ptGdiInfo->ulNumColors & 0xFFFF) == 0) m_ptGdiInfo->ulNumColors -= 1;
  }
  std::u16string* appFileName = nullptr;
  if (m_pManager->GetString(EKeyString_AppFileName, &appFileName) && appFileName) {
    // Runs after the flag handling, so a match overrides whatever count that left.
    if (FindWaolExeInPath(appFileName->c_str()) != -1) m_ptGdiInfo->ulNumColors = kOnlineClientColors;
  }
  // Tests the pointer and not the result of GetString, so a string set by a call that then failed
  // is released too.
  if (appFileName) m_pManager->FreeString(appFileName);
}

void CTarnuGdiInfoSettingsExporter::Delete() {
  delete m_pHelper;
  // Cleared so that the destructor can follow an explicit Delete: deleting null does nothing.
  m_pHelper = nullptr;
  m_pManager = nullptr;
  m_ptGdiInfo = nullptr;
}

bool CTarnuGdiInfoSettingsExporter::RefreshAll() {
  if (!m_pManager) {
    Refuse(u"CTarnuGdiInfoSettingsExporter::RefreshAll", __LINE__, ERROR_INVALID_DATA, u"m_pManager is invalid");
    return false;
  }
  return RefreshValue(EKeyDword_PmPaperWidthMicrons, EKeyType_Dword);
}

// Only the paper width is supported: every other refresh fails, logged when the key is not supported.
bool CTarnuGdiInfoSettingsExporter::RefreshBool(DWORD key) {
  return LogUnsupported(IsBoolSupported(key), u"CTarnuGdiInfoSettingsExporter::RefreshBool",
                        u"IsBoolSupported (%d) returned false", key);
}

bool CTarnuGdiInfoSettingsExporter::RefreshEnum(DWORD key) {
  return LogUnsupported(IsEnumSupported(key), u"CTarnuGdiInfoSettingsExporter::RefreshEnum",
                        u"IsEnumSupported(%d) returned false", key);
}

bool CTarnuGdiInfoSettingsExporter::RefreshString(DWORD key) {
  return LogUnsupported(IsStringSupported(key), u"CTarnuGdiInfoSettingsExporter::RefreshString",
                        u"IsStringSupported(%d) returned false", key);
}

bool CTarnuGdiInfoSettingsExporter::RefreshData(DWORD key) {
  return LogUnsupported(IsDataSupported(key), u"CTarnuGdiInfoSettingsExporter::RefreshData",
                        u"IsDataSupported(%d) returned false", key);
}

bool CTarnuGdiInfoSettingsExporter::RefreshDword(DWORD key) {
  return CaughtAs(kRefreshDword, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    if (!IsDwordSupported(key)) {
      ZLogMessage(LogLevel::Error, kRefreshDword, __LINE__, u"IsDwordSupported(%d) returned false", key);
      return false;
    }
    if (!m_pManager) {
      Refuse(kRefreshDword, __LINE__, ERROR_INVALID_DATA, u"m_pManager is invalid");
      return false;
    }
    if (!m_ptGdiInfo) {
      Refuse(kRefreshDword, __LINE__, ERROR_INVALID_DATA, u"m_ptGdiInfo is invalid");
      return false;
    }
    // Letter at 300 dpi with 5 mm margins stands until the settings give the geometry.
    GDIINFO& gdi = *m_ptGdiInfo;
    // ComputeGeometry writes to the record only after its last required read, so a failed read
    // leaves this set whole. The resolutions are the physical size less 60 pixels on either side,
    // 2550 - 120 = 2430. ulAspectXY is not set here and keeps its earlier value on failure.
    gdi.ulLogPixelsX = gdi.ulLogPixelsY = gdi.ulAspectX = gdi.ulAspectY = kDefaultResolution;
    gdi.ulHorzSize = 215900;
    gdi.ulVertSize = 279400;
    gdi.ulHorzRes = 2430;
    gdi.ulVertRes = 3180;
    gdi.ptlPhysOffset = {60, 60};
    gdi.szlPhysSize = {2550, 3300};
    gdi.denStyleStep = 6;
    if (key != EKeyDword_PmPaperWidthMicrons) {
      ZLogMessage(LogLevel::Error, kRefreshDword, __LINE__, u"Default: Invalid key (%d)", key);
      return false;
    }
    return ComputeGeometry();
  });
}

// Collects the settings in locals first and fills the record afterwards. A failed read ends it
// with false, except for the rotation, which falls back to 0, and the resolution, which falls back
// to the default.
bool CTarnuGdiInfoSettingsExporter::ComputeGeometry() {
  struct DwordRead {
    DWORD key;
    DWORD* value;
    LPCWSTR failure;
  };
  LONG orientation = 0;
  if (!m_pManager->GetEnum(EKeyEnum_UiOrientation, &orientation)) {
    ZLogMessage(LogLevel::Error, kRefreshDword, __LINE__, u"m_pManager->GetEnum( EKeyEnum_UiOrientation) failed");
    return false;
  }
  DWORD left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
  const DwordRead reads[] = {
      {EKeyDword_PmPaperLeftMarginMicrons, &left, u"m_pManager->GetDword(EKeyDword_PmPaperLeftMarginMicrons) failed"},
      {EKeyDword_PmPaperTopMarginMicrons, &top, u"m_pManager->GetDword(EKeyDword_PmPaperTopMarginMicrons) failed"},
      {EKeyDword_PmPaperRightMarginMicrons, &right,
       u"m_pManager->GetDword(EKeyDword_PmPaperRightMarginMicrons) failed"},
      {EKeyDword_PmPaperBottomMarginMicrons, &bottom,
       u"m_pManager->GetDword(EKeyDword_PmPaperBottomMarginMicrons) failed"},
      {EKeyDword_PmPaperWidthMicrons, &width, u"m_pManager->GetDword( EKeyDword_PmPaperWidthMicrons) failed"},
      {EKeyDword_PmPaperHeightMicrons, &height, u"m_pManager->GetDword( EKeyDword_PmPaperHeightMicrons) failed"},
  };
  for (const DwordRead& read : reads) {
    if (!m_pManager->GetDword(read.key, read.value)) {
      ZLogMessage(LogLevel::Error, kRefreshDword, __LINE__, read.failure);
      return false;
    }
  }
  LONG pdl = 0;
  if (!m_pManager->GetEnum(EKeyEnum_SdPdlType, &pdl)) {
    ZLogMessage(LogLevel::Error, kRefreshDword, __LINE__, u"m_pManager->GetEnum( EKeyEnum_SdPdlType) failed");
    return false;
  }
  DWORD source = kSourceAutomatic;
  if (!m_pManager->GetDword(EKeyDword_PaperSourceOption, &source)) {
    ZLogMessage(LogLevel::Error, kRefreshDword, __LINE__, u"m_pManager->GetDword(EKeyDword_PaperSourceOption) failed");
    return false;
  }
  // Unread, the page is not turned.
  const DWORD rotation = ReadDwordOr(m_pManager, EKeyDword_Feature4311Option, 0);

  // The resolution basis: the paper, scaled for PostScript.
  int64_t basisWidth = width;
  int64_t basisHeight = height;
  if (pdl == kPdlPostScript) {
    DWORD scaling = 100;
    if (!m_pManager->GetDword(EKeyDword_UiScalingPercentage, &scaling)) {
      ZLogMessage(LogLevel::Error, kRefreshDword, __LINE__,
                  u"m_pManager->GetDword( EKeyDword_UiScalingPercentage) failed");
      return false;
    }
    // Multiplying in 64 bits before dividing keeps the product from wrapping and the percentage
    // from being cut off: 50 percent of 215900 is 107950. The margins are subtracted later at full
    // size, unscaled.
    basisWidth = std::min<int64_t>(static_cast<int64_t>(scaling) * width / 100, UINT32_MAX);
    basisHeight = std::min<int64_t>(static_cast<int64_t>(scaling) * height / 100, UINT32_MAX);
    if (orientation == static_cast<LONG>(kOrientationLandscape) && rotation != kRotationOptionNone &&
        rotation != kRotationOption180) {
      std::swap(basisWidth, basisHeight);
    }
  }
  // A stored 0 is treated like a failed read: it is logged and replaced, and the export goes on.
  DWORD resolution = 0;
  if (!m_pManager->GetDword(EKeyDword_UiResolution, &resolution) || resolution == 0) {
    ZLogMessage(LogLevel::Error, kRefreshDword, __LINE__,
                u"m_pManager->GetDword(EKeyDword_UiResolution) failed or dwHorzDpi is invalid");
    resolution = kDefaultResolution;
  }
  // Has to follow the copy into the basis, which keeps the unturned paper. Landscape letter
  // therefore reports sizes of 269400 by 205900 after margins, while its pixel counts stay 2432 by
  // 3182 as in portrait.
  if (orientation == static_cast<LONG>(kOrientationLandscape)) std::swap(width, height);

  GDIINFO& gdi = *m_ptGdiInfo;
  gdi.ulLogPixelsX = gdi.ulLogPixelsY = gdi.ulAspectX = gdi.ulAspectY = resolution;
  // Width and height are already exchanged for landscape here, so the test sees the page as it is
  // laid out. On a wide page the tray forces 90 degrees whatever the rotation setting says; the
  // automatic source does so only when rotation goes by source.
  DWORD code = rotation;
  if (width > height &&
      (source == kSourceTray || (rotation == kRotationOptionBySource && source == kSourceAutomatic))) {
    code = kRotationOption90;
  }
  // Must precede the sums, which decide both sizes and pixel counts. Left 3000 and bottom 9000
  // change places, so with right 5000 and top 4000 the sums are 14000 and 7000.
  if (code == kRotationOption90 || code == kRotationOption270) std::swap(left, bottom);
  const int64_t horizontalMargins = static_cast<int64_t>(left) + right;
  const int64_t verticalMargins = static_cast<int64_t>(top) + bottom;
  // The 64-bit margin sum makes the subtraction signed, so paper of 100000 with margins of 120000
  // gives -20000 and then 0, not a huge unsigned length.
  gdi.ulHorzSize = NegativeMicrons(width - horizontalMargins);
  gdi.ulVertSize = NegativeMicrons(height - verticalMargins);
  gdi.ulHorzRes = Pixels(resolution, basisWidth - horizontalMargins);
  gdi.ulVertRes = Pixels(resolution, basisHeight - verticalMargins);
  gdi.ptlPhysOffset.x = static_cast<LONG>(Pixels(resolution, left));
  gdi.ptlPhysOffset.y = static_cast<LONG>(Pixels(resolution, top));
  // Margins and printable part are rounded up separately, so the total can exceed the paper by a
  // pixel: 119 + 2432 = 2551 for letter at 300 dpi, where the paper alone gives 2550. Adding in 64
  // bits allows the cap to work when both parts are near INT32_MAX.
  gdi.szlPhysSize.cx =
      static_cast<LONG>(std::min<int64_t>(Pixels(resolution, horizontalMargins) + int64_t{gdi.ulHorzRes}, INT32_MAX));
  gdi.szlPhysSize.cy =
      static_cast<LONG>(std::min<int64_t>(Pixels(resolution, verticalMargins) + int64_t{gdi.ulVertRes}, INT32_MAX));
  const float aspectX = static_cast<float>(gdi.ulAspectX);
  const float aspectY = static_cast<float>(gdi.ulAspectY);
  const float diagonal = sqrtf(aspectX * aspectX + aspectY * aspectY);
  // Converting a float beyond the ULONG range is undefined, hence the comparison first. At 300 dpi
  // the diagonal is 424.26, stored as 424.
  gdi.ulAspectXY = diagonal >= 4294967296.0f ? UINT32_MAX : static_cast<ULONG>(diagonal);
  gdi.denStyleStep = static_cast<LONG>(gdi.ulLogPixelsX / 50);
  return true;
}
