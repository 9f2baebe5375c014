/*
 * Translates LINEATTRS into the line fields of a stroke description, rounding halves away from
 * zero. The cosmetic function takes width and style entries as integers; the geometric one reads
 * them as floats and scales them by the transform. Both store the miter limit in thousandths and
 * share SetStyle, whose result points into the caller's buffer, so that buffer must live as long
 * as the description is used.
 */
#include "commonrenderextn/translation/LineShape.h"

#include <algorithm>
#include <cmath>

#include "common/diagnostics/ZLog.h"

namespace {

constexpr WCHAR kGeometric[] = u"CNTEngine::InitializeGeometricLineShape";
constexpr LONG kPerMille = 1000;

LONG RoundHalfAway(double value) {
  return static_cast<LONG>(value < 0 ? std::ceil(value - 0.5) : std::floor(value + 0.5));
}

// Integer division rounded half away from zero.
LONG DivideRounded(LONG value, LONG divisor) {
  const LONG half = divisor / 2;
  return value >= 0 ? (value + half) / divisor : -((-value + half) / divisor);
}

LONG StyleLimit(LONG maxStyle) { return std::clamp<LONG>(maxStyle, 0, STROKE_MAX_STYLE); }

// A geometric length (world units) in device pixels under the scale (per mille).
LONG GeometricPixels(FLOATL length, LONG scale) {
  // The length is held in thousandths so that its fraction survives the scaling: 2.4 at scale 2500
  // is 2400, then 6000, then 6 pixels, where rounding first would give 5. MulDiv keeps a 64-bit
  // product in between.
  return DivideRounded(MulDiv(RoundHalfAway(length * kPerMille), scale, kPerMille), kPerMille);
}

// The attributes' style (each entry converted by length) into the buffer, or a solid line.
template <class Convert>
void SetStyle(_TStrokeDescription* stroke, const LINEATTRS* pla, LONG maxStyle, LONG* styleBuffer, Convert length) {
  const LONG limit = StyleLimit(maxStyle);
  if (pla->cstyle == 0 || !pla->pstyle || !styleBuffer || limit == 0) {
    stroke->lStyleKind = STROKE_STYLE_SOLID;
    stroke->lStyleCount = 0;
    stroke->plStyle = nullptr;
    return;
  }
  // The unsigned count is capped before the cast, so a huge cstyle cannot turn negative. Entries
  // beyond the limit are dropped.
  const LONG count = std::min<LONG>(static_cast<LONG>(std::min<ULONG>(pla->cstyle, STROKE_MAX_STYLE)), limit);
  for (LONG i = 0; i < count; ++i) styleBuffer[i] = length(pla->pstyle[i]);
  stroke->lStyleKind = (pla->fl & LA_STARTGAP) ? STROKE_STYLE_GAP_FIRST : STROKE_STYLE_DASH_FIRST;
  stroke->lStyleCount = count;
  stroke->plStyle = styleBuffer;
}

}  // namespace

BOOL CNTEngine::InitializeCosmeticLineShape(_TStrokeDescription* stroke, const LINEATTRS* pla, LONG maxStyle,
                                            LONG* styleBuffer) {
  if (!stroke || !pla) return FALSE;
  stroke->lJoin = STROKE_JOIN_ROUND;
  stroke->lEnd = STROKE_END_ROUND;
  stroke->lWidth = pla->elWidth.l;
  stroke->lMiterLimit = RoundHalfAway(pla->eMiterLimit * kPerMille);
  // The pattern needs two entries, one on and one off. With less room the line falls back to the
  // style array.
  if ((pla->fl & LA_ALTERNATE) && styleBuffer && StyleLimit(maxStyle) >= 2) {
    // Every other pixel, whatever the style array holds.
    styleBuffer[0] = 1;
    styleBuffer[1] = 1;
    stroke->lStyleKind = STROKE_STYLE_DASH_FIRST;
    stroke->lStyleCount = 2;
    stroke->plStyle = styleBuffer;
  } else {
    SetStyle(stroke, pla, maxStyle, styleBuffer, [](const FLOAT_LONG& entry) { return entry.l; });
  }
  return TRUE;
}

BOOL CNTEngine::InitializeGeometricLineShape(_TStrokeDescription* stroke, const LINEATTRS* pla, XFORMOBJ* pxo,
                                             LONG maxStyle, LONG* styleBuffer) {
  if (!stroke || !pla) return FALSE;
  LONG scale = kPerMille;
  if (pxo) {
    XFORML xform{};
    const ULONG kind = XFORMOBJ_iGetXform(pxo, &xform);
    // This refusal comes before the first write to the stroke, so the caller's description is
    // unchanged on FALSE.
    if (kind == DDI_ERROR || kind == GX_GENERAL) {
      ZLogMessage(LogLevel::Error, kGeometric, __LINE__, u"Can't handle transform. Result %ld.",
                  static_cast<LONG>(kind));
      return FALSE;
    }
    if (kind == GX_SCALE) {
      scale = RoundHalfAway(xform.eM11 * kPerMille);
      // Mirroring gives a negative scale and a factor such as 0.0004 rounds to 0; both would spoil
      // the width, so lengths stay unscaled.
      if (scale <= 0) {
        ZLogMessage(LogLevel::General, kGeometric, __LINE__, u"Scaling factor is too small.");
        scale = kPerMille;
      }
    }
    ZLogMessage(LogLevel::General, kGeometric, __LINE__, u"Scale factor for lines is %d.\n",
                static_cast<int>(DivideRounded(scale, kPerMille)));
  }

  switch (pla->iJoin) {
    case JOIN_ROUND:
      stroke->lJoin = STROKE_JOIN_ROUND;
      break;
    case JOIN_BEVEL:
      stroke->lJoin = STROKE_JOIN_BEVEL;
      break;
    case JOIN_MITER:
      stroke->lJoin = STROKE_JOIN_MITER;
      break;
    // An unknown join is drawn round with a warning rather than failing the line; unknown end caps
    // are treated alike.
    default:
      ZLogMessage(LogLevel::Warning, kGeometric, __LINE__, u"Invalid line join %d.", static_cast<int>(pla->iJoin));
      stroke->lJoin = STROKE_JOIN_ROUND;
  }
  switch (pla->iEndCap) {
    case ENDCAP_ROUND:
      stroke->lEnd = STROKE_END_ROUND;
      break;
    case ENDCAP_SQUARE:
      stroke->lEnd = STROKE_END_SQUARE;
      break;
    case ENDCAP_BUTT:
      stroke->lEnd = STROKE_END_BUTT;
      break;
    default:
      ZLogMessage(LogLevel::Warning, kGeometric, __LINE__, u"Invalid line end %d.", static_cast<int>(pla->iEndCap));
      stroke->lEnd = STROKE_END_ROUND;
  }

  stroke->lWidth = GeometricPixels(pla->elWidth.e, scale);
  stroke->lMiterLimit = RoundHalfAway(pla->eMiterLimit * kPerMille);
  SetStyle(stroke, pla, maxStyle, styleBuffer,
           [scale](const FLOAT_LONG& entry) { return GeometricPixels(entry.e, scale); });
  return TRUE;
}
