// A brush of the engine: a solid colour, or a pattern (with an optional 1-bit mask, a colour
// translation and a hatch style) that a driver realizes once through DrvRealizeBrush into memory
// the engine owns, and that the engine itself realizes in a target's pixel values.
#pragma once

#include <memory>
#include <vector>

#include "PixelSampler.h"
#include "winddi.h"

class EngineBrush {
 public:
  EngineBrush(ULONG iSolidColor, SURFOBJ* psoPattern, SURFOBJ* psoMask, XLATEOBJ* pxlo, ULONG iHatch);
  ~EngineBrush();

  static EngineBrush* FromObject(BRUSHOBJ* pbo);
  static BRUSHOBJ* Create(ULONG iSolidColor, SURFOBJ* psoPattern, SURFOBJ* psoMask, XLATEOBJ* pxlo, ULONG iHatch);
  static BRUSHOBJ* CreateHatch(ULONG iHatch, ULONG iForeColor, ULONG iBackColor);
  static bool Delete(BRUSHOBJ* pbo);

  BRUSHOBJ* Object() { return &m_bo; }
  // The surface the brush is drawn on next, whose driver realizes it.
  void SetTarget(SURFOBJ* pso) { m_target = pso; }
  PVOID Allocate(ULONG cj);
  PVOID Realization();

 private:
  BRUSHOBJ m_bo{};
  SURFOBJ* m_pattern;
  SURFOBJ* m_mask;
  XLATEOBJ* m_xlate;
  ULONG m_hatch;
  SURFOBJ* m_target = nullptr;
  std::vector<PVOID> m_allocations;
  // A hatch brush's own pattern and translation.
  HSURF m_ownPattern = nullptr;
  XLATEOBJ* m_ownXlate = nullptr;

  friend BrushSampler MakeBrushSampler(BRUSHOBJ* pbo, POINTL* pptlOrigin);
};

// The engine's realization of a brush: its values in the target's pixels (a pattern brush's
// pattern translated), repeated from the brush origin.
BrushSampler MakeBrushSampler(BRUSHOBJ* pbo, POINTL* pptlOrigin);
