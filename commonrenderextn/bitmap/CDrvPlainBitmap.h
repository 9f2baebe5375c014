// A driver bitmap over bits in memory (a surface, a band, a glyph). Rows that need no turning,
// mirroring, alignment or conversion (a converter whose pixels would come out unchanged converts
// nothing) are handed out as pointers into the bits, all in one band (one row at a time when they
// are erased once read); the others are built in a work buffer, 16 rows at a time (32 source
// columns when turned). The raster parameters, the converter's colour matcher and the forced
// conversion count from the next SetSourceRect. A bitmap whose rows are drawn on demand asks for
// each strip of rows just before it reads them, so that only a strip of the bitmap is ever in
// memory.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "commonrenderextn/bitmap/CDrvBitmap.h"

class CDrvPlainBitmap : public CDrvBitmap {
 public:
  static constexpr LONG kBandRows = 16;
  static constexpr LONG kRotatedBandRows = 32;

  // A negative stride means the rows run upwards in memory (bits is still the lowest address).
  CDrvPlainBitmap(SIZEL size, LONG bitsPerPixel, LONG planes, LONG stride, BYTE* bits);
  ~CDrvPlainBitmap() override;

  void SetRasterParameters(const _TRasterParameters* parameters) override;
  // FALSE for an empty intersection, and when the work buffer cannot be had.
  [[nodiscard]] BOOL SetSourceRect(const RECTL* rect) override;
  _TRasterRows* GetNextRow() override;
  BYTE* GetRowBuffer() override { return m_pbBits; }
  // From the next SetSourceRect on, the rows of a read that covers the whole bitmap (not turned)
  // are set to white, whole rows across the stride, as soon as they are read: rows handed out as
  // pointers into the bits when the next rows are asked for, one at a time, rows built in the work
  // buffer as soon as they are built. The bits must not be read again afterwards.
  void EraseRowsOnceRead(BYTE white);
  // Rows [top, bottom) drawn on demand: the address of row top (the rows after it at the stride),
  // valid until the next ask; null when they cannot be drawn.
  using RowDrawer = std::function<BYTE*(LONG top, LONG bottom)>;
  // From the next SetSourceRect on, the bits hold nothing until asked for: a read from the top down
  // (not turned, not flipped, one plane) asks for strips of stripRows rows (a multiple of 16) as it
  // reaches them; any other read asks for the whole bitmap first and reads it where it was drawn.
  void DrawRowsOnDemand(RowDrawer drawer, LONG stripRows);
  // Whether a read ended early because its rows could not be drawn.
  [[nodiscard]] BOOL RowsMissing() const { return m_bRowsMissing; }
  // Whether the last read erased every row of the bits.
  [[nodiscard]] BOOL ErasedWhole() const { return m_lRowsErased == m_bits.lCount && m_bits.lCount > 0; }
  [[nodiscard]] BOOL RowsRunBackwards() const override;
  [[nodiscard]] BOOL PixelsRunBackwards() const override;

  // Gathers source columns into the work band's rows, plane by plane.
  void TransposeRows(_TRasterRows* work, const _TRasterRows* source, LONG plane, LONG firstBit);
  // Copies one row reversed (pixel order) into the work row.
  void MirrorRows(_TRasterRows* work, const _TRasterRows* source, LONG plane, LONG rowBytes);

 private:
  BYTE* SourceRow(LONG y, LONG plane) const;
  void ShiftRowInto(BYTE* out, const BYTE* row) const;
  void MirrorRowInto(BYTE* out, const BYTE* row);
  void ConvertBand(LONG count);
  [[nodiscard]] BOOL NeedsConversion() const;
  // Sets rows [m_lRowsErased, end) of the read (counted from its first row) to white.
  void EraseReadRows(LONG end);
  // Has rows [y, y + count) of a read in strips drawn; FALSE when they cannot be.
  [[nodiscard]] BOOL DrawStripFor(LONG y, LONG count);

  BOOL m_bMirror = FALSE;
  BOOL m_bFlip = FALSE;
  BOOL m_bRotatedUnmirrored = FALSE;
  _TPixelConverter* m_pConverter = nullptr;
  LONG m_lHeight;
  LONG m_lWidth;
  _TRasterRows m_bits;  // the bitmap's own rows, count = height
  BYTE* m_pbBits;
  _TRasterRows m_work;    // rows built from the source (after the scratch row when converting)
  _TRasterRows m_output;  // what GetNextRow hands out
  LONG m_lBandHeight = 0;
  BOOL m_bWorkNeeded = FALSE;
  std::unique_ptr<BYTE[]> m_pbWork;
  size_t m_cbWork = 0;
  LONG m_lPlaneRowBytes = 0;  // one plane of one work row
  LONG m_lRowsDone = 0;
  bool m_bEraseOnceRead = false;
  bool m_bErasing = false;  // this read erases its rows
  BYTE m_bWhite = 0;
  LONG m_lRowsErased = -1;            // rows of this read set to white; -1 when it erases none
  std::vector<BYTE> m_mirrorScratch;  // one reversed row of a 1-, 2- or 4-bit bitmap
  RowDrawer m_drawRows;               // none: the bits hold the rows
  LONG m_lStripRows = 0;
  bool m_bInStrips = false;  // this read asks for its rows a strip at a time
  BOOL m_bRowsMissing = FALSE;
  BYTE* m_pbStrip = nullptr;  // rows [m_lStripTop, m_lStripBottom) of a read in strips
  LONG m_lStripTop = 0;
  LONG m_lStripBottom = 0;
};
