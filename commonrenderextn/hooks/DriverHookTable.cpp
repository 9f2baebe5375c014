/*
 * Builds the table that pairs platform function indexes with the plug-in's hooks, as one static
 * array shared by its callers.
 */
#include "commonrenderextn/hooks/DriverHooks.h"

namespace {

// The cast to PFN drops the signature, so the compiler cannot notice a hook listed under the wrong
// index or with the wrong arguments.
template <typename Function>
constexpr DRVFN Entry(ULONG index, Function function) {
  return DRVFN{index, reinterpret_cast<PFN>(function)};
}

}  // namespace

const DRVFN* DriverHookTable() {
  // The array is sized by kDriverHookCount: an entry too many does not compile, but one too few
  // leaves a zeroed last element with index 0 and a null function.
  static const DRVFN table[kDriverHookCount] = {
      Entry(INDEX_DrvRealizeBrush, OEMRealizeBrush),
      Entry(INDEX_DrvCopyBits, OEMCopyBits),
      Entry(INDEX_DrvBitBlt, OEMBitBlt),
      Entry(INDEX_DrvStretchBlt, OEMStretchBlt),
      Entry(INDEX_DrvPlgBlt, OEMPlgBlt),
      Entry(INDEX_DrvStretchBltROP, OEMStretchBltROP),
      Entry(INDEX_DrvTransparentBlt, OEMTransparentBlt),
      Entry(INDEX_DrvAlphaBlend, OEMAlphaBlend),
      Entry(INDEX_DrvGradientFill, OEMGradientFill),
      Entry(INDEX_DrvTextOut, OEMTextOut),
      Entry(INDEX_DrvStrokePath, OEMStrokePath),
      Entry(INDEX_DrvFillPath, OEMFillPath),
      Entry(INDEX_DrvStrokeAndFillPath, OEMStrokeAndFillPath),
      Entry(INDEX_DrvPaint, OEMPaint),
      Entry(INDEX_DrvLineTo, OEMLineTo),
      Entry(INDEX_DrvStartPage, OEMStartPage),
      Entry(INDEX_DrvSendPage, OEMSendPage),
      Entry(INDEX_DrvEscape, OEMEscape),
      Entry(INDEX_DrvStartDoc, OEMStartDoc),
      Entry(INDEX_DrvEndDoc, OEMEndDoc),
      Entry(INDEX_DrvNextBand, OEMNextBand),
      Entry(INDEX_DrvStartBanding, OEMStartBanding),
      Entry(INDEX_DrvGetGlyphMode, OEMGetGlyphMode),
  };
  return table;
}
