// The gradient-fill hook: the engine draws gradients on its own surfaces; on the device's surface
// they are rendered into bitmaps and blitted through the bitmap hook.
#include <wingdi.h>

#include <vector>

#include "commonrenderextn/hooks/CGradientEmulation.h"
#include "commonrenderextn/hooks/CHookedDrawing.h"
#include "commonrenderextn/hooks/DriverHooks.h"

BOOL OEMGradientFill(SURFOBJ* psoDest, CLIPOBJ* pco, XLATEOBJ* pxlo, TRIVERTEX* pVertex, ULONG nVertex, PVOID pMesh,
                     ULONG nMesh, RECTL* prclExtents, POINTL* pptlDitherOrg, ULONG ulMode) {
  CHookedDrawing call(u"OEMGradientFill");
  return call.Guarded(FALSE, [&]() -> BOOL {
    if (!psoDest) call.Log(u"Validation failed.....Should we return ?", LogLevel::Error);
    const bool knownMode =
        ulMode == GRADIENT_FILL_RECT_H || ulMode == GRADIENT_FILL_RECT_V || ulMode == GRADIENT_FILL_TRIANGLE;
    // Both branches below read the vertices and the mesh, so missing or empty input ends here, as
    // does an unknown mode. The clip, the color translation and the dither origin are passed on
    // without a check.
    if (!psoDest || !pVertex || !nVertex || !pMesh || !nMesh || !prclExtents || !knownMode) {
      call.Log(u"Exiting", LogLevel::Error);
      return FALSE;
    }
    if (CHookedDrawing::IsEngineSurface(psoDest)) {
      // The engine gets a copy, so whatever it does to the vertices does not reach the caller's
      // array.
      std::vector<TRIVERTEX> vertices(pVertex, pVertex + nVertex);
      call.Log(u"Exiting");
      return EngGradientFill(psoDest, pco, pxlo, vertices.data(), nVertex, pMesh, nMesh, prclExtents, pptlDitherOrg,
                             ulMode);
    }
    // Handing over OEMBitBlt sends the rendered bitmaps back through the bitmap hook, which makes
    // the choice of drawing method for the device in one place.
    CGradientEmulation emulation(psoDest, pco, OEMBitBlt, CGradientEmulation::DefaultBudget());
    const BOOL rendered = emulation.Render(pVertex, nVertex, pMesh, nMesh, ulMode);
    call.Log(u"Exiting");
    return rendered;
  });
}
