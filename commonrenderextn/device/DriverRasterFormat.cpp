/*
 * Maps a raster format code to its bits per pixel and plane count through a single switch, which
 * the three public queries share. A code outside the table yields zeros; the two getters log that
 * as an error, while IsValid just reports it.
 */
#include "commonrenderextn/device/DriverRasterFormat.h"

#include "common/diagnostics/ZLog.h"

namespace {

// The bits count for one plane, so a whole pixel takes bitsPerPixel x planes: 1 x 4 = 4 bits for
// k1Bpp4Planes.
struct FormatShape {
  LONG bitsPerPixel;
  LONG planes;
};

// {0, 0} for a code outside the table.
FormatShape ShapeOf(BYTE format) {
  switch (format) {
    case _TDriverRasterFormat::k1Bpp:
      return {1, 1};
    case _TDriverRasterFormat::k4Bpp:
      return {4, 1};
    case _TDriverRasterFormat::k8Bpp:
    case _TDriverRasterFormat::k8BppGray:
      return {8, 1};
    case _TDriverRasterFormat::k16Bpp:
      return {16, 1};
    case _TDriverRasterFormat::k24Bpp:
    case _TDriverRasterFormat::k24BppRGB:
      return {24, 1};
    case _TDriverRasterFormat::k32Bpp:
      return {32, 1};
    case _TDriverRasterFormat::k1Bpp3Planes:
      return {1, 3};
    case _TDriverRasterFormat::k1Bpp4Planes:
      return {1, 4};
    default:
      return {0, 0};
  }
}

// The value; a 0 (an invalid code) is logged as an error first.
LONG ValueOrLogged(LONG value, LPCWSTR classAndMethod, ULONG line, LPCWSTR format, BYTE code) {
  // Zero can stand for an invalid code because every row of the table has nonzero bits and planes.
  if (value == 0) ZLogMessage(LogLevel::Error, classAndMethod, line, format, code);
  return value;
}

}  // namespace

LONG _TDriverRasterFormat::GetRasterBitsPixel(BYTE format) {
  // __LINE__ is expanded here and passed down, so the log entry points at this getter and not at
  // the shared helper.
  return ValueOrLogged(ShapeOf(format).bitsPerPixel, u"_TDriverRasterFormat::GetRasterBitsPixel", __LINE__,
                       u"GetRasterBitsPixel. Invalid bitmap format: %d.", format);
}

LONG _TDriverRasterFormat::GetRasterNumPlanes(BYTE format) {
  return ValueOrLogged(ShapeOf(format).planes, u"_TDriverRasterFormat::GetRasterNumPlanes", __LINE__,
                       u"GetRasterNumPlanes. Invalid bitmap format: %d.", format);
}

// Asks the table directly, without the logging helper, so callers can probe unknown codes quietly.
bool _TDriverRasterFormat::IsValid(BYTE format) { return ShapeOf(format).planes != 0; }
