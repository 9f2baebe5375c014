// The records that cross the boundary between the drawing translation and a virtual device: what
// to fill, stroke, blit or write as text, the realized pattern brush, and the two query records.
// Colours are 0x00BBGGRR (red in the low byte); rectangles are device pixels of the band with right
// and bottom exclusive; a ROP4 holds the foreground ROP3 in its low byte, the background one above.
#pragma once

#include <windows.h>

#include <cstddef>

class CColorMatcher;
struct _TDeviceBrush;

// What a device takes (its capability flags).
constexpr DWORD VDCAPS_BEZIERS = 0x001;
constexpr DWORD VDCAPS_ALTERNATEFILL = 0x002;
constexpr DWORD VDCAPS_WINDINGFILL = 0x004;
constexpr DWORD VDCAPS_VECTORFONT = 0x008;
constexpr DWORD VDCAPS_STROKES = 0x010;
constexpr DWORD VDCAPS_COLOR = 0x020;
constexpr DWORD VDCAPS_VECTOR = 0x040;
constexpr DWORD VDCAPS_RASTER = 0x080;
constexpr DWORD VDCAPS_TRANSPARENT = 0x100;

// A Start operation answers this when the device takes the primitive.
constexpr LONG VD_TAKEN = 2;
// An End operation answers this to have the whole primitive played again with the next pass number.
constexpr LONG VD_REPLAY = 1;

// Fill modes of a fill description.
constexpr DWORD FILLMODE_ALTERNATE = 0;
constexpr DWORD FILLMODE_WINDING = 1;

// The transparent colour of a raster description that means "none".
constexpr DWORD RASTER_NO_TRANSPARENT = 0xFF000000;

struct _TFillDescription {
  LONG lPass = 0;  // 1 on the first run, raised by one for every replay the device asks for
  DWORD dwColor = 0;
  _TDeviceBrush* pBrush = nullptr;  // pattern brushes only; owned by the graphics engine
  LONG lBrushOriginX = 0;
  LONG lBrushOriginY = 0;
  DWORD dwRop4 = 0;
  CColorMatcher* pColorMatcher = nullptr;
  DWORD dwFillMode = FILLMODE_WINDING;
};

// Line joins, ends and style kinds of a stroke, as the vector language codes them.
constexpr LONG STROKE_JOIN_MITER = 2;
constexpr LONG STROKE_JOIN_ROUND = 4;
constexpr LONG STROKE_JOIN_BEVEL = 5;
constexpr LONG STROKE_JOIN_NONE = 6;
constexpr LONG STROKE_END_BUTT = 1;
constexpr LONG STROKE_END_SQUARE = 2;
constexpr LONG STROKE_END_ROUND = 4;
constexpr LONG STROKE_STYLE_SOLID = 0;
constexpr LONG STROKE_STYLE_DASH_FIRST = 4;
constexpr LONG STROKE_STYLE_GAP_FIRST = 5;
constexpr LONG STROKE_MAX_STYLE = 20;

struct _TStrokeDescription : _TFillDescription {
  LONG lJoin = STROKE_JOIN_ROUND;
  LONG lEnd = STROKE_END_ROUND;
  LONG lWidth = 0;       // device pixels
  LONG lMiterLimit = 0;  // the attribute's miter limit x 1000
  LONG lStyleKind = STROKE_STYLE_SOLID;
  LONG lStyleCount = 0;
  LONG* plStyle = nullptr;  // caller-owned, up to STROKE_MAX_STYLE lengths in device pixels
  DWORD dwBezier = 0;       // the path being stroked holds Bezier segments
};

// 1-bit mapping kinds of a raster description.
constexpr DWORD MAPPING_BLACK_ON_ZERO = 0;  // bit 0 black, bit 1 white
constexpr DWORD MAPPING_WHITE_ON_ZERO = 1;  // bit 0 white, bit 1 black
constexpr DWORD MAPPING_PALETTE = 2;        // any other translation, and every source that is not 1-bit

