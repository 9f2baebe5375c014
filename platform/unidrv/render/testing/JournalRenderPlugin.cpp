// A rendering plug-in of the tests: it journals every call the core driver makes, hooks the
// document, page, band, escape and two drawing entry points, hands them back to the core driver as
// a plug-in does, and writes what it saw to the job (page and band markers, the ink of each band)
// so a test reads the call order in the printer's output. Its private devmode part chooses object
// or raster mode, the band height, the resolution and paper it adjusts, and filler bytes.
#include <sys/mman.h>
#include <windows.h>
#include <printoem.h>
#include <winspool.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "JournalRenderPlugin.h"

namespace {

std::string g_journal;
// Holds one reference, taken in PublishDriverInterface and given back when the last plug-in
// reference goes. The hooks call through it without a check, so the helper must be published
// before the first document or page call.
IPrintOemDriverUni* g_helper = nullptr;

void Note(const std::string& line) { g_journal += line + "\n"; }

// One per enabled PDEV: EnablePDEV allocates it and returns it as the plug-in's PDEV, the hooks
// find it again through the surface, and DisablePDEV deletes it.
struct JournalPdev {
  PDEVOBJ pdevobj;
  // The core driver's own entry points, addressed by INDEX_ number. Slots the core driver does not
  // list stay zero, because the structure is value-initialised.
  DRVFN core[INDEX_LAST + 1];
  bool objectMode;
  // Pages started in the document so far, carried over to the new PDEV by ResetPDEV.
  int pages;
};

// Goes from the surface to the PDEVOBJ in dhpdev and from there to pdevOEM, which is what
// EnablePDEV handed out.
JournalPdev* PdevOf(SURFOBJ* pso) {
  auto* pdevobj = static_cast<PDEVOBJ>(pso->dhpdev);
  return pdevobj != nullptr ? static_cast<JournalPdev*>(pdevobj->pdevOEM) : nullptr;
}

// Looks up the core driver's function that a hook replaced, so the hook can pass the call on. The
// cast is unchecked: F must be the function type that belongs to the index.
template <typename F>
F Core(SURFOBJ* pso, ULONG index) {
  JournalPdev* pdev = PdevOf(pso);
  return pdev != nullptr ? reinterpret_cast<F>(pdev->core[index].pfn) : nullptr;
}

void Spool(SURFOBJ* pso, const std::string& text) {
  DWORD written = 0;
  g_helper->DrvWriteSpoolBuf(static_cast<PDEVOBJ>(pso->dhpdev), const_cast<char*>(text.data()),
                             static_cast<DWORD>(text.size()), &written);
}

// Answers the private devmode part only when its signature matches, otherwise null. Every caller
// has to treat null as "no wishes": raster mode, no filler, no marks, no adjustments.
const JournalDevmode* Settings(PDEVOBJ pdevobj) {
  const auto* part = static_cast<const JournalDevmode*>(pdevobj->pOEMDM);
  return part != nullptr && part->signature == JournalDevmode::SignatureValue ? part : nullptr;
}

BOOL HookStartDoc(SURFOBJ* pso, LPWSTR name, DWORD jobId) {
  Note("StartDoc " + std::to_string(jobId));
  // A job-level command straight to the spooler, before any page data.
  DWORD written = 0;
  char job[] = "JOB\n";
  // The array is five bytes long with its terminating zero; only the four visible ones are sent.
  // This goes to the printer handle and not through the helper, unlike the text written by Spool.
  WritePrinter(static_cast<PDEVOBJ>(pso->dhpdev)->hPrinter, job, 4, &written);
  return Core<PFN_DrvStartDoc>(pso, INDEX_DrvStartDoc)(pso, name, jobId);
}

// GiB of filler from a mapping that is never touched: a test counts bytes past 4 GiB without
// memory for them (the discarding port does not read them).
void SpoolFiller(SURFOBJ* pso, DWORD gib) {
  // One write per GiB, since the byte count is a DWORD: 2^30 fits, while 4 GiB (2^32) would wrap
  // to 0. A fillerGiB of 5 thus makes five writes and 5,368,709,120 bytes.
  constexpr size_t kGiB = size_t{1} << 30;
  // A private anonymous mapping reads as zeros, and MAP_NORESERVE keeps the system from setting
  // swap aside for it.
  void* filler = mmap(nullptr, kGiB, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  // Without the mapping no filler is sent, and the document still ends normally.
  if (filler == MAP_FAILED) return;
  for (DWORD index = 0; index < gib; ++index) {
    DWORD written = 0;
    g_helper->DrvWriteSpoolBuf(static_cast<PDEVOBJ>(pso->dhpdev), filler, static_cast<DWORD>(kGiB), &written);
  }
  munmap(filler, kGiB);
}

BOOL HookEndDoc(SURFOBJ* pso, FLONG fl) {
  Note("EndDoc " + std::to_string(fl));
  const JournalDevmode* settings = Settings(static_cast<PDEVOBJ>(pso->dhpdev));
  // The filler goes out before the "EOJ" marker, so the marker follows the large data and a test
  // can see that the output after it still arrives.
  if (settings != nullptr && settings->fillerGiB > 0) SpoolFiller(pso, settings->fillerGiB);
  Spool(pso, "EOJ\n");
  return Core<PFN_DrvEndDoc>(pso, INDEX_DrvEndDoc)(pso, fl);
}

BOOL HookStartPage(SURFOBJ* pso) {
  JournalPdev* pdev = PdevOf(pso);
  // Counted before the marker is written, so the first page is number 1.
  ++pdev->pages;
  Note("StartPage");
  // The copy count as the core driver reports it, shown when there is more than one.
  DWORD copies = 0;
  DWORD needed = 0;
  g_helper->DrvGetStandardVariable(static_cast<PDEVOBJ>(pso->dhpdev), SVI_COPIES, &copies, sizeof(copies), &needed);
  // Page 2 with three copies gives "<page 2 x3>", with one copy "<page 2>". A count the helper
  // leaves at 0 would show as "x0".
  Spool(pso, "<page " + std::to_string(pdev->pages) + (copies != 1 ? " x" + std::to_string(copies) : "") + ">\n");
  return Core<PFN_DrvStartPage>(pso, INDEX_DrvStartPage)(pso);
}

BOOL HookSendPage(SURFOBJ* pso) {
  Note("SendPage");
  // The closing marker is written before the core driver gets the call, so it precedes whatever
  // the core driver sends while finishing the page.
  Spool(pso, "</page>\n");
  return Core<PFN_DrvSendPage>(pso, INDEX_DrvSendPage)(pso);
}

// When the devmode asks, the band's first pixel is made black after the core driver prepared the
// band, as a plug-in that fills its own band would: the engine must draw on the band as it is.
void MarkBand(SURFOBJ* pso) {
  const JournalDevmode* settings = Settings(static_cast<PDEVOBJ>(pso->dhpdev));
  if (settings == nullptr || settings->marksBands == 0) return;
  auto* first = static_cast<BYTE*>(pso->pvScan0);
  switch (pso->iBitmapFormat) {
    case BMF_1BPP:
      // The highest bit is the leftmost pixel and 0 is black, so the mask blackens that pixel and
      // keeps the other seven: 0xFF becomes 0x7F.
      first[0] &= 0x7F;
      break;
    case BMF_8BPP:
      first[0] = 0;
      break;
    default:
      // Other formats are taken as three bytes a pixel, as in IsInk.
      std::memset(first, 0, 3);
      break;
  }
}

BOOL HookStartBanding(SURFOBJ* pso, POINTL* pptl) {
  // The core driver goes first because it prepares the band; a mark made earlier could be lost.
  // The position journaled below is therefore the one in pptl after its call.
  const BOOL result = Core<PFN_DrvStartBanding>(pso, INDEX_DrvStartBanding)(pso, pptl);
  MarkBand(pso);
  Note("StartBanding " + std::to_string(pptl->y));
  return result;
}

// Whether a band pixel is not white: 1-bit bands are 0 for black, 8-bit ones grey levels.
bool IsInk(const BYTE* row, LONG x, ULONG format) {
  switch (format) {
    case BMF_1BPP:
      // For x = 10 this reads byte 1 and shifts by 7 - 2 = 5, which brings the third pixel from
      // the left of that byte to the lowest bit.
      return ((row[x >> 3] >> (7 - (x & 7))) & 1) == 0;
    case BMF_8BPP:
      return row[x] != 0xFF;
    default:
      return row[3 * x] != 0xFF || row[3 * x + 1] != 0xFF || row[3 * x + 2] != 0xFF;
  }
}

// The band's ink (pixels that are not white) goes to the job, and its rows when the devmode asks.
BOOL HookNextBand(SURFOBJ* pso, POINTL* pptl) {
  // Everything about the finished band is read and spooled before the core driver is called,
  // because that call moves pptl on and prepares the bitmap for the next band.
  const JournalDevmode* settings = Settings(static_cast<PDEVOBJ>(pso->dhpdev));
  LONG ink = 0;
  std::string rows;
  for (LONG y = 0; y < pso->sizlBitmap.cy; ++y) {
    // Rows are lDelta bytes apart, which can be more than the pixels need because scan lines are
    // padded.
    const BYTE* row = static_cast<const BYTE*>(pso->pvScan0) + y * pso->lDelta;
    for (LONG x = 0; x < pso->sizlBitmap.cx; ++x) ink += IsInk(row, x, pso->iBitmapFormat) ? 1 : 0;
    if (settings == nullptr || settings->dumpsBands == 0) continue;
    char hex[3] = {};
    // Dumps the whole stride, so padding bytes at the end of a row appear in the hexadecimal text
    // too. Each byte gives two digits, and the third place in hex is for the terminator.
    for (LONG at = 0; at < pso->lDelta; ++at) {
      std::snprintf(hex, sizeof(hex), "%02X", row[at]);
      rows += hex;
    }
    rows += "\n";
  }
  // Here pptl still holds the position of the band just drawn; the journal line further down shows
  // the next one.
  Spool(pso, "band " + std::to_string(pptl->y) + " ink " + std::to_string(ink) + "\n" + rows);
  const BOOL result = Core<PFN_DrvNextBand>(pso, INDEX_DrvNextBand)(pso, pptl);
  // A y of -1 means the page has no further band, so there is nothing left to mark.
  if (pptl->y != -1) MarkBand(pso);
  Note("NextBand " + std::to_string(pptl->y));
  return result;
}

ULONG HookEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut) {
  Note("Escape " + std::to_string(iEsc) + " " + std::to_string(cjIn) + " " + std::to_string(cjOut));
  // A caller offering at least four bytes gets the escape's own code back and 1 as result, without
  // the core driver seeing the call. With less room or no buffer the call goes on to the core
  // driver. The copy by memcpy puts no alignment demand on the caller's buffer.
  if (pvOut != nullptr && cjOut >= sizeof(DWORD)) {
    const DWORD answer = iEsc;
    std::memcpy(pvOut, &answer, sizeof(answer));
    return 1;
  }
  return Core<PFN_DrvEscape>(pso, INDEX_DrvEscape)(pso, iEsc, cjIn, pvIn, cjOut, pvOut);
}

// Drawing: on the device's surface the plug-in draws itself (a marker with the target rectangle);
// on the core driver's band bitmap it leaves the pixels to the engine.
BOOL HookBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclTrg,
                POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4) {
  // Drawing on a bitmap goes to the engine and leaves no journal line, so "BitBlt" lines and "blt"
  // markers come from device-managed surfaces only.
  if (psoTrg->iType == STYPE_BITMAP) {
    return EngBitBlt(psoTrg, psoSrc, psoMask, pco, pxlo, prclTrg, pptlSrc, pptlMask, pbo, pptlBrush, rop4);
  }
  Note("BitBlt");
  Spool(psoTrg, "blt " + std::to_string(prclTrg->left) + "," + std::to_string(prclTrg->top) + "," +
                    std::to_string(prclTrg->right) + "," + std::to_string(prclTrg->bottom) + "\n");
  // TRUE reports the drawing as done, although only the target rectangle was written to the job.
  return TRUE;
}

