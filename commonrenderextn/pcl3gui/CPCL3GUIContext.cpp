/*
 * Turns a page raster into PCL3GUI escape sequences and compressed 24-bit rows, which all leave
 * through the virtual WriteCommand. Init takes resolution, scale factor, margins and compression
 * mode from the job; StartPage and SetRowExtent then fix the row length that InitCompression hands
 * to the compressor as its width, so they have to run before it. SendRow pads and replicates a
 * row, feeds it to the compression manager and at once writes whatever that has pending. Flush
 * writes what is left and has to come before ReleaseCompression, after which rows with any length
 * are refused until InitCompression succeeds again.
 */
#include "commonrenderextn/pcl3gui/CPCL3GUIContext.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/language/ILanguageJob.h"
#include "commonrenderextn/language/FilterStrength.h"
#include "commonrenderextn/settings/JobMode.h"
#include "commonrenderextn/settings/PdevCodes.h"
#include "engine/raster/PipelineMode.h"
#include "engine/raster/PixelLayout.h"

namespace {

// The rotation code for which offsets and extents swap their x and y.
constexpr DWORD kRotated90 = 3;
// Longest replicated row: its byte count must stay a 32-bit number well clear of wrapping.
constexpr int64_t kLargestRowBytes = 0x3FFFFFFF;

}  // namespace

CPCL3GUIContext::~CPCL3GUIContext() {
  if (m_bCompressionReady) m_CompressionManager.Release();
}

// At most 127 formatted characters follow the ESC byte, because vsnprintf keeps one place for its
// terminator. It returns the length it wanted, not the length it stored, so the count is capped
// here. Empty text or a format error writes nothing.
void CPCL3GUIContext::Escape(const char* format, ...) {
  char text[129] = {'\x1b'};
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(text + 1, sizeof(text) - 1, format, args);
  va_end(args);
  if (length > 0) WriteCommand(text, static_cast<DWORD>(1 + std::min<int>(length, sizeof(text) - 2)));
}

BOOL CPCL3GUIContext::Init(ILanguageJob* job) {
  // Without a job the writer takes neutral defaults and the call still succeeds.
  if (!job) {
    m_bInitialised = FALSE;
    m_wResolution = kDefaultResolution;
    m_lFactor = m_lFactorApplied = 1;
    m_dwRotation = 0;
    m_lRasterWidth = 0;
    m_dwMode = 0;
    m_lStrength = 0;
    m_bRasterStarted = TRUE;
    return TRUE;
  }
  m_bInitialised = TRUE;
  LONG resolution = job->GetResolution();
  if (resolution <= 0) resolution = kDefaultResolution;
  // The configuration block has two bytes for the resolution, so a larger value is cut rather than
  // wrapped.
  if (resolution > 0xFFFF) {
    ZLogMessage(LogLevel::Error, u"CPCL3GUIContext::Init", __LINE__, u"Resolution %ld cut to 65535.",
                static_cast<long>(resolution));
    resolution = 0xFFFF;
  }
  m_wResolution = static_cast<WORD>(resolution);
  m_dwRotation = job->GetPageRotation();
  const bool hasRecord = job->Mode() != nullptr;
  if (!hasRecord) {
    ZLogMessage(LogLevel::Error, u"CJobSettings::IPageNumber", __LINE__, u"m_poempdev is invalid");
    ZLogMessage(LogLevel::Error, u"CJobSettings::BIsRemoveMarginBWPages", __LINE__, u"m_poempdev is invalid");
  }
  m_dwPageCount = job->GetPageCount();
  m_bRemoveMargins = job->IsRemoveMarginMode() ? TRUE : FALSE;
  m_lFactor = std::max<LONG>(job->GetScaleFactor(), 1);
  m_lFactorApplied = 1;
  m_bMargins = job->HasInputSourceMargins() ? TRUE : FALSE;
  std::fill(std::begin(m_alMargins), std::end(m_alMargins), 0);
  if (m_bMargins) job->GetMarginsInDeviceUnits(&m_alMargins[0], &m_alMargins[1], &m_alMargins[2], &m_alMargins[3]);
  LONG width = 0, height = 0;
  job->GetPageExtent(&width, &height);
  // Worked out in 64 bits so that extreme margins cannot overflow; margins wider than the page
  // give a width of 0.
  int64_t rasterWidth = width;
  if (m_bMargins) rasterWidth -= int64_t{m_alMargins[0]} + m_alMargins[1];
  m_lRasterWidth = static_cast<LONG>(std::clamp<int64_t>(rasterWidth, 0, INT32_MAX));
  // An even factor is traded for half the resolution, which leaves fewer pixels to replicate. 1200
  // dpi with factor 6 becomes 600 dpi with factor 3 and 2 applied, then stops because 3 is odd.
  while (m_lFactor > 1 && m_lFactor % 2 == 0 && m_wResolution > 300) {
    m_lFactorApplied *= 2;
    m_lFactor /= 2;
    m_wResolution /= 2;
  }
  m_lStrength = FilterStrength(*job);
  m_dwMode = job->GetRasterCompression();
  m_bRasterStarted = TRUE;
  return TRUE;
}

