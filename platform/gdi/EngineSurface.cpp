/*
 * Creates, finds and frees surfaces, and fills in the pixel fields of their SURFOBJs. Both
 * creators complete the embedded SURFOBJ before Adopt registers it, so a lookup sees a finished
 * surface. Associate then ties it to a device and its hooks, which SurfaceHooks tests, and
 * SetPixels can move it onto other pixels.
 */
#include "EngineSurface.h"

#include <atomic>
#include <memory>
#include <new>

#include "EngineDevice.h"
#include "HandleRegistry.h"
#include "SurfacePixels.h"

namespace {

HandleRegistry<EngineSurface>& Surfaces() {
  static HandleRegistry<EngineSurface> surfaces;
  return surfaces;
}

std::atomic<ULONG> g_nextSurfaceUniq{1};

// A surface is found by its handle and by the SURFOBJ it embeds; null when it could not be taken in.
HSURF Adopt(std::unique_ptr<EngineSurface> surface) {
  // Read before the move, which leaves the local owner empty; the surface itself stays at its
  // address.
  const HSURF handle = surface->Object()->hsurf;
  const SURFOBJ* object = surface->Object();
  return Surfaces().Adopt(std::move(surface), {handle, object}) != nullptr ? handle : nullptr;
}

}  // namespace

EngineSurface* EngineSurface::FromHandle(HSURF hsurf) {
  EngineSurface* surface = Surfaces().Find(hsurf);
  return surface != nullptr && surface->m_so.hsurf == hsurf ? surface : nullptr;
}

EngineSurface* EngineSurface::FromSurfObj(SURFOBJ* pso) {
  EngineSurface* surface = Surfaces().Find(pso);
  return surface != nullptr && &surface->m_so == pso ? surface : nullptr;
}

HSURF EngineSurface::CreateBitmap(SIZEL sizl, LONG lWidth, ULONG iFormat, FLONG fl, PVOID pvBits) {
  const ULONG bpp = SurfacePixels::FormatBits(iFormat);
  if (bpp == 0 || sizl.cx <= 0 || sizl.cy <= 0) return nullptr;
  const LONG minStride = SurfacePixels::PaddedStride(iFormat, sizl.cx);
  // lWidth is a row length in bytes whose sign is dropped; 0 picks the padded minimum.
  const LONG stride = lWidth != 0 ? (lWidth < 0 ? -lWidth : lWidth) : minStride;
  // A row must hold all its pixels, rounded up to whole bytes: 9 pixels of 1 bit need (9 + 7) / 8
  // = 2. The product is 64-bit so that it cannot overflow for wide bitmaps.
  if (stride < (static_cast<int64_t>(bpp) * sizl.cx + 7) / 8) return nullptr;
  const uint64_t size = static_cast<uint64_t>(stride) * static_cast<uint64_t>(sizl.cy);
  // cjBits is a 32-bit count, so a larger bitmap is refused.
  if (size > 0xFFFFFFFFu) return nullptr;
  std::unique_ptr<EngineSurface> surface(new (std::nothrow) EngineSurface());
  if (surface == nullptr) return nullptr;
  BYTE* bits = static_cast<BYTE*>(pvBits);
  if (bits == nullptr) {
    if (!surface->m_ownedBits.Allocate(static_cast<size_t>(size), (fl & BMF_NOZEROINIT) == 0)) {
      return nullptr;
    }
    bits = surface->m_ownedBits.Get();
  }
  SURFOBJ& so = surface->m_so;
  so.hsurf = reinterpret_cast<HSURF>(surface.get());
  so.sizlBitmap = sizl;
  so.cjBits = static_cast<ULONG>(size);
  so.pvBits = bits;
  const bool topDown = (fl & BMF_TOPDOWN) != 0;
  // pvScan0 is the top row, which a bottom-up bitmap keeps last in memory: with 3 rows of 16 bytes
  // it is bits + 32, and lDelta is -16.
  so.pvScan0 = topDown ? bits : bits + static_cast<size_t>(stride) * (sizl.cy - 1);
  so.lDelta = topDown ? stride : -stride;
  so.iUniq = g_nextSurfaceUniq.fetch_add(1);
  so.iBitmapFormat = iFormat;
  so.iType = STYPE_BITMAP;
  so.fjBitmap = static_cast<USHORT>(fl & (BMF_TOPDOWN | BMF_DONTCACHE | BMF_NOTSYSMEM));
  return Adopt(std::move(surface));
}

HSURF EngineSurface::CreateDevice(DHSURF dhsurf, SIZEL sizl, ULONG iFormatCompat, USHORT iType) {
  if (sizl.cx <= 0 || sizl.cy <= 0) return nullptr;
  std::unique_ptr<EngineSurface> surface(new (std::nothrow) EngineSurface());
  if (surface == nullptr) return nullptr;
  SURFOBJ& so = surface->m_so;
  so.dhsurf = dhsurf;
  so.hsurf = reinterpret_cast<HSURF>(surface.get());
  so.sizlBitmap = sizl;
  so.iUniq = g_nextSurfaceUniq.fetch_add(1);
  so.iBitmapFormat = iFormatCompat;
  so.iType = iType;
  return Adopt(std::move(surface));
}

bool EngineSurface::Delete(HSURF hsurf) {
  EngineSurface* surface = FromHandle(hsurf);
  if (surface == nullptr) return false;
  // Both keys go before the memory does, so that no lookup can return a freed surface.
  Surfaces().Take(hsurf);
  Surfaces().Take(&surface->m_so);
  delete surface;
  return true;
}

void EngineSurface::Associate(HDEV hdev, FLONG flHooks) {
  m_so.hdev = hdev;
  const EngineDevice* device = EngineDevice::FromHandle(hdev);
  m_so.dhpdev = device != nullptr ? device->Dhpdev() : nullptr;
  m_hooks = flHooks;
}

void EngineSurface::SetPixels(PVOID pvScan0, LONG lDelta) {
  // Frees pixels the surface owned, so pvScan0 must not point into them.
  m_ownedBits.Reset();
  m_so.pvScan0 = pvScan0;
  m_so.lDelta = lDelta;
  const LONG stride = lDelta < 0 ? -lDelta : lDelta;
  m_so.cjBits = static_cast<ULONG>(stride) * static_cast<ULONG>(m_so.sizlBitmap.cy);
  // pvBits is the lowest address, so this reverses the step in CreateBitmap: for 3 rows and an
  // lDelta of -16 it is pvScan0 - 32.
  m_so.pvBits = lDelta < 0 && pvScan0 != nullptr
                    ? static_cast<BYTE*>(pvScan0) + static_cast<intptr_t>(lDelta) * (m_so.sizlBitmap.cy - 1)
                    : pvScan0;
  if (pvScan0 != nullptr) m_so.iType = STYPE_BITMAP;
}

bool SurfaceHooks(SURFOBJ* pso, FLONG hook) {
  const EngineSurface* surface = EngineSurface::FromSurfObj(pso);
  // The device is looked up anew, so hooks count only while hdev leads to a known device.
  return surface != nullptr && (surface->Hooks() & hook) != 0 && EngineDevice::FromHandle(pso->hdev) != nullptr;
}
