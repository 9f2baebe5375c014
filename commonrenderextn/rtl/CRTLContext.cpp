/*
 * Turns requests for rasters, palettes, patterns, cursor moves and glyphs into PCL/RTL escape
 * sequences, which leave through WriteCommand. Members mirror what the printer was last told, so
 * setters can skip a command that would change nothing; anything that changes the printer's state
 * must keep that mirror in step. A raster takes its row layout from the colour configuration, so
 * that is chosen first; then come StartRasterGraphics, SendRow for each plane of each row, and
 * EndRasterGraphics, which also moves the recorded cursor. Temporary configurations live on a
 * pushed palette, so that a pop brings the permanent one back.
 */
#include "commonrenderextn/rtl/CRTLContext.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/language/CommandLanguage.h"
#include "commonrenderextn/language/ILanguageJob.h"
#include "commonrenderextn/language/PageCoordinates.h"
#include "commonrenderextn/rtl/ClassicRowEncoders.h"
#include "commonrenderextn/language/FilterStrength.h"
#include "commonrenderextn/settings/PdevCodes.h"
#include "engine/raster/PixelLayout.h"

namespace {

constexpr DWORD kSeedRowModeByte = 0x1A;
// Largest value a 2-byte field of a pattern, font or glyph header carries.
constexpr LONG kLargestWord = 0xFFFF;
// Longest block of glyph data one command carries.
constexpr size_t kGlyphBlockLimit = 32767;
// Largest row a raster block accepts: the row's byte count is written as a 32-bit number.
constexpr int64_t kLargestRowBytes = 0x7FFFFFF0;

// Saturates instead of wrapping, so coordinates computed in 64 bits stay at the nearest end of the
// LONG range.
LONG Clamped(int64_t value) { return static_cast<LONG>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// High byte first, whatever the host's byte order: 300 becomes 0x01 0x2C. Negative values go out
// as two's complement, and bits above the low 16 are dropped, so callers check the range
// beforehand.
void PutWord(BYTE* at, LONG value) {
  at[0] = static_cast<BYTE>(value >> 8);
  at[1] = static_cast<BYTE>(value);
}

bool FitsWord(LONG value) { return value >= 0 && value <= kLargestWord; }

}  // namespace

// 0xFFFFFFFF marks an entry as unknown: a colour with a zero top byte never equals it, so the
// first use of an index is always sent.
CRTLContext::CRTLContext() { std::fill(std::begin(m_adwPaletteCache), std::end(m_adwPaletteCache), 0xFFFFFFFF); }

CRTLContext::~CRTLContext() {
  for (PlaneRecord& plane : m_aPlanes) plane = PlaneRecord{};
  if (m_bManagerInUse) m_CompressionManager.Release();
}

// Resets the mirror of the printer's state, so that the next commands are judged against a fresh
// start. Without a job the extents, rotation and strength become zero and both resolutions take
// the default.
BOOL CRTLContext::Init(ILanguageJob* job) {
  if (job) {
    LONG width = 0, height = 0;
    job->GetPrintableExtent(&width, &height);
    m_szPrintable = {width, height};
    m_dwRotation = job->GetPageRotation();
    m_lResolution = job->GetResolution() > 0 ? job->GetResolution() : kDefaultResolution;
    const DWORD printer = job->GetDeviceResolution();
    // The device resolution is unsigned; zero or a value beyond the LONG range falls back to the
    // job's resolution, which makes StartRasterGraphics treat the two as equal.
    m_lPrinterResolution = printer > 0 && printer <= 0x7FFFFFFF ? static_cast<LONG>(printer) : m_lResolution;
    m_lStrength = FilterStrength(*job);
  } else {
    m_szPrintable = {0, 0};
    m_dwRotation = 0;
    m_ptPageOffset = {0, 0};
    m_lStrength = 0;
    m_lResolution = kDefaultResolution;
    m_lPrinterResolution = kDefaultResolution;
  }
  m_lRasterState = 0;
  m_szLastSource = m_szLastDestination = {0, 0};
  m_lRowLength = 0;
  m_bAllocationFailed = FALSE;
  m_dwKey = m_dwSavedKey = 0;
  m_lMode = m_lSavedMode = kNoImageData;
  TakeRowLayoutOf(m_lMode, m_dwKey);
  m_bPalettePushed = FALSE;
  // Cleared first, because ResetPaletteCache returns early while the flag is set and old entries
  // would survive.
  m_bCacheClear = FALSE;
  ResetPaletteCache();
  m_bRelative = FALSE;
  for (PlaneRecord& plane : m_aPlanes) plane = PlaneRecord{};
  m_lPatternTransparency = 1;
  // These out-of-range values stand for "nothing sent yet", so the first real font or pattern id
  // differs from them and is written.
  m_sSelectedFont = m_sFontId = -1;
  m_dwMethodSent = kNoMethodSent;
  m_bRenderAlgorithm = 255;
  m_lCurrentPattern = 255;
  m_sPatternId = -1;
  m_bSourceTransparencyPending = TRUE;
  m_dwMethod = 0;
  // The set top byte keeps this different from a plain 0x00BBGGRR colour, so even pure red,
  // 0x000000FF, is sent the first time.
  m_dwForeground = 0xFF0000FF;
  m_dwTransparentColor = 0xFFFFFF;
  m_szFrame = {0, 0};
  m_bFrameSizeSet = FALSE;
  return TRUE;
}

// The flag saves refilling 256 entries when nothing was stored since the last reset;
// SetPaletteEntries lowers it before it stores.
void CRTLContext::ResetPaletteCache() {
  if (m_bCacheClear) return;
  std::fill(std::begin(m_adwPaletteCache), std::end(m_adwPaletteCache), 0xFFFFFFFF);
  m_bCacheClear = TRUE;
}

// Formats one command behind the escape character. The buffer leaves room for 127 characters after
// it; longer text is cut there, since vsnprintf returns the length it wanted and not the length it
// wrote. A formatting error sends nothing.
void CRTLContext::Escape(const char* format, ...) {
  char text[129] = {'\x1b'};
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(text + 1, sizeof(text) - 1, format, args);
  va_end(args);
  if (length > 0)
    WriteCommand(text, static_cast<DWORD>(1 + std::min<int>(length, sizeof(text) - 2)), command_language::kRaster);
}

// At least 1, because MoveCursor works its distance off in steps of this size and would never
// finish with a step of zero.
void CRTLContext::SetLargestStep(LONG step) { m_lLargestStep = std::max<LONG>(step, 1); }

void CRTLContext::RecordFrameSize(const SIZEL& frameSize) {
  m_szFrame = frameSize;
  m_bFrameSizeSet = TRUE;
}

// The sequence switches from HP-GL/2 to PCL/RTL with the cursor at the current pen position. The
// pattern transparency follows, as the mode may have changed since it was last sent.
void CRTLContext::EnterLanguage() {
  WriteCommand("\x1b%1A", 4, 0);
  SetPatternTransparency(static_cast<LONG>(GetTransparencyMode()));
}

// The digit runs opposite to the mode: mode 1 sends 0, which is transparent in PCL, and other
// modes send 1, opaque.
void CRTLContext::SetPatternTransparency(LONG mode) {
  if (mode == m_lPatternTransparency) return;
  Escape(mode == 1 ? "*v0O" : "*v1O");
  m_lPatternTransparency = mode;
}

// Sent on each call without comparing, and the pending mark is dropped; modes other than 0 all
// become 1.
void CRTLContext::SetSourceTransparency(LONG mode) {
  Escape("*v%dN", mode == 0 ? 0 : 1);
  m_bSourceTransparencyPending = FALSE;
}

// An open raster is ended first, so its last rows and end command go out before the palette
// changes. Without restorePalette the pushed palette stays and m_bPalettePushed still says so.
void CRTLContext::LeaveLanguage(BOOL restorePalette) {
  if (m_lRasterState != 0) EndRasterGraphics();
  if (m_bPalettePushed && restorePalette) {
    Escape("*p1P");
    // The printer's saved configuration comes back whole, its row layout with it.
    m_dwKey = m_dwSavedKey;
    m_lMode = m_lSavedMode;
    TakeRowLayoutOf(m_lMode, m_dwKey);
    m_bPalettePushed = FALSE;
    ResetPaletteCache();
  }
}

void CRTLContext::PushPalette() {
  Escape("*p0P");
  m_bPalettePushed = TRUE;
}

// Leaves the remembered entries and configuration alone; the caller must reset the palette cache,
// because the palette that comes back is not the one it describes.
void CRTLContext::PopPalette() {
  Escape("*p1P");
  m_bPalettePushed = FALSE;
}

// Sets how many planes a row is sent in and how many bits a pixel takes in each. The key holds the
// index bits in its low byte and the three component bits above it: mode 3 with 8, 8 and 8 gives
// one plane of 24 bits, mode 1 with 8 index bits one plane of 8.
void CRTLContext::TakeRowLayoutOf(LONG mode, DWORD key) {
  const LONG bitsPerIndex = static_cast<LONG>(key & 0xFF);
  const LONG componentBits = static_cast<LONG>((key >> 8 & 0xFF) + (key >> 16 & 0xFF) + (key >> 24 & 0xFF));
  switch (mode) {
    case 0:
    case 2:
      m_lPlanes = 3;
      m_lBits = 1;
      break;
    case 1:
      m_lPlanes = 1;
      m_lBits = bitsPerIndex;
      break;
    case 3:
      m_lPlanes = 1;
      m_lBits = componentBits;
      break;
    case kSimpleKCMY:
      m_lPlanes = 4;
      m_lBits = 1;
      break;
    default:
      // No configuration sent: the printer's own of one plane.
      m_lPlanes = 1;
      m_lBits = 0;
      break;
  }
}

// Modes 0 and 2 take the 18-byte form, the others the 6-byte one. The command and its data are
// written in one piece, so the lengths must agree with the text: 6 + 18 = 24 bytes, or 5 + 6 = 11.
void CRTLContext::SendConfiguration(LONG mode, LONG bitsPerIndex, LONG bits1, LONG bits2, LONG bits3) {
  const BYTE head[6] = {0x00,
                        static_cast<BYTE>(mode),
                        static_cast<BYTE>(bitsPerIndex),
                        static_cast<BYTE>(bits1),
                        static_cast<BYTE>(bits2),
                        static_cast<BYTE>(bits3)};
  if (mode == 0 || mode == 2) {
    BYTE block[6 + 18];
    std::memcpy(block, "\x1b*v18W", 6);
    std::memcpy(block + 6, head, 6);
    const BYTE references[12] = {0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0, 0, 0, 0, 0, 0};
    std::memcpy(block + 12, references, 12);
    WriteCommand(block, 24, command_language::kRaster);
  } else {
    BYTE block[5 + 6];
    std::memcpy(block, "\x1b*v6W", 5);
    std::memcpy(block + 5, head, 6);
    WriteCommand(block, 11, command_language::kRaster);
  }
}

// Makes a configuration current, sending as little as possible. Modes outside 0 to 3 are ignored,
// and so are the plane modes 0 and 2 unless they come with 8 index bits and 1 bit per component.
void CRTLContext::ConfigureImageData(LONG mode, LONG bitsPerIndex, LONG bits1, LONG bits2, LONG bits3, BOOL permanent) {
  if (mode < 0 || mode > 3) return;
  const bool byPlane = mode == 0 || mode == 2;
  if (byPlane && (bits1 != 1 || bits2 != 1 || bits3 != 1 || bitsPerIndex != 8)) return;
  for (LONG value : {bitsPerIndex, bits1, bits2, bits3}) {
    if (value < 0 || value > 255) {
      Refuse(u"CRTLContext::ConfigureImageData", __LINE__, ERROR_INVALID_PARAMETER,
             u"Bits per index or component out of range: %d.", static_cast<int>(value));
      return;
    }
  }
  // One byte for each value, which is why they were held to 0 to 255 above: 8 index bits with 8, 8
  // and 8 give 0x08080808.
  const DWORD key = DWORD(bitsPerIndex) | DWORD(bits1) << 8 | DWORD(bits2) << 16 | DWORD(bits3) << 24;
  // The rows follow the configuration asked for even when the printer already has it.
  TakeRowLayoutOf(mode, key);
  if (key == m_dwKey && mode == m_lMode) return;
  m_dwKey = key;
  m_lMode = mode;
  // A configuration brings its own palette, so the entries remembered from the previous one no
  // longer hold.
  ResetPaletteCache();
  m_lPaletteSize = bitsPerIndex == 1 ? 2 : bitsPerIndex == 4 ? 16 : 256;

  // A temporary configuration covers the permanent one on a pushed palette. When the permanent one
  // itself is asked for again, popping restores it without sending it. A further temporary one
  // reuses the push already made, so the stack does not grow.
  if (!permanent) {
    if (key == m_dwSavedKey && mode == m_lSavedMode && m_bPalettePushed) {
      PopPalette();
      return;
    }
    if (!m_bPalettePushed) PushPalette();
  } else {
    // The pop comes first, so that the new permanent configuration lands on the bottom palette and
    // not on one that a later pop would throw away.
    if (m_bPalettePushed) PopPalette();
    m_dwSavedKey = key;
    m_lSavedMode = mode;
  }
  SendConfiguration(mode, bitsPerIndex, bits1, bits2, bits3);
}

// Treated as a temporary configuration: the palette is pushed first, so the permanent one can
// still be popped back. The key is zero because this mode has no bit counts to tell apart.
void CRTLContext::SetSimpleColorKCMY() {
  if (m_lMode == kSimpleKCMY) return;
  m_lMode = kSimpleKCMY;
  m_dwKey = 0;
  TakeRowLayoutOf(m_lMode, m_dwKey);
  if (!m_bPalettePushed) PushPalette();
  ResetPaletteCache();
  Escape("*r%dU", kSimpleKCMY);
}

// Sends the entries that differ from the cache, joined into one command. Without colours a grey
// ramp is used that starts at black for the first entry, whatever its index. A range running past
// index 255 is cut: 10 entries from 250 become 6.
void CRTLContext::SetPaletteEntries(LONG count, const DWORD* colors, LONG first) {
  if (count < 0 || first < 0 || first > 255) {
    Refuse(u"CRTLContext::SetPaletteEntries", __LINE__, ERROR_INVALID_PARAMETER,
           u"Palette entries %d from index %d refused.", static_cast<int>(count), static_cast<int>(first));
    return;
  }
  if (count > 256 - first) {
    ZLogMessage(LogLevel::Error, u"CRTLContext::SetPaletteEntries", __LINE__,
                u"Palette entries %d from index %d cut to the palette's 256.", static_cast<int>(count),
                static_cast<int>(first));
    count = 256 - first;
  }
  // The entries go onto a pushed copy, so the palette beneath stays as it was for LeaveLanguage to
  // bring back.
  if (!m_bPalettePushed) PushPalette();
  m_bCacheClear = FALSE;
  std::string text;
  for (LONG i = 0; i < count; ++i) {
    const DWORD color = colors ? colors[i] : DWORD(i) * 0x010101u;
    const LONG index = first + i;
    const bool last = i == count - 1;
    // In a joined command a lower-case letter continues and a capital ends it, so once something
    // was written the last entry must follow even if unchanged. Of entries 0 to 2 with only 0 new,
    // entry 1 is skipped and entry 2 closes the command with I. If nothing differs, nothing is
    // sent.
    if (m_adwPaletteCache[index] == color && !(last && !text.empty())) continue;
    if (text.empty()) text = "\x1b*v";
    char entry[64];
    // The low byte is red: colour 0x0000FF at index 3 as the last entry gives 255a0b0c3I.
    std::snprintf(entry, sizeof(entry), "%da%db%dc%d%c", int(color & 0xFF), int((color >> 8) & 0xFF),
                  int((color >> 16) & 0xFF), int(index), last ? 'I' : 'i');
    text += entry;
    m_adwPaletteCache[index] = color;
  }
  if (!text.empty()) WriteCommand(text.data(), static_cast<DWORD>(text.size()), command_language::kRaster);
}

// Pattern 0 is selected before the comparison, because another pattern may be current even when
// the colour is unchanged. The colour is put into entry 0 of a pushed palette, chosen as
// foreground and the palette popped; the foreground outlives the pop, and the real entry 0 and its
// cached value stay valid.
void CRTLContext::SetForegroundColor(DWORD color) {
  SelectCurrentPattern(0);
  if (color == m_dwForeground) return;
  Escape("*p0P");
  char text[64];
  const int length = std::snprintf(text, sizeof(text), "\x1b*v%da%db%dc0I\x1b*v0S", int(color & 0xFF),
                                   int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
  WriteCommand(text, static_cast<DWORD>(length), command_language::kRaster);
  Escape("*p1P");
  m_dwForeground = color;
}

void CRTLContext::SetTransparentColor(DWORD color) {
  if (color == m_dwTransparentColor) return;
  Escape("*v%da%db%dcP", int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
  m_dwTransparentColor = color;
}

void CRTLContext::SelectCurrentPattern(LONG pattern) {
  if (pattern == m_lCurrentPattern) return;
  Escape("*v%dT", static_cast<int>(pattern));
  m_lCurrentPattern = pattern;
}

void CRTLContext::SetRenderAlgorithm(LONG algorithm) {
  // Cut to a byte before the comparison, so 257 and 1 count as the same algorithm.
  const BYTE value = static_cast<BYTE>(algorithm & 0xFF);
  if (value == m_bRenderAlgorithm) return;
  Escape("*t%dJ", int(value));
  m_bRenderAlgorithm = value;
}

POINTL CRTLContext::ToDeviceOffset(const POINTL& point, BOOL relative) {
  const _TPageFrame frame{Rotated(), m_ptPageOffset, m_bFrameSizeSet, m_szFrame.cx, m_szPrintable.cx};
  return ToPageCoordinates(point, relative, *GetCurrentPosition(), frame);
}

// Moves by an absolute command while both offsets lie between 0 and the largest step. The first
// point outside that range sends the cursor to the printer's origin and switches to relative
// moves, which stay in use from then on.
void CRTLContext::MoveCursor(const POINTL& point) {
  POINTL offset = ToDeviceOffset(point, m_bRelative);
  if (!m_bRelative) {
    if (offset.x >= 0 && offset.x <= m_lLargestStep && offset.y >= 0 && offset.y <= m_lLargestStep) {
      Escape("*p%ldx%ldY", static_cast<long>(offset.x), static_cast<long>(offset.y));
      SetCurrentPosition(point);
      return;
    }
    Escape("*p0x0Y");
    // The page position that the printer's (0, 0) stands for. It must be recorded before the
    // offset is computed again, as relative offsets are measured from the current position. On a
    // rotated page the origin lies at the far end of the x axis.
    POINTL corner;
    if (Rotated()) {
      corner = {m_bFrameSizeSet ? m_szFrame.cx : Clamped(int64_t{m_szPrintable.cx} - m_ptPageOffset.x),
                Clamped(-int64_t{m_ptPageOffset.y})};
    } else {
      corner = {Clamped(-int64_t{m_ptPageOffset.x}), m_bFrameSizeSet ? 0 : Clamped(-int64_t{m_ptPageOffset.y})};
    }
    SetCurrentPosition(corner);
    m_bRelative = TRUE;
    offset = ToDeviceOffset(point, TRUE);
  }
  // The sign is written for positive distances too, since it is what makes a PCL cursor move
  // relative.
  const char signX = offset.x < 0 ? '-' : '+';
  const char signY = offset.y < 0 ? '-' : '+';
  // Widened before the negation, because the lowest LONG has no positive counterpart in 32 bits.
  int64_t restX = offset.x < 0 ? -int64_t{offset.x} : offset.x;
  int64_t restY = offset.y < 0 ? -int64_t{offset.y} : offset.y;
  // Both axes advance together until each runs out. With a largest step of 32767, a move of
  // (40000, 100) goes as (32767, 100) and then 7233 in x alone.
  while (restX > 0 || restY > 0) {
    const long stepX = static_cast<long>(std::min<int64_t>(restX, m_lLargestStep));
    const long stepY = static_cast<long>(std::min<int64_t>(restY, m_lLargestStep));
    if (stepX == 0) {
      Escape("*p%c%ldY", signY, stepY);
    } else if (stepY == 0) {
      Escape("*p%c%ldX", signX, stepX);
    } else {
      Escape("*p%c%ldx%c%ldY", signX, stepX, signY, stepY);
    }
    restX -= stepX;
    restY -= stepY;
  }
  SetCurrentPosition(point);
}

// Gives each plane of the current layout a seed row and an output buffer. Buffers only grow, so
// blocks of similar size reuse them; a failed allocation leaves capacity 0, so the next block
// tries again.
bool CRTLContext::EnsurePlaneBuffers(size_t rowLength) {
  size_t compressedSize = rowLength + 1;
  // The seed row method gets extra room that grows with the pixel count: a row of 3000 bytes has
  // 1000 pixels, which adds 998 / 255 + 2 = 5 bytes to the 3001.
  if (m_dwMethod == kSeedRowMethod) {
    const size_t thirds = (rowLength + 1) / 3;
    compressedSize += thirds <= 2 ? 2 : (thirds - 2) / 255 + 2;
  }
  for (LONG plane = 0; plane < m_lPlanes; ++plane) {
    PlaneRecord& record = m_aPlanes[plane];
    if (record.seedCapacity < rowLength + 1) {
      record.seed.reset(new (std::nothrow) BYTE[rowLength + 1]);
      record.seedCapacity = record.seed ? rowLength + 1 : 0;
    }
    if (record.capacity < compressedSize) {
      record.compressed.reset(new (std::nothrow) BYTE[compressedSize]);
      record.capacity = record.compressed ? compressedSize : 0;
    }
    if (!record.seed || !record.compressed) return false;
    // Delta rows are coded against the row before, and the printer takes a row of zeros as the one
    // before the first.
    std::memset(record.seed.get(), 0, record.seedCapacity);
  }
  return true;
}

// Opens a raster block and prepares its buffers. On a rotated page width and height change places,
// as rows then run along the other side. Where it returns FALSE no block is open, so SendRow
// ignores rows until a later call succeeds.
BOOL CRTLContext::StartRasterGraphics(const SIZEL& source, const SIZEL& destination) {
  const SIZEL src = Rotated() ? SIZEL{source.cy, source.cx} : source;
  const SIZEL dst = Rotated() ? SIZEL{destination.cy, destination.cx} : destination;
  if (src.cx <= 0 || src.cy <= 0 || dst.cx <= 0 || dst.cy <= 0) {
    Refuse(u"CRTLContext::StartRasterGraphics", __LINE__, ERROR_INVALID_PARAMETER,
           u"Raster of %ldx%ld drawn at %ldx%ld refused.", static_cast<long>(src.cx), static_cast<long>(src.cy),
           static_cast<long>(dst.cx), static_cast<long>(dst.cy));
    return FALSE;
  }
  if (m_lRasterState != 0) EndRasterGraphics();
  // A layout without a bit count is sized as one bit per pixel.
  const int64_t bits = std::max<LONG>(m_lBits, 1);
  const int64_t rowLength = (bits * src.cx + 7) / 8;
  if (rowLength > kLargestRowBytes) {
    Refuse(u"CRTLContext::StartRasterGraphics", __LINE__, ERROR_INVALID_PARAMETER,
           u"Raster rows of %ld pixels are too long.", static_cast<long>(src.cx));
    return FALSE;
  }
  if (m_dwMethod == kSeedRowMethod && m_lBits != 24) {
    ZLogMessage(LogLevel::Error, u"CRTLContext::StartRasterGraphics", __LINE__,
                u"Method 10 needs 24-bit pixels, not %d bits; the rows go uncompressed.", static_cast<int>(m_lBits));
    m_dwMethod = 0;
  }
  if (m_dwMethod == kSeedRowMethod) {
    // The larger whole enlargement factor of the two axes. The threshold falls as it grows: with
    // strength 70 it is 70 at factor 1, 40 at factor 4 and 0 from factor 8 on.
    LONG ratio = std::max(dst.cy / src.cy, dst.cx / src.cx);
    if (ratio == 0) ratio = 1;
    CCompressionManager::_CompressionManagerData data;
    data.dwSeedFill = 0;
    data.dwThreshold = static_cast<DWORD>(std::max<int64_t>(0, int64_t{m_lStrength} * (8 - ratio) / 7));
    data.dwMode = kSeedRowModeByte;
    // Rows arrive with the first component (red) first, as every other method sends them.
    data.dwSwapRB = 1;
    if (!m_CompressionManager.Init(TRUE, PixelLayoutBGR, static_cast<DWORD>(src.cx), data)) {
      ZLogMessage(LogLevel::Error, u"CRTLContext::StartRasterGraphics", __LINE__,
                  u"The compression manager refused rows of %ld pixels.", static_cast<long>(src.cx));
      m_bAllocationFailed = TRUE;
      return FALSE;
    }
    m_bManagerInUse = TRUE;
  }
  m_lRowLength = static_cast<LONG>(rowLength);
  if (!EnsurePlaneBuffers(static_cast<size_t>(rowLength))) {
    ZLogMessage(LogLevel::Error, u"CRTLContext::StartRasterGraphics", __LINE__,
                u"Row buffers of %ld bytes cannot be allocated.", static_cast<long>(rowLength));
    m_bAllocationFailed = TRUE;
    if (m_bManagerInUse) m_CompressionManager.Release();
    m_bManagerInUse = FALSE;
    return FALSE;
  }
  m_bAllocationFailed = FALSE;
  // A raster sent unscaled prints at the printer's resolution: one on a page laid at another
  // resolution is scaled to its destination even when it has the destination's pixels.
  const bool printerPixels = m_lResolution == m_lPrinterResolution;
  // State 1 is a raster printed pixel for pixel, state 2 one the printer scales. EndRasterGraphics
  // uses it to choose the height the cursor moves by.
  m_lRasterState = (printerPixels && src.cx == dst.cx && src.cy == dst.cy) ? 1 : 2;
  m_szBlockSource = src;
  m_szBlockDestination = dst;
  if (src.cx != m_szLastSource.cx || src.cy != m_szLastSource.cy) {
    // For a source this tall only the width is sent.
    if (int64_t{src.cy} >= 2 * int64_t{m_lLargestStep}) {
      Escape("*r%ldS", static_cast<long>(src.cx));
    } else {
      Escape("*r%lds%ldT", static_cast<long>(src.cx), static_cast<long>(src.cy));
    }
    m_szLastSource = src;
  }
  if (m_lRasterState == 2 && (dst.cx != m_szLastDestination.cx || dst.cy != m_szLastDestination.cy)) {
    // The size goes out in decipoints, 720 to the inch, and half the resolution is added to round
    // to the nearest: 600 pixels at 300 dpi give (150 + 432000) / 300 = 1440.
    const int64_t dpi = m_lResolution;
    Escape("*t%ldh%ldV", static_cast<long>((dpi / 2 + int64_t{dst.cx} * 720) / dpi),
           static_cast<long>((dpi / 2 + int64_t{dst.cy} * 720) / dpi));
    m_szLastDestination = dst;
  }
  // Both forms start at the cursor; 3 also turns scaling on.
  Escape("*r%dA", m_lRasterState == 2 ? 3 : 1);
  return TRUE;
}

// Codes the row into the plane's buffer, overwriting an earlier attempt, and returns the coded
// length. For any other method it writes nothing and returns the raw length.
DWORD CRTLContext::EncodeClassic(DWORD method, const BYTE* row, PlaneRecord& record) {
  const DWORD n = static_cast<DWORD>(m_lRowLength);
  switch (method) {
    case 1:
      return rtlrow::EncodeRunLength(row, n, record.compressed.get());
    case 2:
      return rtlrow::EncodePackedRuns(row, n, record.compressed.get());
    case 3:
      return rtlrow::EncodeDeltaRow(row, record.seed.get(), n, record.compressed.get());
    default:
      return n;
  }
}

// Sends one plane of one row, coded by the chosen method or raw when coding does not pay. Planes
// must come in order, because the last one closes the row. Rows are dropped while no block is open
// or after an allocation failed.
void CRTLContext::SendRow(const BYTE* row, LONG plane) {
  if (m_bAllocationFailed || m_lRasterState == 0 || !row || plane < 0 || plane >= m_lPlanes) return;
  PlaneRecord& record = m_aPlanes[plane];
  // A configuration with more planes than the block was started with has no buffers for them.
  if (!record.compressed || !record.seed) return;
  const DWORD n = static_cast<DWORD>(m_lRowLength);
  if (m_dwMethod == kSeedRowMethod) {
    DWORD ready = 0, method = 0;
    // The manager may hold rows back, so a call can send none, one or several; EndRasterGraphics
    // collects what remains.
    m_CompressionManager.AddRow(row, 0, n, &ready, &method);
    SendPendingSeedRows();
    return;
  }
  DWORD method = 0;
  DWORD size = n;
  switch (m_dwMethod) {
    case 1:
    case 2:
    case 3:
      size = EncodeClassic(m_dwMethod, row, record);
      // A coded row longer than the raw one is dropped in favour of the raw bytes.
      method = size > n ? 0 : m_dwMethod;
      break;
    case kAdaptivePackedFirst:
      // The attempts share one buffer, so they stop at the first that is accepted and its bytes
      // are the ones left there. For 800 raw bytes, packed runs must come below 100, run lengths
      // below 200, and a delta row may take up to 800; otherwise the row goes raw.
      if ((size = EncodeClassic(2, row, record)) < n / 8) {
        method = 2;
      } else if ((size = EncodeClassic(1, row, record)) < n / 4) {
        method = 1;
      } else if ((size = EncodeClassic(3, row, record)) <= n) {
        method = 3;
      }
      break;
    case kAdaptiveDeltaFirst:
      // The same scheme with the delta row first and a stricter limit: for 800 raw bytes it must
      // come below 50, packed runs below 200, and run lengths may take up to 800.
      if ((size = EncodeClassic(3, row, record)) < n / 16) {
        method = 3;
      } else if ((size = EncodeClassic(2, row, record)) < n / 4) {
        method = 2;
      } else if ((size = EncodeClassic(1, row, record)) <= n) {
        method = 1;
      }
      break;
    default:
      break;
  }
  if (method == 0) size = n;
  WritePlaneRow(method == 0 ? row : record.compressed.get(), size, method, plane);
  // The seed follows each row, even one sent raw or by another method, because the printer codes
  // the next delta against the last row it received.
  if (m_dwMethod == 3 || m_dwMethod == kAdaptivePackedFirst || m_dwMethod == kAdaptiveDeltaFirst) {
    std::memcpy(record.seed.get(), row, n);
  }
}

// V ends a plane with more to follow, W the last plane of the row. The method is named only when
// it changes, as the printer keeps it: 57 bytes by method 2 go as *b2m57W, and the next 57 as
// *b57W.
void CRTLContext::WritePlaneRow(const BYTE* bytes, DWORD size, DWORD method, LONG plane) {
  char head[48];
  int length;
  const char terminator = plane < m_lPlanes - 1 ? 'V' : 'W';
  if (method == m_dwMethodSent) {
    length = std::snprintf(head, sizeof(head), "\x1b*b%lu%c", static_cast<unsigned long>(size), terminator);
  } else {
    length = std::snprintf(head, sizeof(head), "\x1b*b%dm%lu%c", static_cast<int>(method & 0xF),
                           static_cast<unsigned long>(size), terminator);
    m_dwMethodSent = method;
  }
  WriteCommand(head, static_cast<DWORD>(length), command_language::kRaster);
  if (size) WriteCommand(bytes, size, command_language::kRaster);
}

// Takes a copy of the manager's row into the first plane's buffer. If the buffer cannot grow, the
// failure flag stops the rest of the block and the old buffer is kept.
bool CRTLContext::CopyIntoPlaneZero(const BYTE* bytes, DWORD size) {
  PlaneRecord& record = m_aPlanes[0];
  if (size > record.capacity) {
    // A row that compresses worse than the buffer allows: the buffer grows rather than overflow.
    std::unique_ptr<BYTE[]> larger(new (std::nothrow) BYTE[size]);
    if (!larger) {
      ZLogMessage(LogLevel::Error, u"CRTLContext::SendRow", __LINE__,
                  u"A compressed row of %lu bytes does not fit; the block stops.", static_cast<unsigned long>(size));
      m_bAllocationFailed = TRUE;
      return false;
    }
    record.compressed = std::move(larger);
    record.capacity = size;
  }
  if (size) std::memcpy(record.compressed.get(), bytes, size);
  record.size = size;
  return true;
}

void CRTLContext::SendPendingSeedRows() {
  while (m_CompressionManager.GetPendingRows() > 0) {
    DWORD size = 0;
    const BYTE* bytes = m_CompressionManager.GetCompressedRow(&size);
    if (!bytes) break;
    if (!CopyIntoPlaneZero(bytes, size)) return;
    // Passing the last plane makes the row end with W, so the printer completes it.
    WritePlaneRow(m_aPlanes[0].compressed.get(), size, kSeedRowMethod, m_lPlanes - 1);
  }
}

// Closes the block and frees the manager for the next one. Does nothing when no block is open, so
// it may be called twice.
void CRTLContext::EndRasterGraphics() {
  if (m_lRasterState == 0) return;
  if (m_bManagerInUse) {
    // Held rows have to leave before the end command, while the printer still expects raster data.
    if (!m_bAllocationFailed) SendPendingSeedRows();
    m_CompressionManager.Release();
    m_bManagerInUse = FALSE;
  }
  Escape("*rC");
  // The printer's cursor ends below the raster, and the recorded position has to follow or later
  // relative moves would start from the wrong place. Down the raster is +y on an upright page and
  // -x on a rotated one.
  POINTL position = *GetCurrentPosition();
  const LONG height = m_lRasterState == 2 ? m_szBlockDestination.cy : m_szBlockSource.cy;
  if (Rotated()) {
    position.x = Clamped(int64_t{position.x} - height);
  } else {
    position.y = Clamped(int64_t{position.y} + height);
  }
  SetCurrentPosition(position);
  m_lRasterState = 0;
  // The next block has to name its method again, even if it is the same one.
  m_dwMethodSent = kNoMethodSent;
}

void CRTLContext::WriteDashB(DWORD n) { Escape("-b%luB", static_cast<unsigned long>(n)); }

void CRTLContext::SetPatternId(LONG id) {
  if (id == m_sPatternId) return;
  Escape("*c%dG", static_cast<int>(id));
  m_sPatternId = static_cast<SHORT>(id);
  // Forgets the current selection, so the next SelectCurrentPattern is written even for the same
  // pattern number.
  m_lCurrentPattern = 255;
}

// Writes the command and header of a pattern; the caller sends the rows afterwards, each
// m_lPatternRowLength bytes long, since the announced length already counts them.
BOOL CRTLContext::DefinePattern(LONG id, LONG width, LONG height, LONG format, LONG bitsPerPixel) {
  if (!FitsWord(width) || !FitsWord(height) || id < -32768 || id > 32767 || format < 0 || format > 255 ||
      bitsPerPixel < 0 || bitsPerPixel > 32) {
    Refuse(u"CRTLContext::DefinePattern", __LINE__, ERROR_INVALID_PARAMETER,
           u"Pattern %d of %dx%d pixels, format %d, %d bits refused.", static_cast<int>(id), static_cast<int>(width),
           static_cast<int>(height), static_cast<int>(format), static_cast<int>(bitsPerPixel));
    return FALSE;
  }
  SetPatternId(id);
  const LONG bits = bitsPerPixel < 8 ? 1 : bitsPerPixel;
  // Rows are padded to whole 16-bit words: 10 pixels of 1 bit take 2 bytes, 17 take 4, and 5
  // pixels of 24 bits take 16 instead of 15.
  m_lPatternRowLength = static_cast<LONG>(((int64_t{bits} * width + 15) / 8) & ~int64_t{1});
  const LONG header = (format == 20 || format == 22) ? 12 : 8;
  // For 8 x 8 pixels of 1 bit this is 8 rows of 2 bytes and an 8-byte header, 24 in all.
  Escape("*c%ldW", static_cast<long>(int64_t{height} * m_lPatternRowLength + header));
  BYTE bytes[12] = {static_cast<BYTE>(format), 0, static_cast<BYTE>(bits), 0};
  PutWord(bytes + 4, height);
  PutWord(bytes + 6, width);
  const BYTE resolution[4] = {0x01, 0x2C, 0x01, 0x2C};
  std::memcpy(bytes + 8, resolution, 4);
  WriteCommand(bytes, static_cast<DWORD>(header), command_language::kRaster);
  return TRUE;
}

void CRTLContext::SelectFont(LONG id) {
  if (id == m_sSelectedFont) return;
  Escape("(%dX", static_cast<int>(id));
  m_sSelectedFont = static_cast<SHORT>(id);
}

// Returns 1 when the id was already current and 0 when it had to be sent; DefineFont relies on
// this to tell whether the font is new.
LONG CRTLContext::SetFontId(LONG id) {
  if (id == m_sFontId) return 1;
  Escape("*c%dD", static_cast<int>(id));
  m_sFontId = static_cast<SHORT>(id);
  return 0;
}

// Defines an empty font for glyphs to be added to. An id that is already current is taken as
// defined, and nothing is sent.
void CRTLContext::DefineFont(LONG id, LONG resolution) {
  if (!FitsWord(resolution)) {
    Refuse(u"CRTLContext::DefineFont", __LINE__, ERROR_INVALID_PARAMETER, u"Font resolution %d refused.",
           static_cast<int>(resolution));
    return;
  }
  if (SetFontId(id) != 0) return;
  BYTE header[70] = {0x00, 0x44, 0x14, 0x02};
  header[13] = 0x01;
  header[15] = 0x02;
  PutWord(header + 64, resolution);
  PutWord(header + 66, resolution);
  Escape(")s70W");
  WriteCommand(header, sizeof(header), command_language::kRaster);
  // Forces the next SelectFont to be written. It has to come before DownloadGlyph, which adds its
  // glyph to the selected font.
  m_sSelectedFont = -1;
}

// Adds one glyph to the selected font. The header gives the size after padding the width to whole
// bytes and scaling: 10 x 12 pixels at scale 3 become 48 x 36. The scale stays within 255 because
// the compressed form stores it in a byte.
BOOL CRTLContext::DownloadGlyph(const _TGlyph& glyph) {
  const int64_t paddedWidth = ((int64_t{glyph.lWidth} + 7) & ~int64_t{7}) * glyph.lScale;
  const int64_t scaledHeight = int64_t{glyph.lHeight} * glyph.lScale;
  if (!glyph.pbRows || glyph.lWidth <= 0 || glyph.lHeight <= 0 || glyph.lScale < 1 || glyph.lScale > 255 ||
      glyph.lStride < (glyph.lWidth + 7) / 8 || paddedWidth > kLargestWord || scaledHeight > kLargestWord ||
      glyph.lLeft < -32768 || glyph.lLeft > 32767 || glyph.lTop < -32768 || glyph.lTop > 32767) {
    Refuse(u"CRTLContext::DownloadGlyph", __LINE__, ERROR_INVALID_PARAMETER,
           u"Glyph %d of %dx%d pixels at scale %d refused.", static_cast<int>(glyph.lCode),
           static_cast<int>(glyph.lWidth), static_cast<int>(glyph.lHeight), static_cast<int>(glyph.lScale));
    return FALSE;
  }
  SetFontId(m_sSelectedFont);
  Escape("*c%dE", static_cast<int>(glyph.lCode & 0xFF));
  BYTE header[16] = {0x04, 0x00, 0x0E, static_cast<BYTE>(glyph.bCompressed ? 2 : 1)};
  PutWord(header + 6, glyph.lLeft);
  PutWord(header + 8, glyph.lTop);
  PutWord(header + 10, static_cast<LONG>(paddedWidth));
  PutWord(header + 12, static_cast<LONG>(scaledHeight));
  m_lGlyphRowLength = (glyph.lWidth + 7) / 8;
  if (glyph.bCompressed) {
    SendCompressedGlyph(glyph, header);
  } else {
    SendGlyphRows(glyph, header);
  }
  return TRUE;
}

// Packs the rows without their stride padding and marks each as a record, so that blocks are
// divided between rows.
void CRTLContext::SendGlyphRows(const _TGlyph& glyph, const BYTE* header) {
  std::basic_string<BYTE> data;
  std::basic_string<size_t> recordStarts;
  for (LONG y = 0; y < glyph.lHeight; ++y) {
    recordStarts.push_back(data.size());
    data.append(glyph.pbRows + size_t(y) * size_t(glyph.lStride), size_t(m_lGlyphRowLength));
  }
  SendGlyphBlocks(header, data, recordStarts);
}

// Codes each row as run lengths that alternate between 0 and 1 bits, beginning with 0 bits, after
// a byte that counts repetitions. At scale 1 the row 00111000 gives 2, 3, 3, and 11100000 gives 0,
// 3, 5.
void CRTLContext::SendCompressedGlyph(const _TGlyph& glyph, const BYTE* header) {
  std::basic_string<BYTE> data;
  std::basic_string<BYTE> previous;
  size_t previousStart = 0;
  std::basic_string<size_t> recordStarts;
  for (LONG y = 0; y < glyph.lHeight; ++y) {
    const BYTE* row = glyph.pbRows + size_t(y) * size_t(glyph.lStride);
    std::basic_string<BYTE> runs;
    LONG x = 0;
    for (int bit = 0; x < glyph.lWidth; bit ^= 1) {
      LONG run = 0;
      while (x < glyph.lWidth && ((row[x / 8] >> (7 - x % 8)) & 1) == bit) {
        ++run;
        ++x;
      }
      int64_t scaled = int64_t{run} * glyph.lScale;
      // A run over 255 is split by a run of length 0 of the other colour, which keeps the
      // alternation intact: 600 becomes 255, 0, 255, 0, 90.
      while (scaled > 255) {
        runs.push_back(255);
        runs.push_back(0);
        scaled -= 255;
      }
      runs.push_back(static_cast<BYTE>(scaled));
    }
    // A row equal to the one before only raises that record's repetition count, as long as it fits
    // a byte. The count is one less than the rows printed: three equal rows at scale 2 take it
    // through 1, 3 and 5, for 6 rows.
    if (!previous.empty() && runs == previous && int{data[previousStart]} + glyph.lScale < 256) {
      data[previousStart] = static_cast<BYTE>(data[previousStart] + glyph.lScale);
      continue;
    }
    previousStart = data.size();
    recordStarts.push_back(previousStart);
    data.push_back(static_cast<BYTE>(glyph.lScale - 1));
    data.append(runs);
    previous = runs;
  }
  SendGlyphBlocks(header, data, recordStarts);
}

// Spreads the glyph data over as many commands as its length needs. The first carries the 16-byte
// glyph header, later ones a 2-byte continuation mark, and these bytes count towards the block
// limit.
void CRTLContext::SendGlyphBlocks(const BYTE* header, const std::basic_string<BYTE>& data,
                                  const std::basic_string<size_t>& recordStarts) {
  constexpr size_t kHeaderBytes = 16;
  size_t start = 0;
  bool first = true;
  size_t nextRecord = 0;
  while (start < data.size() || first) {
    const size_t headerLength = first ? kHeaderBytes : 2;
    size_t end = start;
    while (nextRecord < recordStarts.size()) {
      // A record ends where the next begins, the last one at the end of the data. With records of
      // 100 bytes the first block takes 327 of them, 32716 bytes with its header, as one more
      // would pass 32767.
      const size_t recordEnd = nextRecord + 1 < recordStarts.size() ? recordStarts[nextRecord + 1] : data.size();
      if (headerLength + recordEnd - start > kGlyphBlockLimit && end > start) break;
      end = recordEnd;
      ++nextRecord;
    }
    end = std::min(end, start + (kGlyphBlockLimit - headerLength));
    Escape("(s%ldW", static_cast<long>(headerLength + end - start));
    if (first) {
      WriteCommand(header, kHeaderBytes, command_language::kRaster);
    } else {
      const BYTE continuation[2] = {0x04, 0xFF};
      WriteCommand(continuation, 2, command_language::kRaster);
    }
    if (end > start) WriteCommand(data.data() + start, static_cast<DWORD>(end - start), command_language::kRaster);
    start = end;
    first = false;
  }
}