// Keeps the whole mode value, bits beyond the method included, since InitCompression passes it on
// to the compressor.
DWORD CPCL3GUIContext::EffectiveMode() const {
  const DWORD method = pipelinemode::Method(m_dwMode);
  if (method == pipelinemode::kMethod10 || method == pipelinemode::kMethod12) return m_dwMode;
  return kFallbackMode;
}

// With a left offset of 2, which takes 6 bytes, lengths of 100 and 10 give a row of 9 bytes with 3
// of data. The buffer is not enlarged here; SendRow checks its size again.
void CPCL3GUIContext::SetRowLengths(LONG dataLength, LONG rowLength) {
  // Whole pixels only, and the pixel data always fits the row after the left offset.
  m_lRowLength = std::max<LONG>(rowLength, 3 * m_lLeftOffset) / 3 * 3;
  m_lDataLength = std::clamp<LONG>(dataLength, 0, m_lRowLength - 3 * m_lLeftOffset) / 3 * 3;
}

void CPCL3GUIContext::StartPage(ILanguageJob* job) {
  POINTL offset{0, 0};
  const JobMode* mode = job ? job->Mode() : nullptr;
  // A failed GetPageOffset may have touched the offset, so it is set back to zero.
  if (!(mode && mode->IsObject() && job->GetPageOffset(&offset))) offset = {0, 0};
  const bool rotated = m_dwRotation == kRotated90;
  // Offsets and extents come in the job's pixels, but rows are counted at the reduced resolution
  // and before replication, so both parts of the factor divide them. At 1200 dpi with factor 4, a
  // 4800 pixel page has rows of 1200 pixels, or 3600 bytes.
  const int64_t divisor = int64_t{m_lFactorApplied} * m_lFactor;
  m_lLeftOffset = static_cast<LONG>(std::max<int64_t>((rotated ? offset.y : offset.x) / divisor, 0));
  m_lTopOffset = static_cast<LONG>(std::max<int64_t>((rotated ? offset.x : offset.y) / divisor, 0));
  LONG width = 0, height = 0;
  if (job) job->GetPageExtent(&width, &height);
  const int64_t pageWidth = std::max<LONG>(rotated ? height : width, 0);
  int64_t rowLength = 3 * (int64_t{m_lLeftOffset} + pageWidth / divisor);
  if (rowLength * m_lFactor > kLargestRowBytes) {
    ZLogMessage(LogLevel::Error, u"CPCL3GUIContext::StartPage", __LINE__,
                u"Rows of %lld bytes replicated %ld times are too long; the page has no rows.",
                static_cast<long long>(rowLength), static_cast<long>(m_lFactor));
    // Row and left offset go to zero together, which leaves no room for data, and SendRow then
    // passes over the page's rows.
    rowLength = 0;
    m_lLeftOffset = 0;
  }
  m_lRowLength = static_cast<LONG>(rowLength);
  m_lDataLength = m_lRowLength - 3 * m_lLeftOffset;
  // A buffer that cannot be had now is asked for again when a row is sent, which then fails.
  static_cast<void>(EnsureReplicationBuffer());
  // The offset was divided by the whole factor, while MoveDown counts at the reduced resolution,
  // so the part still to be replicated is multiplied back in.
  if (m_lTopOffset != 0) MoveDown(static_cast<LONG>(std::min<int64_t>(int64_t{m_lTopOffset} * m_lFactor, INT32_MAX)));
}

