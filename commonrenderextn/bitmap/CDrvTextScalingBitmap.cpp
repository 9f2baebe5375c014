/*
 * Enlarges a glyph bitmap by a whole factor, either by repeating pixels through CDrvScalingBitmap
 * or by smoothing its outline with precomputed Gaussian weights. SetSourceRect does the
 * preparation: it builds the enlarged bitmap in m_pScaled and copies its state, and GetNextRow
 * then passes rows on from there. In smoothing mode the glyph is read completely at that point, so
 * raster parameters have to be set beforehand. The smoothed bits belong to this object and must
 * stay in place while m_pScaled uses them.
 */
#include "commonrenderextn/bitmap/CDrvTextScalingBitmap.h"

#include <array>
#include <cmath>
#include <cstring>
#include <new>

#include "commonrenderextn/bitmap/CDrvPlainBitmap.h"
#include "commonrenderextn/bitmap/CDrvScalingBitmap.h"

namespace {

// The window reaches two source pixels to either side of the centre. Five pixels of one bit give
// the 32 patterns per table row.
constexpr LONG kWindow = 5;

// table[r][a][t][pattern] for one factor: half of 2^32 spread over the background pixels of the
// pattern through a Gaussian centred on the output pixel's position inside its source pixel. The
// five all-background entries add up to about 0x80000000, the all-ink ones to 0.
class WeightTables {
 public:
  WeightTables() {
    for (LONG f = 2; f <= 4; ++f) Build(f);
  }
  // Nothing is checked here: f must be 2 to 4, r and a below f, t below 5 and pattern below 32.
  // For f = 3, r = 1, a = 2, t = 0 the entries start at (5 * 5 + 0) * 32 = 800 of 1440.
  DWORD At(LONG f, LONG r, LONG a, LONG t, DWORD pattern) const {
    return m_tables[f - 2][static_cast<size_t>((((r * f) + a) * kWindow + t) * 32 + pattern)];
  }

 private:
  void Build(LONG f) {
    std::vector<DWORD>& table = m_tables[f - 2];
    table.assign(static_cast<size_t>(f * f * kWindow * 32), 0);
    constexpr double kSigma = 0.5;
    for (LONG r = 0; r < f; ++r)
      for (LONG a = 0; a < f; ++a) {
        // Distance of the output pixel's centre from the source pixel's centre, in source pixels:
        // -0.25 and 0.25 for a factor of 2.
        const double dy = (r + 0.5) / f - 0.5, dx = (a + 0.5) / f - 0.5;
        double kernel[kWindow][kWindow], sum = 0;
        for (LONG t = 0; t < kWindow; ++t)
          for (LONG j = 0; j < kWindow; ++j) {
            const double y = t - 2 - dy, x = j - 2 - dx;
            kernel[t][j] = std::exp(-(x * x + y * y) / (2 * kSigma * kSigma));
            sum += kernel[t][j];
          }
        for (LONG t = 0; t < kWindow; ++t)
          for (DWORD pattern = 0; pattern < 32; ++pattern) {
            double background = 0;
            // Bit 0x10 is the leftmost pixel of the window. Dividing by the sum makes the 25
            // weights add up to 1.
            for (LONG j = 0; j < kWindow; ++j)
              if (!(pattern & (0x10u >> j))) background += kernel[t][j] / sum;
            // One entry covers one of the five window rows, so its share stays below 1 and the
            // rounded value fits a 32-bit long.
            table[static_cast<size_t>((((r * f) + a) * kWindow + t) * 32 + pattern)] =
                static_cast<DWORD>(std::lround(background * 2147483648.0));
          }
      }
  }
  std::array<std::vector<DWORD>, 3> m_tables;
};

const WeightTables& Tables() {
  // Built on first use and then shared; C++ guarantees that the initialisation runs once even with
  // several threads.
  static const WeightTables tables;
  return tables;
}

bool Bit(const std::vector<BYTE>& row, LONG x) {  // x counts from the margin byte's end
  return (row[static_cast<size_t>(x >> 3)] >> (7 - (x & 7))) & 1;
}

}  // namespace

// Unsupported factors give 0 and the pattern is cut to five bits, but r, a and t have to be in
// range.
DWORD CDrvTextScalingBitmap::Weight(LONG factor, LONG r, LONG a, LONG t, DWORD pattern) {
  if (factor < 2 || factor > 4) return 0;
  return Tables().At(factor, r, a, t, pattern & 31);
}

// The glyph bitmap is borrowed and has to outlive this object.
CDrvTextScalingBitmap::CDrvTextScalingBitmap(CDrvBitmap* glyph, LONG factor, DWORD mode)
    : m_pGlyph(glyph), m_lFactor(factor), m_dwMode(mode) {
  m_lBitsPerPixel = 1;
}

CDrvTextScalingBitmap::~CDrvTextScalingBitmap() = default;

void CDrvTextScalingBitmap::SetRasterParameters(const _TRasterParameters* parameters) {
  if (m_pGlyph && parameters) m_pGlyph->SetRasterParameters(parameters);
}

