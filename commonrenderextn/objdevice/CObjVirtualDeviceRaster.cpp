// The raster side of the object device: pattern brushes, raster blocks, glyph bitmaps and text.
#include <algorithm>
#include <cstring>

#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/bitmap/CDrvBitmap.h"
#include "commonrenderextn/device/DriverRasterFormat.h"
#include "commonrenderextn/device/RasterPart.h"
#include "commonrenderextn/fontcache/CFontCache.h"
#include "commonrenderextn/language/ILanguageJob.h"
#include "commonrenderextn/objdevice/CObjVirtualDevice.h"
#include "commonrenderextn/objdevice/IObjDeviceJob.h"
#include "commonrenderextn/settings/PdevCodes.h"
#include "commonrenderextn/source/BitmapObjects.h"
#include "engine/color/CColorMatcher.h"
#include "engine/color/ColorValues.h"

namespace {

// Turns raster descriptions, pattern brushes and glyphs into calls on the printer language object
// m_language. For a raster, StartRaster settles format and size in the caller's description,
// SetRasterSource sends the drawing state and keeps a pointer to that description, SendRasterRect
// sends one part at a time, and EndRaster drops the pointer. The choice of row byte order is made
// in SetRasterSource and used later in SendRows, so the order of these calls matters. Downloaded
// text runs beside this: StartText stores the font number, DrawDownloadedChar looks characters up
// with it, and DownloadCharBitmap supplies and prints the missing ones.
constexpr BYTE kSourceCopy = 0xCC;
constexpr BYTE kDestinationKept = 0xAA;
constexpr LONG kTextRop = 184;
constexpr LONG kUserDefinedPattern = 4;
constexpr LONG kPatternBitsPerPixel = 24;
constexpr LONG kSmallestTextThreshold = 20;

// Image-data modes of the raster language.
constexpr LONG kIndexedByPixel = 1;
constexpr LONG kDirectByPlane = 2;
constexpr LONG kDirectByPixel = 3;

// Row compressions of the raster language.
constexpr DWORD kPackedRuns = 2;
constexpr DWORD kDeltaRow = 3;

using Format = _TDriverRasterFormat;

bool IsPatternSize(LONG width, LONG height) { return width == height && (width == 8 || width == 16 || width == 32); }

// A resolution of zero, below zero or beyond a LONG reads as the default, which also keeps
// StartRaster from dividing by zero.
LONG OrDefault(int64_t resolution) {
  return resolution <= 0 || resolution > 0x7FFFFFFF ? kDefaultResolution : static_cast<LONG>(resolution);
}

// The brush as the pattern download takes it: three bytes a pixel, red first, and the 1-bit mask
// rows at an offset from the pixels. A 32-bit brush (blue, green, red, a fourth byte) is converted
// into the buffer with its mask rows after the pixels.
bool PatternSourceOf(const _TDeviceBrush& brush, bool masked, std::vector<BYTE>* converted, _TPatternSource* source) {
  const size_t width = static_cast<size_t>(brush.lWidth);
  const size_t height = static_cast<size_t>(brush.lHeight);
  source->lMaskStride = brush.lMaskRowBytes;
  // The source borrows the brush's own memory here, so the brush has to stay in place until the
  // pattern has been downloaded. The row test is made in 64 bits so that a huge width cannot wrap
  // and pass.
  if (brush.bDeviceFormat == Format::k24BppRGB && brush.lPatternRowBytes >= 3 * int64_t{brush.lWidth}) {
    source->pbBits = brush.abRows;
    source->lStride = brush.lPatternRowBytes;
    source->lMaskOffset = brush.lMaskOffset;
    return true;
  }
  if (brush.bDeviceFormat != Format::k32Bpp || brush.lPatternRowBytes < 4 * int64_t{brush.lWidth}) return false;
  const size_t pixelBytes = 3 * width * height;
  const size_t maskBytes = masked ? static_cast<size_t>(brush.lMaskRowBytes) * height : 0;
  // The source will point into this buffer, so the caller must keep it as long as the source. A
  // masked 8 by 8 brush with one mask byte a row takes 192 pixel bytes and 8 mask bytes, 200 in
  // all, with the mask at offset 192.
  converted->resize(pixelBytes + maskBytes);
  BYTE* out = converted->data();
  for (size_t y = 0; y < height; ++y) {
    const BYTE* row = brush.abRows + y * static_cast<size_t>(brush.lPatternRowBytes);
    for (size_t x = 0; x < width; ++x, out += 3) {
      out[0] = row[4 * x + 2];
      out[1] = row[4 * x + 1];
      out[2] = row[4 * x];
    }
  }
  // The pixel loop has moved out forward by exactly pixelBytes, so it now stands where lMaskOffset
  // will say the mask begins.
  if (maskBytes) std::memcpy(out, brush.abRows + brush.lMaskOffset, maskBytes);
  source->pbBits = converted->data();
  source->lStride = static_cast<LONG>(3 * width);
  source->lMaskOffset = static_cast<LONG>(pixelBytes);
  return true;
}

// The driver bitmaps leave a red-first 24-bit source as it is unless grey-mode colour matching
// converts it; every other source reaching format 5 is handed out blue first.
bool RowsRedFirst(const _TBitmapObjects& source) {
  if (source.bSourceFormat != Format::k24BppRGB) return false;
  const _TPixelConverter* converter = source.pConverter.get();
  const CColorMatcher* matcher = converter ? converter->pColorMatcher : nullptr;
  return !(matcher && matcher->GetColorMap() && matcher->IsGray());
}

}  // namespace

