/*
 * Turns colours into output values by fixed thresholds or through an attached colour map, and
 * keeps the dither matrix in use. Colour maps and dithers are counted shares: SetColorMap and
 * SetDither build one and hand it to the matching Attach method, which gives up the old share,
 * destroys what nobody holds any more and takes the new share. Reset and the destructor detach by
 * attaching null. The matrix pointer, size, mask and shift change together in UseMatrix.
 */
#include "engine/color/CColorMatcher.h"

#include <atomic>
#include <new>

#include "engine/color/CColorMapReader.h"
#include "engine/color/ColorMapTransform.h"
#include "engine/color/ColorValues.h"
#include "engine/color/DitherMatrices.h"
#include "common/diagnostics/ZLog.h"
#include "engine/file/CDrvFile.h"

namespace {

// Matchers are built on every rendering thread of the spooler: the counter is shared.
std::atomic<LONG> g_matcherCounter{0};

constexpr DWORD kColourMask = 0xFFFFFF;

// (25 first + 62 second + 13 third + 50) / 100.
DWORD WeightedGray(DWORD colour) {
  // The weights add up to 100 and the 50 rounds to nearest, so white stays 255 and a full first
  // component alone gives (6375 + 50) / 100 = 64.
  return (25 * (colour & 0xFF) + 62 * ((colour >> 8) & 0xFF) + 13 * ((colour >> 16) & 0xFF) + 50) / 100;
}

// Rounds down: components 255, 255 and 254 give 254.
DWORD MeanGray(DWORD colour) { return ((colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF)) / 3; }

// The steps are uneven: 83 gives 0, 84 to 167 give 84, 168 to 239 give 168, and 240 upwards gives
// 255.
DWORD FourLevels(DWORD c) { return c < 84 ? 0 : c < 168 ? 84 : c < 240 ? 168 : 255; }

// Codes without a message, kOk among them, log nothing.
void ShowQXCMErr(DWORD code) {
  LPCWSTR message = nullptr;
  switch (code) {
    case CColorMapReader::kNoMemoryForMap:
    case CColorMapReader::kNoMemoryForTables:
      message = u"Not enough memory to load color map.";
      break;
    case CColorMapReader::kCannotOpen:
      message = u"Can't open color map file.";
      break;
    case CColorMapReader::kCorrupt:
      message = u"Color map file is corrupt.";
      break;
    default:
      return;
  }
  ZLogMessage(LogLevel::Error, u"ShowQXCMErr", __LINE__, message);
}

}  // namespace

// fetch_add returns the value before the addition, so the first matcher gets number 1. The 8x8
// pattern is set here so that a matrix is in place before any SetDither call.
CColorMatcher::CColorMatcher() : m_lId(g_matcherCounter.fetch_add(1, std::memory_order_relaxed) + 1) {
  UseMatrix(dithermatrices::Pattern8x8(), dithermatrices::kPatternSize, kPatternNumber);
}

// Owners detach at the end of a document (Reset); a matcher destroyed still holding shares
// gives them back.
CColorMatcher::~CColorMatcher() {
  if (m_pColorMap) AttachColorMap(nullptr, FALSE, FALSE);
  if (m_pDither) AttachDither(nullptr);
}

// The incoming fourth byte is dropped. The two threshold modes take precedence over an attached
// map, and with neither the masked colour is returned as it is.
void CColorMatcher::MapColor(DWORD* colour) const {
  DWORD c = *colour & kColourMask;
  if (m_dwMode == kModeFourLevels) {
    c = FourLevels(c & 0xFF) | FourLevels((c >> 8) & 0xFF) << 8 | FourLevels((c >> 16) & 0xFF) << 16;
  } else if (m_dwMode == kModeBlackAndWhite) {
    if (c != kWhite) c = 0;
  } else if (m_pColorMap) {
    if (m_pColorMap->wTableCount == 4) {
      if (m_bGray) {
        // For four-table maps gray goes into the fourth byte alone, and the other three stay 0.
        c = DWORD{m_pColorMap->abCurves[0][WeightedGray(c)]} << 24;
      } else {
        ColorMapTransformCMYK(m_pColorMap, &c);
      }
    } else if (c != 0 && c != kWhite) {
      if (m_bGray) {
        // The multiplication copies the curve value into three bytes: 0x40 becomes 0x404040.
        c = m_pColorMap->abCurves[0][m_bMean ? MeanGray(c) : WeightedGray(c)] * 0x010101u;
      } else {
        ColorMapTransformRGB(m_pColorMap, &c);
      }
    }
  }
  *colour = c;
}

