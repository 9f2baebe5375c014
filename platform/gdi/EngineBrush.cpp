/*
 * Makes brushes, keeps them in a registry keyed by their BRUSHOBJ, and turns them into something
 * that can be painted. A pattern brush has two independent realizations. The driver's is made on
 * demand by Realization, which calls the driver's hook, and the hook can call back into Allocate
 * for memory that lives as long as the brush. The engine's own is built by MakeBrushSampler, which
 * translates the pattern into target pixel values on each call.
 */
#include "EngineBrush.h"

#include <cstdlib>
#include <new>

#include "EngineDevice.h"
#include "EngineXlate.h"
#include "HandleRegistry.h"
#include "SurfacePixels.h"
#include "standin/GdiEngine.h"

namespace {

HandleRegistry<EngineBrush>& Brushes() {
  static HandleRegistry<EngineBrush> brushes;
  return brushes;
}

// Whether a pixel of the 8x8 hatch of a style is on the hatch line.
bool OnHatchLine(ULONG iHatch, LONG x, LONG y) {
  switch (iHatch) {
    case HS_HORIZONTAL:
      return y == 4;
    case HS_VERTICAL:
      return x == 4;
    case HS_FDIAGONAL:
      return x == y;
    case HS_BDIAGONAL:
      return x + y == 7;
    case HS_CROSS:
      return x == 4 || y == 4;
    // Reached by HS_DIAGCROSS, which is both diagonals together; CreateHatchBrushObj turns away
    // larger values.
    default:
      return x == y || x + y == 7;
  }
}

}  // namespace

EngineBrush::EngineBrush(ULONG iSolidColor, SURFOBJ* psoPattern, SURFOBJ* psoMask, XLATEOBJ* pxlo, ULONG iHatch)
    : m_pattern(psoPattern), m_mask(psoMask), m_xlate(pxlo), m_hatch(iHatch) {
  // 0xFFFFFFFF in iSolidColor marks a brush that has a pattern, and MakeBrushSampler tests for it.
  // The colour argument is ignored in that case.
  m_bo.iSolidColor = psoPattern != nullptr ? 0xFFFFFFFFu : iSolidColor;
}

// Releases the driver's realization memory and what a hatch brush made for itself. A pattern, mask
// or translation passed in by a caller is only borrowed, so it must outlive the brush and is not
// deleted here.
EngineBrush::~EngineBrush() {
  for (PVOID pv : m_allocations) std::free(pv);
  if (m_ownPattern != nullptr) EngDeleteSurface(m_ownPattern);
  if (m_ownXlate != nullptr) EngineXlate::Delete(m_ownXlate);
}

EngineBrush* EngineBrush::FromObject(BRUSHOBJ* pbo) { return Brushes().Find(pbo); }

BRUSHOBJ* EngineBrush::Create(ULONG iSolidColor, SURFOBJ* psoPattern, SURFOBJ* psoMask, XLATEOBJ* pxlo, ULONG iHatch) {
  EngineBrush* brush = Brushes().Adopt(
      std::unique_ptr<EngineBrush>(new (std::nothrow) EngineBrush(iSolidColor, psoPattern, psoMask, pxlo, iHatch)));
  return brush != nullptr ? brush->Object() : nullptr;
}

// Draws the hatch into an 8x8 1-bit pattern and pairs it with a two-entry translation, so a hatch
// then works like any pattern brush.
BRUSHOBJ* EngineBrush::CreateHatch(ULONG iHatch, ULONG iForeColor, ULONG iBackColor) {
  HBITMAP hbm = EngCreateBitmap(SIZEL{8, 8}, 0, BMF_1BPP, BMF_TOPDOWN, nullptr);
  SURFOBJ* pattern = EngLockSurface(reinterpret_cast<HSURF>(hbm));
  if (pattern == nullptr) return nullptr;
  const SurfacePixels pixels(pattern);
  for (LONG y = 0; y < 8; ++y) {
    for (LONG x = 0; x < 8; ++x) pixels.Put(x, y, OnHatchLine(iHatch, x, y) ? 0 : 1);
  }
  // Index 0 (the hatch line) is the foreground colour, index 1 the background.
  const ULONG pair[2] = {0x000000u, 0xFFFFFFu};
  const EnginePalette mono(PAL_INDEXED, 2, pair, 0, 0, 0);
  XLATEOBJ* xlate = EngineXlate::CreateTable(mono, {iForeColor, iBackColor});
  BRUSHOBJ* pbo = Create(0, pattern, nullptr, xlate, iHatch);
  // FromObject also covers a failed Create, as a null object finds no brush. The pattern and
  // translation have no owner yet, so this path has to delete them.
  EngineBrush* brush = FromObject(pbo);
  if (brush == nullptr) {
    EngDeleteSurface(reinterpret_cast<HSURF>(hbm));
    EngineXlate::Delete(xlate);
    return nullptr;
  }
  // From here the destructor owns both.
  brush->m_ownPattern = reinterpret_cast<HSURF>(hbm);
  brush->m_ownXlate = xlate;
  return pbo;
}