// Returns null both for a description without a brush and for a brush that cannot be downloaded;
// SetRasterSource then paints with the solid colour instead.
CLanguagePattern* CObjVirtualDevice::LoadBrushPattern(const _TFillDescription& description) {
  const _TDeviceBrush* brush = description.pBrush;
  if (!brush) return nullptr;
  if (brush->lWidth <= 0 || brush->lHeight <= 0) {
    ZLogMessage(LogLevel::Error, u"CObjVirtualDevice::LoadBrushPattern", __LINE__, u"Brush of %ldx%ld pixels refused.",
                static_cast<long>(brush->lWidth), static_cast<long>(brush->lHeight));
    return nullptr;
  }
  std::vector<BYTE> converted;
  _TPatternSource source{};
  // The mask counts when its rows hold at least one bit a pixel: 8 pixels need 1 byte, 12 need 2.
  // A brush whose mask fails this is downloaded without it rather than refused.
  source.bMask =
      brush->dwMask != 0 && brush->lMaskOffset >= 0 && brush->lMaskRowBytes >= (int64_t{brush->lWidth} + 7) / 8;
  if (!PatternSourceOf(*brush, source.bMask, &converted, &source)) {
    ZLogMessage(LogLevel::Error, u"CObjVirtualDevice::LoadBrushPattern", __LINE__,
                u"Brush format %d with rows of %ld bytes cannot be downloaded.", static_cast<int>(brush->bDeviceFormat),
                static_cast<long>(brush->lPatternRowBytes));
    return nullptr;
  }
  source.lWidth = brush->lWidth;
  source.lHeight = brush->lHeight;
  // The brush number is the key by which a pattern already downloaded is found again, so two
  // different brushes must not share a number.
  source.lKey = static_cast<LONG>(brush->dwNumber);
  LONG mode = 0;
  // Equal ROP bytes need one pass and mode 0. When they differ, as in 0xAAF0, the first pass takes
  // mode 2 and the second mode 1; a pass number of 0 counts as the first.
  if (RopsDifferOf(description)) mode = description.lPass <= 1 ? 2 : 1;
  CLanguagePattern* pattern = m_language.DownloadPattern(&source, mode, kPatternBitsPerPixel);
  m_language.SetPatternReferencePoint(POINTL{description.lBrushOriginX, description.lBrushOriginY});
  return pattern;
}

