// Enlarges a colour image (8 bits per channel) by a whole factor N with an edge-aware
// interpolation: each N x N block between four source pixels is filled by a vertical
// interpolation down its left edge and horizontal gradients from the upper or the lower source
// row, switching along the block diagonal that runs along the weaker edge. Only two source rows
// and one block row of N output rows are held.
#pragma once

#include <windows.h>

#include <memory>

#include "commonrenderextn/bitmap/CDrvBitmap.h"

class CInterpolationBitmap : public CDrvBitmap {
 public:
  CInterpolationBitmap(CDrvBitmap* inner, LONG factor);
  ~CInterpolationBitmap() override;

  void SetRasterParameters(const _TRasterParameters* parameters) override;
  // A rectangle of the enlarged image, or null for all of it.
  [[nodiscard]] BOOL SetSourceRect(const RECTL* rect) override;
  _TRasterRows* GetNextRow() override;
  [[nodiscard]] BOOL RowsRunBackwards() const override { return m_pInner && m_pInner->RowsRunBackwards(); }
  [[nodiscard]] BOOL PixelsRunBackwards() const override { return m_pInner && m_pInner->PixelsRunBackwards(); }

  // One block: output rows i and columns k (N x N, row stride in pixels `stride`) of one channel
  // between upper pixels b, c and lower pixels p, q; with lastPixel only column 0 is computed.
  static void InterpolateBlock(BYTE* out, LONG stride, LONG pixelBytes, LONG factor, int b, int c, int p, int q,
                               bool lastPixel);

 private:
  BOOL StepWindow();
  void ComputeBlockRow();

  CDrvBitmap* m_pInner;
  LONG m_lPixelBytes = 0;
  LONG m_lFactor;
  _TRasterRows m_output;
  BOOL m_bHorizontalEdge = FALSE;
  BOOL m_bVerticalEdge = FALSE;
  LONG m_lInnerWidth = 0;   // pixels per inner row delivered
  LONG m_lInnerHeight = 0;  // inner rows delivered
  LONG m_lBlocks = 0;       // blocks per block row
  LONG m_lRowsWanted = 0;
  LONG m_lSkipRows = 0;
  LONG m_lByteOffset = 0;
  BOOL m_bFirstCall = TRUE;
  _TRowReader m_reader;
  BOOL m_bReaderStarted = FALSE;
  LONG m_lInnerRowsRead = 0;
  const BYTE* m_pLower = nullptr;
  std::unique_ptr<BYTE[]> m_pbBlock;  // N output rows, then the upper source row
  size_t m_cbBlock = 0;
  size_t m_cbRow = 0;  // bytes of one output row of the block
};