// The room is what the current row has behind its left offset, and the result becomes the new row.
// Repeated calls can therefore shorten the row but not lengthen it again until StartPage or
// SetRowLengths does.
void CPCL3GUIContext::SetRowExtent(LONG x, LONG y) {
  const int64_t extent = std::max<LONG>(m_dwRotation == kRotated90 ? y : x, 0);
  // The rows that follow hold the extent's pixels; the left offset is added here as white.
  const int64_t room = std::max<int64_t>(int64_t{m_lRowLength} - 3 * int64_t{m_lLeftOffset}, 0);
  m_lDataLength = static_cast<LONG>(std::min(3 * extent, room));
  m_lRowLength = 3 * m_lLeftOffset + m_lDataLength;
  // A buffer that cannot be had now is asked for again when a row is sent, which then fails.
  static_cast<void>(EnsureReplicationBuffer());
}

BOOL CPCL3GUIContext::EnsureReplicationBuffer() {
  const size_t needed = size_t(m_lRowLength) * size_t(m_lFactor);
  if (needed <= m_cbReplication) return TRUE;
  m_pReplication.reset(new (std::nothrow) BYTE[needed]);
  // A failed allocation leaves the size at zero, so a later call tries again instead of trusting a
  // buffer that is gone.
  m_cbReplication = m_pReplication ? needed : 0;
  if (!m_pReplication) {
    ZLogMessage(LogLevel::Error, u"CPCL3GUIContext::EnsureReplicationBuffer", __LINE__,
                u"A row buffer of %zu bytes cannot be allocated.", needed);
    return FALSE;
  }
  return TRUE;
}

// Command and data go out in one write. The resolution is sent twice, high byte first, so 300 is
// 0x01 0x2C; of the mode only the low four bits are sent, so 0x1A goes out as 0x0A.
void CPCL3GUIContext::SendConfigureRasterData() {
  BYTE block[6 + 12];
  std::memcpy(block, "\x1b*g12W", 6);
  const BYTE data[12] = {0x06,
                         0x1F,
                         0x00,
                         0x01,
                         static_cast<BYTE>(m_wResolution >> 8),
                         static_cast<BYTE>(m_wResolution),
                         static_cast<BYTE>(m_wResolution >> 8),
                         static_cast<BYTE>(m_wResolution),
                         static_cast<BYTE>(EffectiveMode() & 0x0F),
                         0x01,
                         0x20,
                         0x01};
  std::memcpy(block + 6, data, sizeof(data));
  WriteCommand(block, sizeof(block));
}

void CPCL3GUIContext::StartRaster() {
  // The unit of measure is doubled up to at least 300 while the configuration block keeps the real
  // resolution: 150 dpi sends unit 300. Zero is left alone, as doubling it would never end.
  LONG unit = m_wResolution;
  while (unit != 0 && unit < 300) unit *= 2;
  if (m_dwPageCount == 1 || !m_bRemoveMargins) {
    Escape("&u%dD", static_cast<int>(unit));
    Escape("*r%dS", static_cast<int>(m_lRasterWidth));
    SendConfigureRasterData();
  }
  Escape("*r1A");
  m_bRasterStarted = TRUE;
}

BOOL CPCL3GUIContext::InitCompression() {
  if (pipelinemode::Method(m_dwMode) != pipelinemode::Method(EffectiveMode())) {
    ZLogMessage(LogLevel::Warning, u"CPCL3GUIContext::InitCompression", __LINE__,
                u"Raster compression 0x%X names no method of the printer; method 10 is used.",
                static_cast<unsigned>(m_dwMode));
  }
  const DWORD mode = EffectiveMode();
  const bool method10 = pipelinemode::Method(mode) == pipelinemode::kMethod10;
  CCompressionManager::_CompressionManagerData data;
  // The first row is compared with a white seed, so leading white costs no new pixels.
  data.dwSeedFill = 0xFF;
  data.dwThreshold = static_cast<DWORD>(std::max<LONG>(m_lStrength, 0));
  data.dwMode = mode;
  // The swap flag and the pixel layout given to Init below both follow the method.
  data.dwSwapRB = method10 ? 1 : 0;
  // The compressor sees the row as the printer gets it: left offset and pixels, replicated.
  const DWORD width = static_cast<DWORD>(size_t(m_lRowLength / 3) * size_t(m_lFactor));
  m_bCompressionReady = m_CompressionManager.Init(TRUE, method10 ? PixelLayoutBGR : PixelLayoutRGB, width, data) != 0;
  if (!m_bCompressionReady) {
    ZLogMessage(LogLevel::Error, u"CPCL3GUIContext::InitCompression", __LINE__,
                u"The compression of rows of %lu pixels could not be set up.", static_cast<unsigned long>(width));
  }
  return m_bCompressionReady;
}

