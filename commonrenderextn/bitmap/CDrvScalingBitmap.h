// Enlarges or reduces the rows of another bitmap to a destination size, taking the nearest source
// pixel: enlarging takes the source pixel under each destination pixel's centre, reducing the
// last source pixel whose centre lies left of the destination pixel's right edge. Each source row
// is scaled once and handed out with the number of destination rows it covers.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "commonrenderextn/bitmap/CDrvBitmap.h"

class CDrvScalingBitmap : public CDrvBitmap {
 public:
  // Source pixel of destination pixel j for a source extent S onto a destination extent D.
  static LONG SourcePixel(LONG j, LONG sourceExtent, LONG destinationExtent);

  // inner's source rectangle (in its own pixels) is scaled to destination width x height.
  CDrvScalingBitmap(CDrvBitmap* inner, const RECTL& source, LONG destinationWidth, LONG destinationHeight,
                    LONG bitsPerPixel);
  ~CDrvScalingBitmap() override;

  // Passed on to the inner bitmap; a converter sets the bits per pixel to its output.
  void SetRasterParameters(const _TRasterParameters* parameters) override;
  // A rectangle of the destination, or null for all of it.
  [[nodiscard]] BOOL SetSourceRect(const RECTL* rect) override;
  _TRasterRows* GetNextRow() override;
  [[nodiscard]] BOOL RowsRunBackwards() const override { return m_pInner && m_pInner->RowsRunBackwards(); }
  [[nodiscard]] BOOL PixelsRunBackwards() const override { return m_pInner && m_pInner->PixelsRunBackwards(); }

 private:
  // For destination pixels [first, end) of one direction: the first source pixel and how many
  // destination pixels each source pixel from there on gives.
  static LONG Repeats(LONG first, LONG end, LONG sourceExtent, LONG destinationExtent, std::vector<LONG>* repeats);
  void ScaleRow(const _TRasterRows& band);

  CDrvBitmap* m_pInner;
  LONG m_lDestWidth;
  LONG m_lDestHeight;
  RECTL m_rclInnerSource;
  std::vector<LONG> m_rowRepeats;     // per source row (in source order) of the current rectangle
  std::vector<LONG> m_columnRepeats;  // per source column
  LONG m_lRowsHandled = 0;            // source rows of the current rectangle taken so far
  _TRowReader m_reader;               // the inner bitmap's rows
  _TRasterRows m_output;
  std::unique_ptr<BYTE[]> m_pbRow;
  size_t m_cbRow = 0;
  size_t m_cbPlaneRow = 0;
};
