// The writer of the raster transfer language (RTL) of the object device: image-data configuration
// and palettes, foreground and transparent colours, cursor moves, raster blocks with their source
// and destination sizes, rows in the classic compressions 0 to 3, an adaptive choice between them
// or the seed-row compression of method 10, download patterns and bitmap soft fonts. Like the
// vector writer it never writes to the output itself: every command goes through WriteCommand as
// a raster write, which first puts the printer into this language when needed.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "engine/raster/CCompressionManager.h"

class ILanguageJob;

class CRTLContext {
 public:
  static constexpr LONG kMaxPlanes = 4;
  static constexpr LONG kDefaultLargestStep = 32767;
  static constexpr LONG kNoImageData = 4;
  static constexpr LONG kSimpleKCMY = -4;
  // Job compression methods besides the PCL ones 0 to 3.
  static constexpr DWORD kAdaptivePackedFirst = 5;
  static constexpr DWORD kAdaptiveDeltaFirst = 6;
  static constexpr DWORD kSeedRowMethod = 26;
  static constexpr DWORD kNoMethodSent = 255;

  CRTLContext();
  CRTLContext(const CRTLContext&) = delete;
  CRTLContext& operator=(const CRTLContext&) = delete;

  virtual ~CRTLContext();
  // language: 0 without switching, 1 raster, 2 vector.
  virtual void WriteCommand(const void* bytes, DWORD length, DWORD language) = 0;
  virtual void SetCurrentPosition(const POINTL& point) = 0;
  virtual POINTL* GetCurrentPosition() = 0;
  virtual DWORD GetTransparencyMode() = 0;
  virtual void ResetPaletteCache();

  [[nodiscard]] BOOL Init(ILanguageJob* job);

  // Language entry and exit.
  void EnterLanguage();
  void LeaveLanguage(BOOL restorePalette);

  // Colour.
  void ConfigureImageData(LONG mode, LONG bitsPerIndex, LONG bits1, LONG bits2, LONG bits3, BOOL permanent);
  void SetSimpleColorKCMY();
  void SetPaletteEntries(LONG count, const DWORD* colors, LONG first);
  void SetForegroundColor(DWORD color);
  void SetTransparentColor(DWORD color);
  void SelectCurrentPattern(LONG pattern);
  void SetRenderAlgorithm(LONG algorithm);
  void SetSourceTransparency(LONG mode);
  void SetPatternTransparency(LONG mode);

  // Cursor.
  POINTL ToDeviceOffset(const POINTL& point, BOOL relative);
  void MoveCursor(const POINTL& point);

  // Raster graphics.
  void SetCompressionMethod(DWORD method) { m_dwMethod = method; }
  [[nodiscard]] BOOL StartRasterGraphics(const SIZEL& source, const SIZEL& destination);
  // One plane row of RowLength() bytes.
  void SendRow(const BYTE* row, LONG plane);
  void EndRasterGraphics();
  void WriteDashB(DWORD n);

  // Patterns.
  void SetPatternId(LONG id);
  [[nodiscard]] BOOL DefinePattern(LONG id, LONG width, LONG height, LONG format, LONG bitsPerPixel);

  // Soft fonts.
  void SelectFont(LONG id);
  LONG SetFontId(LONG id);
  void DefineFont(LONG id, LONG resolution);
  struct _TGlyph {
    LONG lCode;
    LONG lWidth;
    LONG lHeight;
    LONG lLeft;
    LONG lTop;
    const BYTE* pbRows;
    LONG lStride;
    LONG lScale;
    BOOL bCompressed;
  };
  [[nodiscard]] BOOL DownloadGlyph(const _TGlyph& glyph);

  // State the object device and the meta language read and set.
  void SetLargestStep(LONG step);
  void SetRelative(BOOL relative) { m_bRelative = relative; }
  [[nodiscard]] BOOL IsRelative() const { return m_bRelative; }
  void SetPageOffset(const POINTL& offset) { m_ptPageOffset = offset; }
  void RecordFrameSize(const SIZEL& frameSize);
  LONG RasterState() const { return m_lRasterState; }
  [[nodiscard]] BOOL IsPalettePushed() const { return m_bPalettePushed; }
  LONG PatternTransparency() const { return m_lPatternTransparency; }
  [[nodiscard]] BOOL IsSourceTransparencyPending() const { return m_bSourceTransparencyPending; }
  DWORD TransparentColor() const { return m_dwTransparentColor; }
  LONG RowLength() const { return m_lRowLength; }
  LONG PatternRowLength() const { return m_lPatternRowLength; }
  LONG Planes() const { return m_lPlanes; }
  LONG BitsPerPixel() const { return m_lBits; }
  const SIZEL& PrintableExtent() const { return m_szPrintable; }
  LONG Resolution() const { return m_lResolution; }
  [[nodiscard]] BOOL HasAllocationFailed() const { return m_bAllocationFailed; }

