// A surface of the engine: an engine bitmap (its pixels owned by the engine or lent by the caller)
// or a device-managed surface, with the device and the drawing hooks it is associated with. Its
// address is the HSURF; the SURFOBJ handed to drivers is its first member.
#pragma once

#include "SurfaceBits.h"
#include "winddi.h"

class EngineSurface {
 public:
  static EngineSurface* FromHandle(HSURF hsurf);
  static EngineSurface* FromSurfObj(SURFOBJ* pso);
  static HSURF CreateBitmap(SIZEL sizl, LONG lWidth, ULONG iFormat, FLONG fl, PVOID pvBits);
  static HSURF CreateDevice(DHSURF dhsurf, SIZEL sizl, ULONG iFormatCompat, USHORT iType);
  static bool Delete(HSURF hsurf);

  SURFOBJ* Object() { return &m_so; }
  FLONG Hooks() const { return m_hooks; }
  void Associate(HDEV hdev, FLONG flHooks);
  void SetBanding() { m_banding = true; }
  bool IsBanding() const { return m_banding; }
  // Moves the surface onto other pixels (EngModifySurface).
  void SetPixels(PVOID pvScan0, LONG lDelta);

 private:
  EngineSurface() = default;

  SURFOBJ m_so{};
  FLONG m_hooks = 0;
  bool m_banding = false;
  SurfaceBits m_ownedBits;
};

// Whether a surface hooks a drawing call (its driver takes it).
bool SurfaceHooks(SURFOBJ* pso, FLONG hook);