// Answers which format a brush should be realized in. Squares of 8, 16 or 32 pixels get the
// red-first 24-bit format, which PatternSourceOf can use without converting; another size, such as
// 16 by 8, gets format 0 and its rotation field is left as it was.
void CObjVirtualDevice::QueryRasterFormat(_TRasterFormatQuery* query) {
  if (!query) return;
  if (IsPatternSize(query->lWidth, query->lHeight)) {
    query->bFormat = Format::k24BppRGB;
    query->dwRotation = m_pJob ? m_pJob->GetPageRotationAngle() : 0;
  } else {
    query->bFormat = 0;
  }
}

// Rewrites the description in place and returns the bits per pixel of the settled format, or 0 for
// a null description. Later steps read the format from the description, so this has to run before
// SetRasterSource.
LONG CObjVirtualDevice::StartRaster(_TRasterDescription* raster) {
  if (!raster) return 0;
  raster->dwMask = 0;
  raster->dwRotation = m_pJob ? m_pJob->GetPageRotationAngle() : 0;
  const BYTE given = raster->bFormat;
  if (given != Format::k1Bpp) {
    // Never more pixels per inch than the surface has. The destination is in the page's pixels,
    // which are the printer's only when the job renders at the printer's resolution: a rendering
    // resolution below it lays the page at that one, and the printer enlarges the rasters.
    const int64_t d = OrDefault(m_pJob ? m_pJob->LanguageJob()->GetResolution() : 0);
    const int64_t r = OrDefault(m_pJob ? m_pJob->GetSurfaceResolution() : 0);
    const int64_t destinationWidth = int64_t{raster->rclDest.right} - raster->rclDest.left;
    const int64_t destinationHeight = int64_t{raster->rclDest.bottom} - raster->rclDest.top;
    int64_t across = raster->lSourceWidth;
    int64_t down = raster->lSourceHeight;
    // Source pixels per inch are source * d / destination. With 1200 pixels onto 1200 at d = 600
    // and r = 300 that is 600, above 300, so the width becomes 1200 * 300 / 600 = 600. An empty
    // destination skips the division and keeps the source size.
    if (destinationWidth > 0 && across * d / destinationWidth > r) across = destinationWidth * r / d;
    if (destinationHeight > 0 && down * d / destinationHeight > r) down = destinationHeight * r / d;
    // Both sizes change or neither does. A source of 1200 by 10 onto 1200 by 1 at the same
    // resolutions would get a height of 1 * 300 / 600 = 0, so it keeps 1200 by 10.
    if (across > 0 && down > 0) {
      raster->lSourceWidth = static_cast<LONG>(across);
      raster->lSourceHeight = static_cast<LONG>(down);
    }
  }
  // Palette and plane formats go to the printer as they are, even in a grey job. The others are
  // reduced to one of two formats, 8-bit grey or 24-bit colour, which SendRows and
  // ConfigureRasterColors know how to send.
  switch (given) {
    case Format::k1Bpp:
    case Format::k4Bpp:
    case Format::k8Bpp:
    case Format::k1Bpp3Planes:
    case Format::k1Bpp4Planes:
      break;
    default:
      raster->bFormat = m_pJob && m_pJob->IsGrayscale() ? Format::k8BppGray : Format::k24Bpp;
      break;
  }
  const BYTE settled = raster->bFormat;
  const bool cacheable = settled == Format::k8Bpp || settled == Format::k24Bpp || settled == Format::k8BppGray;
  // Caching is allowed for a plain, unmirrored source copy: 0xCCCC gives 1, while 0x6666 depends
  // on what is already on the page and gives 0.
  raster->dwCache = cacheable && ForegroundRopOf(*raster) == kSourceCopy && !raster->dwMirrorX && !raster->dwMirrorY &&
                            given != Format::k1Bpp
                        ? 1
                        : 0;
  return Format::GetRasterBitsPixel(settled);
}

