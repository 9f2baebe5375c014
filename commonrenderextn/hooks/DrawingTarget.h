// Where a hooked call's drawing goes: the job processor of the call's surface, and its current
// drawing target with the target's clipping set for the call.
#pragma once

#include <windows.h>
#include <winddi.h>

class CDrvClipping;
class CPrintJobProcessor;
class CVirtualDevice;

namespace CNTEngine {

// Null for a null surface (silently), a surface without a driver PDEV, or a PDEV without the
// plug-in's processor (ERROR_INVALID_DATA).
CPrintJobProcessor* GetJobProcessor(SURFOBJ* pso);
// The current drawing target and its clipping, set from the band's own extent and the call's clip
// object; the brush origin is moved into the band. FALSE without a drawing target.
[[nodiscard]] BOOL GetDrawingTarget(CPrintJobProcessor* processor, CLIPOBJ* pco, CVirtualDevice** device,
                                    CDrvClipping** clipping, POINTL* brushOrigin);

}  // namespace CNTEngine
