// Enlarges a 1-bit glyph by 2, 3 or 4: with smoothing (mode 1) every output pixel weighs the 5 x 5
// source pixels around its source pixel through constant weight tables, so that stair steps become
// slopes; otherwise pixels are replicated. The whole glyph is scaled at once.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "commonrenderextn/bitmap/CDrvBitmap.h"

class CDrvTextScalingBitmap : public CDrvBitmap {
 public:
  static constexpr DWORD kSmoothing = 1;
  static constexpr DWORD kThreshold = 0x47AE147B;  // 0.28 in units of 2^-32

  CDrvTextScalingBitmap(CDrvBitmap* glyph, LONG factor, DWORD mode);
  ~CDrvTextScalingBitmap() override;

  void SetRasterParameters(const _TRasterParameters* parameters) override;
  // Scales the glyph as its bitmap is positioned (all of it when it is not); the rectangle is
  // not used. FALSE when there is no scaled glyph.
  [[nodiscard]] BOOL SetSourceRect(const RECTL* rect) override;
  _TRasterRows* GetNextRow() override;

  // The weight of window row t (0..4) holding the 5-bit pattern (most significant bit = x - 2)
  // for output sub-row r and sub-column a at factor 2..4.
  static DWORD Weight(LONG factor, LONG r, LONG a, LONG t, DWORD pattern);

 private:
  [[nodiscard]] BOOL Smooth();

  CDrvBitmap* m_pGlyph;
  std::unique_ptr<CDrvBitmap> m_pScaled;
  std::unique_ptr<BYTE[]> m_pbScaledBits;
  LONG m_lFactor;
  DWORD m_dwMode;
};