void CObjVirtualDevice::SetSourceTransparency(DWORD transparentColor) {
  m_language.SetTransparentColor(transparentColor);
  // In this command 0 turns transparency on and 1 turns it off. The member mirrors what the
  // printer was last told, so a run of transparent rasters sends a new colour for each but the
  // mode just once.
  if (!m_bSourceTransparent) m_language.SetSourceTransparency(0);
  m_bSourceTransparent = TRUE;
}

void CObjVirtualDevice::ConfigureRasterColors(const _TBitmapObjects* source, BYTE format) {
  switch (format) {
    case Format::k1Bpp:
    case Format::k4Bpp:
    case Format::k8Bpp: {
      const LONG bits = Format::GetRasterBitsPixel(format);
      m_language.ConfigureImageData(kIndexedByPixel, bits, 8, 8, 8, FALSE);
      const ULONG entries = 1u << bits;
      if (source && source->pPalette && source->cPalette > 0) {
        // A palette longer than the format can index is cut, to 16 entries for 4 bits for example;
        // a shorter one is sent at its own length.
        m_language.SetPaletteEntries(static_cast<LONG>(std::min<ULONG>(source->cPalette, entries)), source->pPalette,
                                     0);
      } else {
        // A source without palette reads as a grey ramp from black to white.
        DWORD ramp[256];
        // Spreads the levels evenly and copies each into all three components. With 16 entries,
        // entry 1 is 255 / 15 = 17, giving 0x111111, and entry 15 is 0xFFFFFF.
        for (ULONG i = 0; i < entries; ++i) ramp[i] = (i * 255 / (entries - 1)) * 0x010101u;
        ZLogMessage(LogLevel::Warning, u"CObjVirtualDevice::SetRasterSource", __LINE__,
                    u"A %d-bit source without palette is sent as grey levels.", static_cast<int>(bits));
        m_language.SetPaletteEntries(static_cast<LONG>(entries), ramp, 0);
      }
      break;
    }
    case Format::k8BppGray:
      m_language.ConfigureImageData(kIndexedByPixel, 8, 8, 8, 8, FALSE);
      // A null palette stands for the 256 grey levels, so a pixel's value is its own index.
      m_language.SetPaletteEntries(256, nullptr, 0);
      break;
    case Format::k1Bpp3Planes:
      m_language.ConfigureImageData(kDirectByPlane, 8, 1, 1, 1, FALSE);
      break;
    case Format::k1Bpp4Planes:
      // No image-data configuration is sent for four planes; this command sets the colour space,
      // and SendRows puts the planes into its black-first order.
      m_language.SetSimpleColorKCMY();
      break;
    default:
      m_language.ConfigureImageData(kDirectByPixel, 8, 8, 8, 8, FALSE);
      break;
  }
}