// EnableDriver hands out a pointer to this table, not a copy, so it has static lifetime. The casts
// hide the signatures from the compiler: each hook must match the function type of its index.
DRVFN g_hooks[] = {
    {INDEX_DrvStartDoc, reinterpret_cast<PFN>(&HookStartDoc)},
    {INDEX_DrvEndDoc, reinterpret_cast<PFN>(&HookEndDoc)},
    {INDEX_DrvStartPage, reinterpret_cast<PFN>(&HookStartPage)},
    {INDEX_DrvSendPage, reinterpret_cast<PFN>(&HookSendPage)},
    {INDEX_DrvStartBanding, reinterpret_cast<PFN>(&HookStartBanding)},
    {INDEX_DrvNextBand, reinterpret_cast<PFN>(&HookNextBand)},
    {INDEX_DrvEscape, reinterpret_cast<PFN>(&HookEscape)},
    {INDEX_DrvBitBlt, reinterpret_cast<PFN>(&HookBitBlt)},
};

// The plug-in object the core driver talks to. JournalFactory creates it; the journal, helper and
// hook table it works with are globals of the module, and per-PDEV state lives in JournalPdev.
class JournalPlugin final : public IPrintOemUni3 {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_INVALIDARG;
    *ppv = nullptr;
    // The older interfaces are base interfaces of IPrintOemUni3, so one pointer serves all four
    // ids.
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IPrintOemUni) &&
        !IsEqualIID(riid, IID_IPrintOemUni2) && !IsEqualIID(riid, IID_IPrintOemUni3)) {
      return E_NOINTERFACE;
    }
    *ppv = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because m_refs no longer exists after the delete.
    const ULONG refs = --m_refs;
    if (refs == 0) {
      Note("Release");
      // The helper is given back with the last reference, and the pointer is cleared so that a
      // later plug-in object can have one published again.
      if (g_helper != nullptr) g_helper->Release();
      g_helper = nullptr;
      delete this;
    }
    return refs;
  }
  HRESULT STDMETHODCALLTYPE GetInfo(DWORD, PVOID, DWORD, PDWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DevMode(DWORD dwMode, POEMDMPARAM param) override {
    // Only the question for the size is answered. The other devmode requests get E_NOTIMPL, so
    // this plug-in fills in no defaults of its own.
    if (dwMode != OEMDM_SIZE || param == nullptr) return E_NOTIMPL;
    param->cbBufSize = sizeof(JournalDevmode);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnableDriver(DWORD version, DWORD cbSize, PDRVENABLEDATA pded) override {
    Note("EnableDriver");
    if (version != PRINTER_OEMINTF_VERSION || cbSize < sizeof(DRVENABLEDATA) || pded == nullptr) return E_FAIL;
    *pded = DRVENABLEDATA{PRINTER_OEMINTF_VERSION, static_cast<ULONG>(std::size(g_hooks)), g_hooks};
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DisableDriver() override {
    Note("DisableDriver");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnablePDEV(PDEVOBJ pdevobj, PWSTR, ULONG, HSURF*, ULONG, GDIINFO* gdi, ULONG,
                                       DEVINFO* devinfo, DRVENABLEDATA* core, PDEVOEM* out) override {
    const JournalDevmode* settings = Settings(pdevobj);
    // "private" or "bare" records whether the plug-in's devmode part reached the PDEV with a valid
    // signature.
    Note("EnablePDEV " + std::to_string(gdi->ulHorzRes) + "x" + std::to_string(gdi->ulVertRes) + " " +
         std::to_string(gdi->cBitsPixel) + "bpp " + (settings != nullptr ? "private" : "bare"));
    auto* pdev = new JournalPdev{};
    pdev->pdevobj = pdevobj;
    for (ULONG index = 0; index < core->c; ++index) {
      // The core driver's table is a list of index and function pairs, so each entry is placed by
      // its index and not by its position. The bound keeps an unknown index from writing past the
      // array.
      if (core->pdrvfn[index].iFunc <= INDEX_LAST) pdev->core[core->pdrvfn[index].iFunc] = core->pdrvfn[index];
    }
    // Decided once per PDEV; DriverDMS reads it from here, so EnablePDEV must have run before.
    pdev->objectMode = settings != nullptr && settings->objectMode != 0;
    *out = pdev;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DisablePDEV(PDEVOBJ pdevobj) override {
    Note("DisablePDEV");
    delete static_cast<JournalPdev*>(pdevobj->pdevOEM);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ResetPDEV(PDEVOBJ oldPdev, PDEVOBJ newPdev) override {
    Note("ResetPDEV");
    // Keeps page numbers running through a change of devmode: after two pages on the old PDEV the
    // next marker is "<page 3>". Both PDEVs must still exist at this point.
    static_cast<JournalPdev*>(newPdev->pdevOEM)->pages = static_cast<JournalPdev*>(oldPdev->pdevOEM)->pages;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PublishDriverInterface(IUnknown* unknown) override {
    Note("PublishDriverInterface");
    // The first helper is kept, and further offers are accepted without taking another reference.
    if (g_helper != nullptr) return S_OK;
    return unknown->QueryInterface(IID_IPrintOemDriverUni, reinterpret_cast<void**>(&g_helper));
  }
  HRESULT STDMETHODCALLTYPE GetImplementedMethod(PSTR name) override {
    const std::string method = name != nullptr ? name : "";
    // S_FALSE is a success code too, so the caller has to compare with S_OK. A null name is
    // treated as empty and gets S_FALSE.
    return method == "WritePrinter" || method == "GetPDEVAdjustment" || method == "SetBandSize" ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE DriverDMS(PVOID pDevObj, PVOID pBuffer, DWORD, PDWORD) override {
    // The answer chooses the mode: S_OK with HOOK_BITBLT asks for a device-managed surface whose
    // blits come to HookBitBlt, while E_FAIL leaves the page to raster bands.
    const bool objectMode = static_cast<JournalPdev*>(static_cast<PDEVOBJ>(pDevObj)->pdevOEM)->objectMode;
    Note(std::string("DriverDMS ") + (objectMode ? "object" : "raster"));
    *static_cast<DWORD*>(pBuffer) = objectMode ? HOOK_BITBLT : 0;
    return objectMode ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE CommandCallback(PDEVOBJ pdevobj, DWORD id, DWORD count, PDWORD params,
                                            INT* result) override {
    std::string command = "command " + std::to_string(id);
    // Id 5 with parameters 1 and 2 gives "command 5 1 2"; a null params is taken as no parameters
    // whatever count says.
    for (DWORD index = 0; index < count && params != nullptr; ++index) command += " " + std::to_string(params[index]);
    Note(command);
    const JournalDevmode* settings = Settings(pdevobj);
    // The command is already in the journal here, so a test sees the call even when the plug-in
    // declines to send it.
    if (settings == nullptr || settings->sendsCommands == 0) return E_NOTIMPL;
    DWORD written = 0;
    // The line break is added only for the job, since Note appends its own.
    command += "\n";
    g_helper->DrvWriteSpoolBuf(pdevobj, command.data(), static_cast<DWORD>(command.size()), &written);
    if (result != nullptr) *result = 0;
    return S_OK;
  }
  // The methods that only return E_NOTIMPL leave no journal line, so the journal does not show
  // whether they were called.
  HRESULT STDMETHODCALLTYPE ImageProcessing(PDEVOBJ, PBYTE, struct tagBITMAPINFOHEADER*, PBYTE, DWORD, PIPPARAMS,
                                            PBYTE*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE FilterGraphics(PDEVOBJ, PBYTE, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Compression(PDEVOBJ, PBYTE, PBYTE, DWORD, DWORD, INT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE HalftonePattern(PDEVOBJ, PBYTE, DWORD, DWORD, DWORD, DWORD, PBYTE, DWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE MemoryUsage(PDEVOBJ, POEMMEMORYUSAGE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TTYGetInfo(PDEVOBJ, DWORD, PVOID, DWORD, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DownloadFontHeader(PDEVOBJ, PUNIFONTOBJ, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DownloadCharGlyph(PDEVOBJ, PUNIFONTOBJ, HGLYPH, PDWORD, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE TTDownloadMethod(PDEVOBJ, PUNIFONTOBJ, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OutputCharStr(PDEVOBJ, PUNIFONTOBJ, DWORD, DWORD, PVOID) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SendFontCmd(PDEVOBJ, PUNIFONTOBJ, PFINVOCATION) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TextOutAsBitmap(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*,
                                            POINTL*, MIX) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE WritePrinter(PDEVOBJ pdevobj, PVOID pBuf, DWORD cbBuffer, PDWORD pcbWritten) override {
    // The leading :: picks the spooler's function; without it the name would find this method.
    return ::WritePrinter(pdevobj->hPrinter, pBuf, cbBuffer, pcbWritten) ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE DownloadPattern(PDEVOBJ, SURFOBJ*, LONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPDEVAdjustment(PDEVOBJ pdevobj, DWORD type, PVOID pBuf, DWORD cbBuffer,
                                              BOOL* done) override {
    const JournalDevmode* settings = Settings(pdevobj);
    // Both adjustments answered below are a pair of DWORDs, hence exactly 8 bytes.
    if (settings == nullptr || cbBuffer != 8) return S_FALSE;
    if (type == PDEV_ADJUST_GRAPHICS_RESOLUTION_TYPE) {
      Note("GetPDEVAdjustment " + std::to_string(settings->dpi));
      // A resolution of 0 is journaled but not applied, so the core driver keeps its own.
      if (settings->dpi == 0) return S_FALSE;
      *static_cast<PDEV_ADJUST_GRAPHICS_RESOLUTION*>(pBuf) = {settings->dpi, settings->dpi};
    } else if (type == PDEV_ADJUST_PHYSICAL_PAPER_SIZE_TYPE && settings->paperLength > 0 && settings->dpi > 0) {
      Note("GetPDEVAdjustment paper");
      auto pixels = [&](DWORD micrometres) {
        // There are 25400 micrometres to an inch, and the division rounds down: 210000 at 600 dpi
        // gives 4960. The product is taken in 64 bits because 1,200,000 at 3600 dpi is
        // 4,320,000,000, more than a DWORD holds.
        return static_cast<DWORD>(ULONGLONG{micrometres} * settings->dpi / 25400);
      };
      *static_cast<PDEV_ADJUST_PHYSICAL_PAPER_SIZE*>(pBuf) = {pixels(settings->paperWidth),
                                                              pixels(settings->paperLength)};
    } else {
      return S_FALSE;
    }
    *done = TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetBandSize(PDEVOBJ pdevobj, DWORD, DWORD widthBytes, DWORD height, DWORD,
                                        PDWORD bandHeight) override {
    const JournalDevmode* settings = Settings(pdevobj);
    Note("SetBandSize " + std::to_string(widthBytes) + " " + std::to_string(height));
    if (settings == nullptr) return E_NOTIMPL;
    *bandHeight = settings->bandHeight;
    return S_OK;
  }

 private:
  // Starts with the creator's reference, which CreateInstance drops again.
  ULONG m_refs = 1;
};

// The factory is one static object that is never deleted, so its reference counts are constants.
class JournalFactory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) return E_NOINTERFACE;
    *ppv = this;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID riid, void** ppv) override {
    auto* plugin = new JournalPlugin();
    const HRESULT result = plugin->QueryInterface(riid, ppv);
    // Drops the creator's reference. After a successful QueryInterface the caller's reference
    // remains; after a failed one the count reaches 0 and the object deletes itself.
    plugin->Release();
    return result;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

JournalFactory g_factory;

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualGUID(rclsid, CLSID_OEMRENDER)) return CLASS_E_CLASSNOTAVAILABLE;
  return g_factory.QueryInterface(riid, ppv);
}

// The journal of every call so far, and its reset.
extern "C" __attribute__((visibility("default"))) const char* JournalRenderPluginCalls() { return g_journal.c_str(); }

// Only the text is cleared; the helper and open PDEVs stay. A pointer from
// JournalRenderPluginCalls must not be used after this or after another journaled call, since the
// string may change or move.
extern "C" __attribute__((visibility("default"))) void JournalRenderPluginClear() { g_journal.clear(); }
