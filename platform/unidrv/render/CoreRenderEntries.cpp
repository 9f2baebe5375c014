/*
 * Routes the document, page and band calls of a surface to the RenderDevice that FromSurface finds
 * for it, and answers FALSE when there is none. The table and the lookup by index read the same
 * array, so both give the same functions.
 */
#include "CoreRenderEntries.h"

#include "RenderDevice.h"

namespace unidrv {

namespace {

BOOL CoreStartDoc(SURFOBJ* pso, LPWSTR, DWORD) { return RenderDevice::FromSurface(pso) != nullptr; }

// Ends the document with the same device call that ends a page.
BOOL CoreEndDoc(SURFOBJ* pso, FLONG) {
  RenderDevice* device = RenderDevice::FromSurface(pso);
  return device != nullptr ? device->CoreSendPage() : FALSE;
}

BOOL CoreStartPage(SURFOBJ* pso) {
  RenderDevice* device = RenderDevice::FromSurface(pso);
  return device != nullptr ? device->CoreStartPage() : FALSE;
}

BOOL CoreSendPage(SURFOBJ* pso) {
  RenderDevice* device = RenderDevice::FromSurface(pso);
  return device != nullptr ? device->CoreSendPage() : FALSE;
}

BOOL CoreStartBanding(SURFOBJ* pso, POINTL* pptl) {
  RenderDevice* device = RenderDevice::FromSurface(pso);
  return device != nullptr ? device->CoreStartBanding(pptl) : FALSE;
}

BOOL CoreNextBand(SURFOBJ* pso, POINTL* pptl) {
  RenderDevice* device = RenderDevice::FromSurface(pso);
  return device != nullptr ? device->CoreNextBand(pptl) : FALSE;
}

// The core driver knows no escapes of its own.
ULONG CoreEscape(SURFOBJ*, ULONG, ULONG, PVOID, ULONG, PVOID) { return 0; }

// The entries differ in signature, so a caller must cast the pointer back to the type its index
// stands for before calling it.
template <typename F>
PFN Entry(F function) {
  return reinterpret_cast<PFN>(function);
}

DRVFN g_entries[] = {
    {INDEX_DrvStartDoc, Entry(&CoreStartDoc)},
    {INDEX_DrvEndDoc, Entry(&CoreEndDoc)},
    {INDEX_DrvStartPage, Entry(&CoreStartPage)},
    {INDEX_DrvSendPage, Entry(&CoreSendPage)},
    {INDEX_DrvStartBanding, Entry(&CoreStartBanding)},
    {INDEX_DrvNextBand, Entry(&CoreNextBand)},
    {INDEX_DrvEscape, Entry(&CoreEscape)},
};

}  // namespace

// The result points into the static array and copies no entries.
DRVENABLEDATA CoreRenderEntries::Table() {
  return DRVENABLEDATA{PRINTER_OEMINTF_VERSION, static_cast<ULONG>(std::size(g_entries)), g_entries};
}

// An index outside the array, such as INDEX_DrvTextOut, gives null.
PFN CoreRenderEntries::Function(ULONG iFunc) {
  for (const DRVFN& entry : g_entries) {
    if (entry.iFunc == iFunc) return entry.pfn;
  }
  return nullptr;
}

}  // namespace unidrv