// Sends the state that the following parts share. The description is kept by pointer, not copied,
// so the caller must leave it in place until EndRaster.
LONG CObjVirtualDevice::SetRasterSource(_TBitmapObjects* source, _TBitmapObjects* mask, _TRasterDescription* raster) {
  if (!raster) return 0;
  m_pCurrentRaster = raster;
  // Decided here because SendRows sees rows without their source object. A null source counts as
  // blue first.
  m_bRowsRedFirst = source && RowsRedFirst(*source);
  m_language.SetPixelPlacement(1);
  m_language.SetTransparencyMode(0);
  m_language.SetLogicalOperation(ForegroundRopOf(*raster));

  // A background ROP of 0xAA leaves the page untouched where the source is white, so without a
  // mask white becomes the transparent colour, as with 0xAACC. This wins over a transparent colour
  // given in the description. The last branch sends the off command only if transparency is on, so
  // opaque rasters in a row do not repeat it.
  if (BackgroundRopOf(*raster) == kDestinationKept && !mask) {
    SetSourceTransparency(kWhite);
  } else if (raster->dwTransparent != RASTER_NO_TRANSPARENT) {
    SetSourceTransparency(raster->dwTransparent);
  } else if (m_bSourceTransparent) {
    m_language.SetSourceTransparency(1);
    m_bSourceTransparent = FALSE;
  }

  if (raster->pColorMatcher) {
    m_language.SetRenderAlgorithm(static_cast<LONG>(raster->pColorMatcher->GetDitherNumber()));
  }
  if (raster->pBrush) m_language.SetPatternReferencePoint(POINTL{raster->lBrushOriginX, raster->lBrushOriginY});

  ConfigureRasterColors(source, raster->bFormat);

  // A pattern's palette goes out after the image's own and at its own base index. The foreground
  // colour is set only when there is no pattern to paint with.
  if (CLanguagePattern* pattern = LoadBrushPattern(*raster)) {
    if (pattern->Palette())
      m_language.SetPaletteEntries(pattern->PaletteCount(), pattern->Palette(), pattern->PaletteBase());
    m_language.SetPatternId(pattern->Id());
    m_language.SelectCurrentPattern(kUserDefinedPattern);
  } else {
    m_language.SetForegroundColor(raster->dwColor);
  }
  return RASTER_SOURCE_ROWS;
}

// After this, SendRasterRect finds no current raster and treats its part as 1-bit.
LONG CObjVirtualDevice::EndRaster() {
  m_pCurrentRaster = nullptr;
  return 0;
}

void CObjVirtualDevice::ClipRasterBy(const RECTL& clip) {
  const RECTL& last = m_language.LastInputWindow();
  // Parts that share a clip skip the window command, and with it the change of language.
  if (clip.left == last.left && clip.top == last.top && clip.right == last.right && clip.bottom == last.bottom) return;
  if (m_language.CurrentContext() != CMetaLang::kContextRaster) {
    m_language.SetInputWindow(clip);
    return;
  }
  // Into the vector language and back without leaving the raster state: the raster's palette stays.
  m_language.CRTLContext::EndRasterGraphics();
  // The context is set by hand before each language is entered, so the window command goes out in
  // the vector language. The ordinary way out of the raster language pops the pushed palette, and
  // the indexed pixels of the next part would then lose their colours.
  m_language.SetCurrentContext(CMetaLang::kContextVector);
  m_language.CQXGL2Context::EnterLanguage();
  m_language.SetInputWindow(clip);
  m_language.EndPolyline();
  m_language.SetCurrentContext(CMetaLang::kContextRaster);
  m_language.CRTLContext::EnterLanguage();
}

// The row count matters for grey and palette formats alone: a single row has no row above to
// differ from and takes packed runs. For 24-bit rows the job's method is used if it is one of the
// listed values; a setting of 77, say, is logged and becomes 0, uncompressed.
DWORD CObjVirtualDevice::CompressionFor(BYTE format, LONG rows) {
  switch (format) {
    case Format::k24Bpp: {
      const DWORD method = m_pJob ? m_pJob->LanguageJob()->GetRasterCompression() : 0;
      switch (method) {
        case 0:
        case 1:
        case 2:
        case 3:
        case CRTLContext::kAdaptivePackedFirst:
        case CRTLContext::kAdaptiveDeltaFirst:
        case CRTLContext::kSeedRowMethod:
          return method;
        default:
          ZLogMessage(LogLevel::Warning, u"CObjVirtualDevice::SendRasterRect", __LINE__,
                      u"Unknown raster compression %lu; rows go uncompressed.", static_cast<unsigned long>(method));
          return 0;
      }
    }
    // 1-bit rows, of one plane or of several, go in packed runs.
    case Format::k1Bpp:
    case Format::k1Bpp3Planes:
    case Format::k1Bpp4Planes:
      return kPackedRuns;
    default:
      // Grey and palette rows take the delta against the row above when there is one (a row the
      // delta would make longer goes uncompressed).
      return rows >= 2 ? kDeltaRow : kPackedRuns;
  }
}