struct _TRasterDescription : _TFillDescription {
  RECTL rclDest = {};  // normalised, device pixels of the band
  LONG lSourceWidth = 0;
  LONG lSourceHeight = 0;
  LONG lStepX = 1;
  LONG lStepY = 1;
  DWORD dwMappingKind = MAPPING_PALETTE;
  BYTE bFormat = 5;  // raster format code of the source; the device may ask for another
  DWORD dwMask = 0;  // the blit has a mask and its two ROP3s differ
  DWORD dwRotation = 0;
  DWORD dwMirrorX = 0;
  DWORD dwMirrorY = 0;
  DWORD dwCache = 0;  // set by the device when the blit may go into the raster cache
  DWORD dwTransparent = RASTER_NO_TRANSPARENT;
};

// Colour counts of a realized brush.
constexpr DWORD BRUSH_COLORS_1BIT = 2;
constexpr DWORD BRUSH_COLORS_INDEXED = 256;
constexpr DWORD BRUSH_COLORS_DIRECT = 0xFFFF;

// The realized form of a pattern brush, in memory the graphics engine allocated for the brush
// object; the pattern rows (and then the mask rows) follow the header.
struct _TDeviceBrush {
  LONG lWidth;
  LONG lHeight;
  DWORD dwNumber;  // unique per realized brush in the process, from NextNumber()
  DWORD dwMask;
  BYTE bDeviceFormat;  // 0 = the device cannot use the pattern as a brush
  DWORD dwRotation;
  DWORD dwColors;
  LONG lPatternRowBytes;
  LONG lMaskOffset;  // from the start of the rows: pattern row bytes x height
  LONG lMaskRowBytes;
  BYTE abRows[4];

  // Bytes to allocate for a brush whose rows take rowBytes in all.
  static size_t SizeWithRows(size_t rowBytes) { return offsetof(_TDeviceBrush, abRows) + rowBytes; }
  // The next brush number, starting at 1; brushes are realized on every rendering thread.
  static DWORD NextNumber();
};
static_assert(offsetof(_TDeviceBrush, bDeviceFormat) == 16 && offsetof(_TDeviceBrush, dwRotation) == 20);
static_assert(offsetof(_TDeviceBrush, abRows) == 40);

// QueryRasterFormat: the device answers the format (and rotation) it wants a pattern of this size in.
struct _TRasterFormatQuery {
  LONG lWidth = 0;
  LONG lHeight = 0;
  DWORD dwRotation = 0;
  BYTE bFormat = 0;
};

// Text methods of a text query.
constexpr DWORD TEXTOUTPUTMETHOD_VECTOR = 0;
constexpr DWORD TEXTOUTPUTMETHOD_RASTER = 1;

// QueryTextMethod: the device chooses between glyph bitmaps and glyph outlines for a font.
struct _TTextQuery {
  DWORD dwFontId = 0;
  LONG lMaxWidth = 0;   // the font's widest glyph, device pixels
  LONG lMaxHeight = 0;  // given the same value by the drawing translation
  DWORD dwRotation = 0;
  DWORD dwMethod = TEXTOUTPUTMETHOD_RASTER;
  DWORD dwSmoothing = 1;
};

// StartText: the colour, brush and ROP of downloaded glyphs, with the text method.
struct _TTextDescription : _TFillDescription {
  DWORD dwMethod = TEXTOUTPUTMETHOD_VECTOR;
};

// StartText: the downloaded font and its two extents in device pixels.
struct _TTextFont {
  DWORD dwFontId = 0;
  LONG lExtentX = 0;
  LONG lExtentY = 0;
};

class CDrvBitmap;

// DownloadCharBitmap: one glyph to download as a bitmap character.
struct _TGlyphRecord {
  DWORD dwCode = 0;
  CDrvBitmap* pBitmap = nullptr;  // the glyph rows; not owned
  LONG lOffsetX = 0;
  LONG lOffsetY = 0;
  LONG lScale = 1;
  DWORD dwMode = 0;  // glyph scaling mode (1 = smoothing)
  DWORD dwCompress = 0;
};