 protected:
  // printf-style raster write of an escape sequence: ESC and the formatted text (at most 128 bytes).
  void Escape(const char* format, ...);

 private:
  struct PlaneRecord {
    std::unique_ptr<BYTE[]> compressed;
    std::unique_ptr<BYTE[]> seed;
    size_t capacity = 0;      // of the compressed buffer
    size_t seedCapacity = 0;  // of the seed row
    DWORD size = 0;           // compressed size of the current row
  };

  bool Rotated() const { return m_dwRotation == 3; }
  // Planes and bits of a row under the configuration of this mode and key.
  void TakeRowLayoutOf(LONG mode, DWORD key);
  void SendConfiguration(LONG mode, LONG bitsPerIndex, LONG bits1, LONG bits2, LONG bits3);
  void PushPalette();
  void PopPalette();
  void WritePlaneRow(const BYTE* bytes, DWORD size, DWORD method, LONG plane);
  void SendPendingSeedRows();
  bool EnsurePlaneBuffers(size_t rowLength);
  bool CopyIntoPlaneZero(const BYTE* bytes, DWORD size);
  DWORD EncodeClassic(DWORD method, const BYTE* row, PlaneRecord& record);
  // A character's data after its 16-byte header: the bitmap rows as they are, or run-length
  // encoded with equal rows folded into one record.
  void SendGlyphRows(const _TGlyph& glyph, const BYTE* header);
  void SendCompressedGlyph(const _TGlyph& glyph, const BYTE* header);
  // The header and the data in blocks of at most 32767 bytes, split at the starts of records.
  void SendGlyphBlocks(const BYTE* header, const std::basic_string<BYTE>& data,
                       const std::basic_string<size_t>& recordStarts);

  SIZEL m_szFrame{};
  BOOL m_bFrameSizeSet = FALSE;
  LONG m_lMode = kNoImageData;
  LONG m_lBits = 0;
  LONG m_lPlanes = 1;
  DWORD m_dwKey = 0;
  DWORD m_dwSavedKey = 0;
  LONG m_lSavedMode = kNoImageData;
  LONG m_lPaletteSize = 256;
  DWORD m_adwPaletteCache[256];
  BOOL m_bCacheClear = FALSE;
  BOOL m_bPalettePushed = FALSE;
  DWORD m_dwMethod = 0;
  DWORD m_dwMethodSent = kNoMethodSent;
  LONG m_lRasterState = 0;
  BOOL m_bRelative = FALSE;
  LONG m_lResolution = 300;         // of the page's pixels
  LONG m_lPrinterResolution = 300;  // the printer's own (the job's RESOLUTION)
  SIZEL m_szLastSource{};
  SIZEL m_szLastDestination{};
  SIZEL m_szBlockSource{};
  SIZEL m_szBlockDestination{};
  LONG m_lRowLength = 0;
  LONG m_lGlyphRowLength = 0;
  PlaneRecord m_aPlanes[kMaxPlanes];
  BOOL m_bAllocationFailed = FALSE;
  LONG m_lStrength = 0;
  LONG m_lPatternRowLength = 0;
  LONG m_lPatternTransparency = 1;
  BOOL m_bSourceTransparencyPending = TRUE;
  LONG m_lLargestStep = kDefaultLargestStep;
  DWORD m_dwRotation = 0;
  POINTL m_ptPageOffset{};
  SIZEL m_szPrintable{};
  BYTE m_bRenderAlgorithm = 255;
  SHORT m_sSelectedFont = -1;
  SHORT m_sFontId = -1;
  LONG m_lCurrentPattern = 255;
  SHORT m_sPatternId = -1;
  DWORD m_dwForeground = 0xFF0000FF;
  DWORD m_dwTransparentColor = 0xFFFFFF;
  CCompressionManager m_CompressionManager;
  BOOL m_bManagerInUse = FALSE;
};