// Sends one part as a complete raster block. A part without rows still opens and closes its block,
// but sends no pixel data.
void CObjVirtualDevice::SendRasterRect(_TRasterPart* part) {
  if (!part) return;
  const BYTE format = m_pCurrentRaster ? m_pCurrentRaster->bFormat : static_cast<BYTE>(Format::k1Bpp);
  // The clip goes first because changing it can leave the raster language for a moment, which must
  // not happen inside an open block.
  ClipRasterBy(part->rclClip);

  _TRowReader reader;
  StartRowReader(&reader, part->pRows);
  const LONG rows = part->pRows ? reader.lHeight : part->lSourceHeight;
  m_language.SetCompressionMethod(CompressionFor(format, rows));

  const RECTL& dest = part->rclDest;
  const int64_t destinationWidth = int64_t{dest.right} - dest.left;
  const int64_t destinationHeight = int64_t{dest.bottom} - dest.top;
  POINTL origin{dest.left, dest.top};
  // On a page with rotation value 3 the block is anchored at the right edge of its destination
  // instead of the left.
  if (m_dwPageRotation == 3) origin.x = dest.right;
  m_language.MoveTo(origin);
  // The extents are checked in 64 bits before being narrowed: a left of -2000000000 and a right of
  // 2000000000 give 4000000000, which no LONG holds. This return also skips EndRasterGraphics, as
  // no block was started.
  if (destinationWidth > 0x7FFFFFFF || destinationHeight > 0x7FFFFFFF ||
      !m_language.StartRasterGraphics(
          SIZEL{part->lSourceWidth, part->lSourceHeight},
          SIZEL{static_cast<LONG>(destinationWidth), static_cast<LONG>(destinationHeight)})) {
    return;
  }
  if (part->pRows && reader.lRowsLeft > 0) SendRows(reader, format);
  m_language.CRTLContext::EndRasterGraphics();
}

// Must run between the start and end of a raster block, since the row length and plane count are
// asked of the language. The reader already holds its first row, so the loop uses that before
// asking for the next.
void CObjVirtualDevice::SendRows(_TRowReader& reader, BYTE format) {
  const size_t rowLength = static_cast<size_t>(m_language.RowLength());
  const LONG planes = m_language.Planes();
  const LONG bitsPerPlane = std::max<LONG>(Format::GetRasterBitsPixel(format), 1);
  // What the bitmap holds of a plane row; the rest of a longer language row is sent as zeros.
  const size_t available =
      std::min(rowLength, (size_t(std::max<LONG>(reader.lWidth, 0)) * size_t(bitsPerPlane) + 7) / 8);
  const bool reorder = format == Format::k24Bpp && !m_bRowsRedFirst;
  // A 1-bit row of 10 pixels offers (10 + 7) / 8 = 2 bytes. If the language wants 4, the last two
  // must be zeros and not bytes read past the bitmap's row.
  const bool pad = available < rowLength;
  // One row for reordering or padding, then a zero row for planes the bitmap does not have.
  if (m_rowBuffer.size() < 2 * rowLength) m_rowBuffer.resize(2 * rowLength);
  // Taken after the resize, which may move the storage. The zeros are written anew on each call
  // because the buffer is reused and an earlier, longer row may have left pixels in this half.
  BYTE* const zeros = m_rowBuffer.data() + rowLength;
  std::fill(zeros, zeros + rowLength, 0);
  // The bitmap's last plane is sent first. Planes holding 00, FF, FF, 00 go out as 00, 00, FF, FF;
  // three-plane rows keep their order.
  static constexpr LONG kKCMYOrder[4] = {3, 0, 1, 2};
  for (const _TRasterRows* row = &reader.row; row; row = reader.NextRow()) {
    for (LONG plane = 0; plane < planes; ++plane) {
      const LONG from = planes == 4 ? kKCMYOrder[plane] : plane;
      // A plane the bitmap lacks is still sent, as zeros, so that the printer's plane count stays
      // in step. A one-plane FF row in a three-plane block goes out as FF, 00, 00.
      const BYTE* bytes = from < row->lPlanes ? row->apbPlanes[from] : nullptr;
      if (!bytes) {
        m_language.SendRow(zeros, plane);
        continue;
      }
      if (reorder) {
        // Rows hold blue, green, red; the language takes red first.
        BYTE* out = m_rowBuffer.data();
        // Whole pixels only are reordered, and the fill after the loop clears everything behind
        // them, so this branch does its own padding. The work is done in the scratch row because
        // the bitmap's bytes are read-only here.
        const size_t pixels = available / 3;
        for (size_t x = 0; x < pixels; ++x) {
          out[3 * x] = bytes[3 * x + 2];
          out[3 * x + 1] = bytes[3 * x + 1];
          out[3 * x + 2] = bytes[3 * x];
        }
        std::fill(out + 3 * pixels, out + rowLength, 0);
        bytes = out;
      } else if (pad) {
        std::memcpy(m_rowBuffer.data(), bytes, available);
        std::fill(m_rowBuffer.data() + available, m_rowBuffer.data() + rowLength, 0);
        bytes = m_rowBuffer.data();
      }
      m_language.SendRow(bytes, plane);
    }
  }
}