bool EngineBrush::Delete(BRUSHOBJ* pbo) { return Brushes().Destroy(pbo); }

// The block is zeroed and recorded for the destructor, so a driver must not free it. A size of 0
// gives null.
PVOID EngineBrush::Allocate(ULONG cj) {
  if (cj == 0) return nullptr;
  PVOID pv = std::calloc(1, cj);
  if (pv != nullptr) m_allocations.push_back(pv);
  return pv;
}

// Returns the realization already made, or asks the driver for one. SetTarget has to come first,
// because the driver is found through the target surface's hdev; with no target, device or hook
// the result is null. A failure is not remembered, so the next call tries again.
PVOID EngineBrush::Realization() {
  if (m_bo.pvRbrush != nullptr || m_pattern == nullptr) return m_bo.pvRbrush;
  SURFOBJ* target = m_target;
  const EngineDevice* device = target != nullptr ? EngineDevice::FromHandle(target->hdev) : nullptr;
  const auto realize = device != nullptr ? device->Hook<PFN_DrvRealizeBrush>(INDEX_DrvRealizeBrush) : nullptr;
  if (realize == nullptr) return nullptr;
  const size_t before = m_allocations.size();
  if (!realize(&m_bo, target, m_pattern, m_mask, m_xlate, m_hatch)) return nullptr;
  // A driver may allocate its realization without storing the pointer in pvRbrush. The count taken
  // before the call shows whether it allocated anything, and the newest block is then used.
  if (m_bo.pvRbrush == nullptr && m_allocations.size() > before) m_bo.pvRbrush = m_allocations.back();
  return m_bo.pvRbrush;
}

BrushSampler MakeBrushSampler(BRUSHOBJ* pbo, POINTL* pptlOrigin) {
  if (pbo == nullptr) return BrushSampler(0);
  const EngineBrush* brush = EngineBrush::FromObject(pbo);
  if (pbo->iSolidColor != 0xFFFFFFFFu || brush == nullptr || brush->m_pattern == nullptr) {
    return BrushSampler(pbo->iSolidColor);
  }
  const SurfacePixels pattern(brush->m_pattern);
  if (!pattern.IsDrawable()) return BrushSampler(0);
  // Values are stored row by row: in a pattern 8 wide, pixel (3, 2) is at 2 * 8 + 3 = 19.
  std::vector<ULONG> values(static_cast<size_t>(pattern.Width()) * pattern.Height());
  for (LONG y = 0; y < pattern.Height(); ++y) {
    for (LONG x = 0; x < pattern.Width(); ++x) {
      values[static_cast<size_t>(y) * pattern.Width() + x] = TranslateColor(brush->m_xlate, pattern.Get(x, y));
    }
  }
  const POINTL origin = pptlOrigin != nullptr ? *pptlOrigin : POINTL{0, 0};
  return BrushSampler(std::move(values), pattern.Width(), pattern.Height(), origin);
}

extern "C" {

PVOID APIENTRY BRUSHOBJ_pvAllocRbrush(BRUSHOBJ* pbo, ULONG cj) {
  EngineBrush* brush = EngineBrush::FromObject(pbo);
  return brush != nullptr ? brush->Allocate(cj) : nullptr;
}

PVOID APIENTRY BRUSHOBJ_pvGetRbrush(BRUSHOBJ* pbo) {
  if (pbo == nullptr) return nullptr;
  EngineBrush* brush = EngineBrush::FromObject(pbo);
  // An object the registry does not know still answers with its own pvRbrush field.
  return brush != nullptr ? brush->Realization() : pbo->pvRbrush;
}

// A pattern brush and a null pointer both give 0xFFFFFFFF.
ULONG APIENTRY BRUSHOBJ_ulGetBrushColor(BRUSHOBJ* pbo) { return pbo != nullptr ? pbo->iSolidColor : 0xFFFFFFFFu; }

}  // extern "C"

namespace standin {

BRUSHOBJ* CreateSolidBrushObj(ULONG iSolidColor) {
  return EngineBrush::Create(iSolidColor, nullptr, nullptr, nullptr, 0);
}

BRUSHOBJ* CreatePatternBrushObj(SURFOBJ* psoPattern, SURFOBJ* psoMask, XLATEOBJ* pxlo, ULONG iHatch) {
  return psoPattern != nullptr ? EngineBrush::Create(0, psoPattern, psoMask, pxlo, iHatch) : nullptr;
}

BRUSHOBJ* CreateHatchBrushObj(ULONG iHatch, ULONG iForeColor, ULONG iBackColor) {
  return iHatch <= HS_DIAGCROSS ? EngineBrush::CreateHatch(iHatch, iForeColor, iBackColor) : nullptr;
}

void DeleteBrushObj(BRUSHOBJ* pbo) { EngineBrush::Delete(pbo); }

}  // namespace standin