BOOL CColorMatcher::SetColorMap(const _TColorMapSettings& settings, LONG gamma, const _TCurveParameters& curves,
                                BOOL mean) {
  // The old map goes first, so after any failure below the matcher has no map, though it keeps the
  // new gray and mean settings.
  AttachColorMap(nullptr, settings.bGray, mean);
  ZLogMessage(LogLevel::General, u"CColorMatcher::SetColorMap", __LINE__,
              u"Selected color map %d and gamma %d.File is: ", settings.dwMapNumber, gamma);

  CDrvFile file(settings.szFileName, CDrvFile::kRead);
  // Map number 0 asks for tone curves only; no file is opened and Load is given null.
  if (settings.dwMapNumber != 0 && !file.ReOpen()) {
    ZLogMessage(LogLevel::Error, u"CColorMatcher::SetColorMap", __LINE__, u"Can't read map file.");
    return FALSE;
  }

  _TColorMap* map = nullptr;
  // Stands for map numbers above 32, which never reach Load and are reported as a corrupt file.
  DWORD code = CColorMapReader::kCorrupt;
  if (settings.dwMapNumber <= CColorMapReader::kMaxMaps) {
    CColorMapReader::_TRequest request;
    // Map numbers count from 1 and blocks from 0: map 5 is block index 4, and map 0 becomes -1,
    // the curves-only request.
    request.lBlockIndex = static_cast<LONG>(settings.dwMapNumber) - 1;
    request.wNeutralSelector = settings.wNeutralSelector;
    request.bGray = settings.bGray;
    request.bMean = mean;
    request.lGamma = gamma;
    request.curves = curves;
    code = CColorMapReader::Load(settings.dwMapNumber != 0 ? &file : nullptr, request, &map);
  }
  file.Close();

  if (code != CColorMapReader::kOk || !map) {
    ShowQXCMErr(code);
    return FALSE;
  }
  ZLogMessage(LogLevel::General, u"CColorMatcher::SetColorMap", __LINE__, u"Created color map structure %p", map);
  AttachColorMap(map, settings.bGray, mean);
  return TRUE;
}

// Gives up the held share before taking the new one, which suits SetColorMap's freshly built map.
// A map whose only share is already held here must not be passed in again.
void CColorMatcher::AttachColorMap(_TColorMap* map, BOOL gray, BOOL mean) {
  if (m_pColorMap && --m_pColorMap->wRefCount == 0) {
    ZLogMessage(LogLevel::General, u"CColorMatcher::SetColorMap", __LINE__, u"Destroying the color map structure %p",
                m_pColorMap);
    _TColorMap::Destroy(m_pColorMap);
  }
  m_pColorMap = map;
  if (map) ++map->wRefCount;
  m_bGray = gray;
  m_bMean = mean;
}