void CObjVirtualDevice::DrawGlyphBitmap(_TRasterPart* glyph) { SendRasterRect(glyph); }

// Text.

void CObjVirtualDevice::QueryTextMethod(_TTextQuery* query) {
  if (!query) return;
  query->dwRotation = m_pJob ? m_pJob->GetPageRotationAngle() : 0;
  // At 600 dpi this is 600 * 43 / 72 = 358 in whole numbers. Text is drawn as bitmaps below twice
  // that, so a widest glyph of 715 is raster and 716 is vector.
  LONG threshold = DeviceResolution() * 43 / 72;
  const LONG factor = m_pJob ? m_pJob->LanguageJob()->GetScaleFactor() : 1;
  // Scaling lowers the limit, but not below 20. At 600 dpi a factor of 2 gives 179, while a factor
  // of 100 would give 3 and is raised to 20, so bitmaps stop at a width of 40.
  if (factor > 1) threshold = std::max<LONG>(static_cast<WORD>(threshold / factor), kSmallestTextThreshold);
  query->dwMethod =
      int64_t{query->lMaxWidth} < 2 * int64_t{threshold} ? TEXTOUTPUTMETHOD_RASTER : TEXTOUTPUTMETHOD_VECTOR;
}

void CObjVirtualDevice::StartText(_TTextDescription* text, _TTextFont* font, const RECTL* clip) {
  // The raster and vector methods return before anything is sent or stored, so the font number is
  // set for the remaining methods alone.
  if (!text || text->dwMethod == TEXTOUTPUTMETHOD_VECTOR || text->dwMethod == TEXTOUTPUTMETHOD_RASTER) return;
  m_language.SetLogicalOperation(kTextRop);
  if (text->pColorMatcher) m_language.SetRenderAlgorithm(static_cast<LONG>(text->pColorMatcher->GetDitherNumber()));
  m_language.SetPixelPlacement(1);
  m_language.SetInputWindow(clip ? *clip : WholeBand());
  m_language.SetForegroundColor(text->dwColor);
  m_language.SetRelativeCoordinates(FALSE);
  // DrawDownloadedChar looks characters up under this number, so it must be set before the first
  // character of a run; 0 stands for no font.
  m_dwTextFontId = font ? font->dwFontId : 0;
}