BOOL CDrvTextScalingBitmap::Smooth() {
  const LONG f = m_lFactor;
  const LONG w = m_pGlyph->OutputWidth(), h = m_pGlyph->OutputHeight();
  // The width is rounded up to whole bytes and the result keeps that padding: 10 pixels are
  // treated as 16, and a factor of 3 gives rows of 6 bytes or 48 pixels.
  const LONG rowBytes = (w + 7) / 8;
  const LONG paddedWidth = rowBytes * 8;
  const LONG outRowBytes = f * rowBytes;
  const size_t size = static_cast<size_t>(outRowBytes) * f * h;
  // The trailing parentheses zero the bits, so below only ink pixels need to be written.
  m_pbScaledBits.reset(new (std::nothrow) BYTE[size ? size : 1]());
  if (!m_pbScaledBits) return FALSE;
  // Five source rows with one byte of background margin on either side; rows outside the glyph
  // are background.
  std::vector<std::vector<BYTE>> glyphRows(static_cast<size_t>(h),
                                           std::vector<BYTE>(static_cast<size_t>(rowBytes) + 2, 0));
  _TRowReader reader;
  StartRowReader(&reader, m_pGlyph);
  const _TRasterRows* row = reader.lRowsLeft > 0 ? &reader.row : nullptr;
  // If the glyph runs out of rows early, the remaining ones stay background. Copying to offset 1
  // leaves the left margin byte clear.
  for (LONG y = 0; y < h && row; ++y, row = reader.NextRow())
    std::memcpy(glyphRows[static_cast<size_t>(y)].data() + 1, row->apbPlanes[0], static_cast<size_t>(rowBytes));
  const std::vector<BYTE> background(static_cast<size_t>(rowBytes) + 2, 0);
  const WeightTables& tables = Tables();
  std::vector<DWORD> patterns(static_cast<size_t>(kWindow) * paddedWidth);
  for (LONG y = 0; y < h; ++y) {
    // The patterns depend only on the source position, so they are gathered once and reused for
    // the f x f output pixels of each source pixel.
    for (LONG t = 0; t < kWindow; ++t) {
      const LONG sy = y - 2 + t;
      const std::vector<BYTE>& source = sy >= 0 && sy < h ? glyphRows[static_cast<size_t>(sy)] : background;
      for (LONG x = 0; x < paddedWidth; ++x) {
        DWORD pattern = 0;
        // The 8 steps over the margin byte and the - 2 moves to the window's left edge: for x = 0,
        // bits 6 to 10 are read, the first two from the margin.
        for (LONG j = 0; j < kWindow; ++j) pattern = pattern << 1 | Bit(source, x + 8 - 2 + j);
        patterns[static_cast<size_t>(t) * paddedWidth + x] = pattern;
      }
    }
    for (LONG r = 0; r < f; ++r) {
      BYTE* out = m_pbScaledBits.get() + static_cast<size_t>(y * f + r) * outRowBytes;
      for (LONG x = 0; x < paddedWidth; ++x)
        for (LONG a = 0; a < f; ++a) {
          DWORD sum = 0;
          for (LONG t = 0; t < kWindow; ++t)
            sum += tables.At(f, r, a, t, patterns[static_cast<size_t>(t) * paddedWidth + x]);
          // The sum measures background, so a low value means ink.
          if (sum < kThreshold) {
            // Output pixel 10 sets 0x80 >> 2 = 0x20 in byte 1.
            const LONG ox = x * f + a;
            out[ox >> 3] |= static_cast<BYTE>(0x80 >> (ox & 7));
          }
        }
    }
  }
  auto scaled = std::unique_ptr<CDrvPlainBitmap>(
      new (std::nothrow) CDrvPlainBitmap(SIZEL{paddedWidth * f, h * f}, 1, 1, outRowBytes, m_pbScaledBits.get()));
  if (!scaled) return FALSE;
  // Fresh parameters, because the glyph's own were already applied while its rows were read.
  _TRasterParameters plain;
  scaled->SetRasterParameters(&plain);
  m_pScaled = std::move(scaled);
  return TRUE;
}

// The rectangle passed in is ignored. The old m_pScaled goes first, since Smooth replaces the bits
// it may point into.
BOOL CDrvTextScalingBitmap::SetSourceRect(const RECTL*) {
  m_pScaled.reset();
  m_lRowsRemaining = 0;
  if (!m_pGlyph || m_lFactor < 1) return FALSE;
  // A selection already made on the glyph is kept while it has rows left; otherwise the whole
  // glyph is selected.
  if (m_pGlyph->GetRowsRemaining() <= 0 && !m_pGlyph->SetSourceRect(nullptr)) return FALSE;
  if (m_dwMode == kSmoothing) {
    // Weights exist for factors 2 to 4, while pixel repetition accepts any factor from 1 up.
    if (m_lFactor < 2 || m_lFactor > 4 || !Smooth()) {
      m_pScaled.reset();
      return FALSE;
    }
  } else {
    // A glyph area of 10 x 12 with a factor of 3 becomes 30 x 36.
    const RECTL glyph = m_pGlyph->GetSourceRect();
    m_pScaled.reset(new (std::nothrow)
                        CDrvScalingBitmap(m_pGlyph, glyph, m_lFactor * (glyph.right - glyph.left),
                                          m_lFactor * (glyph.bottom - glyph.top), m_pGlyph->GetBitsPerPixel()));
    if (!m_pScaled) return FALSE;
  }
  const BOOL result = m_pScaled->SetSourceRect(nullptr);
  // Callers ask this object for its size and format, so the values of the enlarged bitmap are
  // mirrored here.
  m_lBitsPerPixel = m_pScaled->GetBitsPerPixel();
  m_rclSource = m_pScaled->GetSourceRect();
  m_bRotated = m_pScaled->IsRotated();
  m_lRowsRemaining = m_pScaled->GetRowsRemaining();
  return result;
}

_TRasterRows* CDrvTextScalingBitmap::GetNextRow() {
  if (!m_pScaled) return nullptr;
  _TRasterRows* rows = m_pScaled->GetNextRow();
  // Taken over after each fetch to keep this object's count in step with m_pScaled.
  m_lRowsRemaining = m_pScaled->GetRowsRemaining();
  return rows;
}