// The new dither is allocated before the old one is let go, so a failure here leaves the current
// dither in use. It starts with a count of 0 and gets its first share in AttachDither.
BOOL CColorMatcher::SetDither(DWORD type) {
  _TDitherInfo* dither = new (std::nothrow) _TDitherInfo();
  if (!dither) return FALSE;
  switch (type) {
    case kDitherScatter128:
      *dither = {0, dithermatrices::kScatterSmallSize, dithermatrices::Scatter128x128(), nullptr, kScatterNumber};
      ZLogMessage(LogLevel::General, u"CColorMatcher::SetDither", __LINE__,
                  u"Selected Scatter Dither 128x128. Number %d.", dither->dwNumber);
      break;
    case kDitherPattern:
      *dither = {0, dithermatrices::kPatternSize, dithermatrices::Pattern8x8(), nullptr, kPatternNumber};
      ZLogMessage(LogLevel::General, u"CColorMatcher::SetDither", __LINE__, u"Selected Pattern Dither. Number %d",
                  dither->dwNumber);
      break;
    case kDitherCluster:
      *dither = {0, dithermatrices::kClusterSize, dithermatrices::Cluster8x8(), nullptr, kClusterNumber};
      ZLogMessage(LogLevel::General, u"CColorMatcher::SetDither", __LINE__, u"Selected Cluster Dither. Number %d",
                  dither->dwNumber);
      break;
    // Both scatter matrices carry the same number; only the size tells them apart.
    case kDitherScatter256:
      *dither = {0, dithermatrices::kScatterLargeSize, dithermatrices::Scatter256x256(), nullptr, kScatterNumber};
      ZLogMessage(LogLevel::General, u"CColorMatcher::SetDither", __LINE__,
                  u"Selected Scatter Dither 256x256. Number %d.", dither->dwNumber);
      break;
    // An unknown type is not an error: it falls back to the 8x8 pattern and the method still
    // returns TRUE.
    default:
      *dither = {0, dithermatrices::kPatternSize, dithermatrices::Pattern8x8(), nullptr, kPatternNumber};
      ZLogMessage(LogLevel::General, u"CColorMatcher::SetDither", __LINE__,
                  u"Default found in CColorMatcher::SetDither function.");
      break;
  }
  // One matrix row of working space for the raster paths.
  dither->pWork = new (std::nothrow) BYTE[dither->dwSize]();
  AttachDither(dither);
  return TRUE;
}

void CColorMatcher::AttachDither(_TDitherInfo* dither) {
  ZLogMessage(LogLevel::General, u"CColorMatcher::AttachDither", __LINE__, u"Select dither info %p, previous %p",
              dither, m_pDither);
  if (m_pDither && --m_pDither->dwRefCount == 0) {
    ZLogMessage(LogLevel::General, u"CColorMatcher::AttachDither", __LINE__, u"Destroying the dither info structure %p",
                m_pDither);
    // The working row belongs to the dither and goes with it. The matrix is not freed, since
    // UseMatrix is also given those tables directly, with no dither behind them.
    delete[] m_pDither->pWork;
    delete m_pDither;
  }
  m_pDither = dither;
  if (dither) {
    ++dither->dwRefCount;
    UseMatrix(dither->pMatrix, dither->dwSize, dither->dwNumber);
  } else {
    // Detaching returns to the constructor's 8x8 pattern, so m_pMatrix does not go on pointing at
    // the matrix of a detached dither.
    UseMatrix(dithermatrices::Pattern8x8(), dithermatrices::kPatternSize, kPatternNumber);
  }
}

void CColorMatcher::UseMatrix(const BYTE* matrix, DWORD size, DWORD number) {
  m_pMatrix = matrix;
  m_dwDitherNumber = number;
  // Sizes must be powers of two for shift and mask to agree with them: 128 gives shift 7 and mask
  // 127, so position 130 wraps to 130 & 127 = 2.
  switch (size) {
    case 16:
      m_dwMatrixShift = 4;
      break;
    case 64:
      m_dwMatrixShift = 6;
      break;
    case 128:
      m_dwMatrixShift = 7;
      break;
    case 256:
      m_dwMatrixShift = 8;
      break;
    default:
      // Any size not listed, 8 included, is treated as 8.
      size = 8;
      m_dwMatrixShift = 3;
      break;
  }
  m_dwMatrixSize = size;
  m_dwMatrixMask = size - 1;
}

// Can be called repeatedly or with nothing attached, since both Attach methods check for a held
// share before giving it up.
void CColorMatcher::Reset() {
  AttachColorMap(nullptr, FALSE, FALSE);
  AttachDither(nullptr);
}
