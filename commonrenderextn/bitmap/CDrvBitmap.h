// A driver bitmap: hands out a source rectangle of a bitmap as bands of rows, already clipped,
// turned, mirrored, aligned to whole bytes and converted. The calling order is SetRasterParameters,
// SetSourceRect, then GetNextRow until it answers null; a new SetSourceRect restarts the reading.
// A band stays valid until the next GetNextRow. Bitmaps stack: scaling and interpolating bitmaps
// read another bitmap, which they never own.
#pragma once

#include <windows.h>

#include "commonrenderextn/bitmap/RasterRows.h"

class CDrvBitmap {
 public:
  CDrvBitmap() = default;
  virtual ~CDrvBitmap();
  CDrvBitmap(const CDrvBitmap&) = delete;
  CDrvBitmap& operator=(const CDrvBitmap&) = delete;

  virtual void SetRasterParameters(const _TRasterParameters* parameters) = 0;
  // TRUE when there is something to read; null reads everything.
  [[nodiscard]] virtual BOOL SetSourceRect(const RECTL* rect) = 0;
  // The next band, or null at the end.
  virtual _TRasterRows* GetNextRow() = 0;
  // The bitmap's own bits (plain bitmaps only).
  virtual BYTE* GetRowBuffer() { return nullptr; }
  // The order rows and the pixels inside a row are handed out in, against the source's own axes
  // (for a turned bitmap rows are source columns): TRUE when they run backwards.
  [[nodiscard]] virtual BOOL RowsRunBackwards() const { return FALSE; }
  [[nodiscard]] virtual BOOL PixelsRunBackwards() const { return FALSE; }

  // (row length x bits per pixel + 7) / 8 of the current source rectangle, with the converter's
  // output bits per pixel when one is given.
  LONG RowBytes(const _TPixelConverter* converter) const;
  // Copies every remaining row (plane 0) into one buffer; a stride of 0 means rowBytes, a stride
  // below rowBytes copies nothing. The number of rows copied.
  LONG CopyAllRows(BYTE* destination, LONG rowBytes, LONG destinationStride);

  LONG GetBitsPerPixel() const { return m_lBitsPerPixel; }
  [[nodiscard]] BOOL IsRotated() const { return m_bRotated; }
  const RECTL& GetSourceRect() const { return m_rclSource; }
  LONG GetRowsRemaining() const { return m_lRowsRemaining; }
  // Pixels per handed-out row, and rows in all (exchanged when turned).
  LONG OutputWidth() const;
  LONG OutputHeight() const;
  void SetForceConversion(BOOL force) { m_bForceConversion = force; }

 protected:
  BOOL m_bForceConversion = FALSE;
  LONG m_lBitsPerPixel = 0;
  BOOL m_bRotated = FALSE;
  RECTL m_rclSource = {};
  LONG m_lRowsRemaining = 0;
};

// Reads a bitmap one row at a time: the devices' way through a raster part's rows.
struct _TRowReader {
  CDrvBitmap* pBitmap = nullptr;
  LONG lWidth = 0;     // pixels per row
  LONG lHeight = 0;    // rows
  _TRasterRows row;    // the current row (count 1)
  LONG lRowsLeft = 0;  // rows of the current band from the current one on

  // The next row (advancing inside the band, or fetching the next band); null at the end.
  const _TRasterRows* NextRow();
};

// Starts a reader on a bitmap positioned by SetSourceRect: fetches the first band.
void StartRowReader(_TRowReader* reader, CDrvBitmap* bitmap);