// Sends the low byte of the code. 0xE9 is -23 as a signed byte and gets the prefix, as does a
// space (32); 'A' (65) goes out bare. The prefix covers one byte, so it is repeated for each such
// character.
void CObjVirtualDevice::PrintCharacter(DWORD code) {
  // Codes that read below 33 as a signed byte are control codes unless printed transparently.
  if (static_cast<signed char>(code & 0xFF) < 33) m_language.WriteCommand("\x1b&p1X", 5, CMetaLang::kContextRaster);
  const BYTE byte = static_cast<BYTE>(code);
  m_language.WriteCommand(&byte, 1, CMetaLang::kContextRaster);
}

// Returns 0 when the character was in the cache and has been printed, and 1 when the caller must
// supply it through DownloadCharBitmap. The position is set first in either case, because that
// later call prints without moving.
LONG CObjVirtualDevice::DrawDownloadedChar(DWORD code, const POINTL& position) {
  m_language.MoveTo(position);
  if (!m_pFontCache) return 1;
  DWORD softFont = 0;
  switch (m_pFontCache->DoesItHit(static_cast<WCHAR>(code), m_dwTextFontId, &softFont)) {
    case CFontCache::HIT:
      m_language.SelectFont(static_cast<LONG>(softFont));
      PrintCharacter(code);
      return 0;
    case CFontCache::NO_FONT:
      // A font the printer does not have yet must be defined before it can be selected. A missing
      // character in a known font needs just the selection, so that its download lands in the
      // right font.
      m_language.DefineFont(static_cast<LONG>(softFont), DeviceResolution());
      [[fallthrough]];
    default:
      m_language.SelectFont(static_cast<LONG>(softFont));
      return 1;
  }
}

void CObjVirtualDevice::DownloadCharBitmap(_TGlyphRecord* glyph) {
  if (!glyph || !glyph->pBitmap) return;
  CDrvBitmap& bitmap = *glyph->pBitmap;
  const LONG width = bitmap.OutputWidth();
  const LONG height = bitmap.OutputHeight();
  const LONG rowBytes = (width + 7) / 8;
  if (width <= 0 || height <= 0) return;
  // The glyph record below points into this local buffer, so DownloadGlyph has to be done with the
  // rows before this method returns.
  std::vector<BYTE> rows(static_cast<size_t>(rowBytes) * static_cast<size_t>(height));
  bitmap.CopyAllRows(rows.data(), rowBytes, rowBytes);
  CRTLContext::_TGlyph character{};
  character.lCode = static_cast<LONG>(glyph->dwCode);
  character.lWidth = width;
  character.lHeight = height;
  // On a page with rotation value 3 the two offsets change places and the top is counted from the
  // scaled height: height 10, scale 2 and lOffsetX 3 give 23. Otherwise the top is the negated
  // lOffsetY, 2 becoming -2. Both are worked out in 64 bits and clamped, since negating the
  // smallest LONG would overflow.
  if (m_dwPageRotation == 3) {
    character.lLeft = glyph->lOffsetY;
    character.lTop =
        static_cast<LONG>(std::clamp<int64_t>(int64_t{height} * glyph->lScale + glyph->lOffsetX, INT32_MIN, INT32_MAX));
  } else {
    character.lLeft = glyph->lOffsetX;
    character.lTop = static_cast<LONG>(std::clamp<int64_t>(-int64_t{glyph->lOffsetY}, INT32_MIN, INT32_MAX));
  }
  character.pbRows = rows.data();
  character.lStride = rowBytes;
  character.lScale = glyph->lScale;
  character.bCompressed = glyph->dwCompress != 0;
  // The character is printed only if its download succeeded; otherwise the code would call up a
  // glyph the printer was not given.
  if (m_language.DownloadGlyph(character)) PrintCharacter(glyph->dwCode);
}