void CPCL3GUIContext::ReleaseCompression() {
  m_CompressionManager.Release();
  m_bCompressionReady = FALSE;
}

BOOL CPCL3GUIContext::SendRow(const BYTE* row) {
  // Tested before anything else, so a page without width succeeds even when no compression is set
  // up.
  if (m_lRowLength == 0) return TRUE;
  if (!row || !m_bCompressionReady) {
    Refuse(u"CPCL3GUIContext::SendRow", __LINE__, ERROR_INVALID_PARAMETER,
           row ? u"The row cannot be compressed." : u"row is NULL");
    return FALSE;
  }
  const BYTE* compressed = row;
  DWORD length = static_cast<DWORD>(m_lDataLength);
  // With neither padding nor replication the caller's row goes to the compressor without a copy.
  if (m_lFactor > 1 || m_lLeftOffset > 0) {
    if (size_t(m_lRowLength) * size_t(m_lFactor) > m_cbReplication && !EnsureReplicationBuffer()) return FALSE;
    BYTE* out = m_pReplication.get();
    const size_t padding = 3 * size_t(m_lLeftOffset) * size_t(m_lFactor);
    std::memset(out, kWhiteSample, padding);
    out += padding;
    const size_t pixels = size_t(m_lDataLength) / 3;
    if (m_lFactor == 1) {
      std::memcpy(out, row, 3 * pixels);
    } else {
      // Red and blue with factor 3 become three red pixels, then three blue ones.
      for (size_t x = 0; x < pixels; ++x) {
        const BYTE* p = row + 3 * x;
        for (LONG k = 0; k < m_lFactor; ++k, out += 3) std::memcpy(out, p, 3);
      }
    }
    compressed = m_pReplication.get();
    length = static_cast<DWORD>(size_t(m_lRowLength) * size_t(m_lFactor));
  }
  DWORD ready = 0, method = 0;
  m_CompressionManager.AddRow(compressed, 0, length, &ready, &method);
  WriteCompressedRows();
  return TRUE;
}

void CPCL3GUIContext::WriteCompressedRows() {
  while (m_CompressionManager.GetPendingRows() > 0) {
    DWORD size = 0;
    const BYTE* bytes = m_CompressionManager.GetCompressedRow(&size);
    if (!bytes) break;
    char head[24];
    // A row that compresses to nothing still gets its command, with a count of 0, so that it keeps
    // its place on the page.
    const int length = std::snprintf(head, sizeof(head), "\x1b*b%luW", static_cast<unsigned long>(size));
    WriteCommand(head, static_cast<DWORD>(length));
    if (size) WriteCommand(bytes, size);
  }
}

void CPCL3GUIContext::Flush() {
  if (EffectiveMode() != 0 && m_bCompressionReady) WriteCompressedRows();
}

void CPCL3GUIContext::MoveDown(LONG distance) {
  if (distance < 0) {
    Refuse(u"CPCL3GUIContext::MoveDown", __LINE__, ERROR_INVALID_PARAMETER, u"Upward move of %ld refused.",
           static_cast<long>(distance));
    return;
  }
  LONG unit = m_wResolution;
  int64_t rest = distance;
  // Unit and distance double together, which keeps the length: 7000 at 150 dpi becomes 14000 at
  // 300.
  while (unit != 0 && unit < 300) {
    unit *= 2;
    rest *= 2;
  }
  Escape("&u%dD", static_cast<int>(unit));
  Escape("*r%dS", static_cast<int>(m_lRasterWidth));
  bool first = true;
  do {
    const long step = static_cast<long>(std::min<int64_t>(rest, kLargestVerticalStep));
    // The first step is an absolute position and later ones, with the plus sign, are relative:
    // 14000 goes out as 10000 and +4000. The loop runs at least once, so a distance of 0 still
    // sends a position.
    Escape(first ? "*p%ldY" : "*p+%ldY", step);
    rest -= step;
    first = false;
  } while (rest > 0);
}
