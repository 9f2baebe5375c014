/*
 * Turns a validated devmode and a rendering plug-in into a working printer device: an engine
 * device, a page surface and the calls that move through its bands. Enable settles pixel depth,
 * geometry and the PDEV; EnableSurface then makes either a device surface the plug-in draws on
 * (object mode) or a bitmap one band high. In band mode, CoreStartBanding and CoreNextBand step
 * down the page, or, once strips are offered and pulled, the plug-in asks DrawBandRows for rows.
 * The free functions recover their device from the PDEVOBJ, so the record behind that pointer has
 * to outlive the plug-in's calls.
 */
#include "RenderDevice.h"

#include <winspool.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#include "CoreDevmodePart.h"
#include "CoreRenderEntries.h"
#include "standin/GdiEngine.h"

namespace unidrv {

namespace {

// The band a raster page is drawn in when the plug-in leaves the size to the core driver.
constexpr LONGLONG kBandBytes = 16LL << 20;
constexpr LONG kMinBandRows = 16;
constexpr ULONG kWhite = 0x00FFFFFF;
// A strip of a band drawn in strips: small enough to stay in the processor's caches while it is
// drawn and read, in rows a multiple of the plug-in's 16-row reads.
constexpr LONGLONG kStripBytes = 1LL << 20;
constexpr LONG kStripRowMultiple = 16;
// Every bit set is white in each band format: 24-bit colour, the greys' last index, a 1-bit band's
// white index.
constexpr BYTE kWhiteByte = 0xFF;

// The surface hook of each drawing entry point.
constexpr struct {
  ULONG iFunc;
  FLONG hook;
} kDrawingHooks[] = {
    {INDEX_DrvBitBlt, HOOK_BITBLT},
    {INDEX_DrvStretchBlt, HOOK_STRETCHBLT},
    {INDEX_DrvPlgBlt, HOOK_PLGBLT},
    {INDEX_DrvTextOut, HOOK_TEXTOUT},
    {INDEX_DrvPaint, HOOK_PAINT},
    {INDEX_DrvStrokePath, HOOK_STROKEPATH},
    {INDEX_DrvFillPath, HOOK_FILLPATH},
    {INDEX_DrvStrokeAndFillPath, HOOK_STROKEANDFILLPATH},
    {INDEX_DrvLineTo, HOOK_LINETO},
    {INDEX_DrvCopyBits, HOOK_COPYBITS},
    {INDEX_DrvStretchBltROP, HOOK_STRETCHBLTROP},
    {INDEX_DrvTransparentBlt, HOOK_TRANSPARENTBLT},
    {INDEX_DrvAlphaBlend, HOOK_ALPHABLEND},
    {INDEX_DrvGradientFill, HOOK_GRADIENTFILL},
};

// The core driver's colour modes and what their options say of a pixel.
constexpr char kColorMode[] = "ColorMode";
constexpr char kBitsPerPlane[] = "DevBPP";
constexpr char kPlanes[] = "DevNumOfPlanes";
constexpr ULONG kColourBits = 24;

// A band row padded to 4 bytes, as the engine lays out its bitmaps.
LONG RowBytes(LONG width, ULONG bitsPerPixel) {
  // The product is taken in 64 bits so that a wide row cannot overflow. Example: 5 pixels of 24
  // bits are 120 bits; (120 + 31) / 32 = 4 DWORDs, so 16 bytes.
  return static_cast<LONG>(((static_cast<LONGLONG>(width) * bitsPerPixel + 31) / 32) * 4);
}

// Answers the plug-in's variable queries: the band strips and the copy count. The needed size is
// filled in before the buffer is checked, so a caller may pass no buffer to learn the size, and
// gets FALSE with it.
BOOL StandardVariable(PDEVOBJ pdevobj, DWORD index, PVOID buffer, DWORD size, PDWORD needed) {
  RenderDevice* device = RenderDevice::FromDevObj(pdevobj);
  if (index == standin::kBandStripsVariable) {
    if (needed != nullptr) *needed = sizeof(void*);
    const standin::CoreBandStrips* strips = device != nullptr ? device->BandStrips() : nullptr;
    if (strips == nullptr || buffer == nullptr || size < sizeof(void*)) return FALSE;
    // The buffer receives the address of the device's structure, not its contents, which is why a
    // pointer's size is asked for.
    std::memcpy(buffer, &strips, sizeof(void*));
    return TRUE;
  }
  if (needed != nullptr) *needed = sizeof(DWORD);
  if (device == nullptr || index != SVI_COPIES || buffer == nullptr || size < sizeof(DWORD)) return FALSE;
  *static_cast<DWORD*>(buffer) = device->Copies();
  return TRUE;
}

// One table serves all devices, so its functions hold no device state and find theirs through the
// PDEVOBJ they are given.
DRVPROCS g_procs{nullptr, nullptr, nullptr, nullptr, &StandardVariable, nullptr, nullptr};

BOOL PullBands(PDEVOBJ pdevobj) {
  RenderDevice* device = RenderDevice::FromDevObj(pdevobj);
  return device != nullptr && device->PullBandsOfPage() ? TRUE : FALSE;
}

// Null tells the caller that the rows were not drawn, whether the device is unknown or
// DrawBandRows refused.
BYTE* DrawRows(PDEVOBJ pdevobj, LONG top, LONG bottom) {
  RenderDevice* device = RenderDevice::FromDevObj(pdevobj);
  return device != nullptr ? device->DrawBandRows(top, bottom) : nullptr;
}

// The band surface's rows [top, top + n) lent to a strip while it is drawn in: the engine and the
// plug-in's hooks address the band's rows as ever, and those rows lie in the strip.
class LentRows {
 public:
  LentRows(SURFOBJ* surface, BYTE* strip, LONG top)
      : m_surface(surface), m_scan0(surface->pvScan0), m_bits(surface->pvBits) {
    // The address row 0 would have if the strip were part of a whole band. With top 64 and a
    // stride of 15300, base lies 979200 bytes before the strip, and row 64 falls on its first
    // byte. Integers are used because that address is outside the buffer. Drawing must stay within
    // the lent rows.
    const intptr_t base = reinterpret_cast<intptr_t>(strip) - static_cast<intptr_t>(top) * surface->lDelta;
    surface->pvScan0 = reinterpret_cast<PVOID>(base);
    surface->pvBits = reinterpret_cast<PVOID>(base);
  }
  // Restoring in the destructor puts the band's own pointers back however the drawing call is
  // left.
  ~LentRows() {
    m_surface->pvScan0 = m_scan0;
    m_surface->pvBits = m_bits;
  }
  // A copy's destructor would restore the pointers while the strip is still lent.
  LentRows(const LentRows&) = delete;
  LentRows& operator=(const LentRows&) = delete;

 private:
  SURFOBJ* m_surface;
  PVOID m_scan0;
  PVOID m_bits;
};

}  // namespace

// The PDEV record the plug-in sees, with the way back to its device: the record comes first, so
// the plug-in's PDEVOBJ is the record's address.
struct RenderDevice::Record {
  DEVOBJ devobj;
  RenderDevice* owner;
  // Lets FromDevObj tell a record of this class from another DEVOBJ; the destructor clears it.
  DWORD signature;
  static constexpr DWORD kSignature = 0x56454452;  // "RDEV" read from the low byte up
};

RenderDevice::RenderDevice(RenderPlugin& plugin, HANDLE printer, std::vector<BYTE> devmode)
    : m_plugin(plugin), m_printer(printer), m_devmode(std::move(devmode)), m_record(std::make_unique<Record>()) {
  // Standard layout is what guarantees that the record and its first member share one address,
  // which FromDevObj relies on.
  static_assert(std::is_standard_layout_v<Record>);
  *m_record = Record{};
  m_record->owner = this;
  m_record->signature = Record::kSignature;
  DEVOBJ& devobj = m_record->devobj;
  devobj.dwSize = sizeof(DEVOBJ);
  devobj.hPrinter = printer;
  devobj.hOEM = plugin.Module();
  // Points into m_devmode, as pOEMDM does below, so that vector must not be resized or replaced
  // while the device lives.
  devobj.pPublicDM = reinterpret_cast<PDEVMODEW>(m_devmode.data());
  devobj.pDrvProcs = &g_procs;
  // The plug-in's part is the last one of the driver's parts.
  const DEVMODEW* publicPart = Devmode();
  // With dmSize 220, dmDriverExtra 1000 and 200 private bytes, end is 1220 and the plug-in's part
  // starts at 1020. When the part does not fit in the driver's extra bytes, pOEMDM stays null.
  const size_t end = static_cast<size_t>(publicPart->dmSize) + publicPart->dmDriverExtra;
  const DWORD privateBytes = plugin.PrivateDevmodeBytes();
  if (privateBytes > 0 && end <= m_devmode.size() && publicPart->dmDriverExtra >= privateBytes) {
    devobj.pOEMDM = m_devmode.data() + end - privateBytes;
  }
  // The plug-in's hook wins over the core's function of the same index, and an index with neither
  // gets no entry. The table therefore holds at most one entry per index.
  for (ULONG index = 0; index <= INDEX_LAST; ++index) {
    PFN entry = plugin.Hook(index);
    if (entry == nullptr) entry = CoreRenderEntries::Function(index);
    if (entry != nullptr) m_entries.push_back(DRVFN{index, entry});
  }
}

// The pixel of the colour mode the devmode's core part chose, else of the description's default: one
// plane of 1, 8 or 24 bits. Any other layout, or none, is drawn in colour.
ULONG RenderDevice::ChosenBitsPerPixel(const GpdDescription& description, std::vector<BYTE>& devmode) {
  const size_t feature = description.IndexOf(kColorMode);
  if (feature == GpdDescription::npos) return kColourBits;
  const CoreFeature& modes = description.Features()[feature];
  size_t option = modes.defaultOption;
  const CoreDevmodePart* part = CorePartOf(reinterpret_cast<DEVMODEW*>(devmode.data()), devmode.size());
  // The stored choice counts only if both the feature and the option exist in this description; a
  // devmode with other counts falls back to the default option.
  if (part != nullptr && feature < part->featureCount && part->options[feature] < modes.options.size()) {
    option = part->options[feature];
  }
  const long planes = GpdDescription::OptionNumber(modes, option, kPlanes);
  const long bits = GpdDescription::OptionNumber(modes, option, kBitsPerPlane);
  // One plane of 8 bits gives 8; four planes of 1 bit give 24.
  if (planes > 1 || (bits != 1 && bits != 8)) return kColourBits;
  return static_cast<ULONG>(bits);
}

std::unique_ptr<RenderDevice> RenderDevice::Enable(RenderPlugin& plugin, const GpdDescription& description,
                                                   const CorePaperList& papers, HANDLE printer,
                                                   const std::u16string& printerName, std::vector<BYTE> devmode,
                                                   std::string& error, int quarterTurns) {
  // The order matters: the buffer must hold a DEVMODEW before its fields are read. The sum of the
  // two sizes is then known to lie inside the buffer, as later reads of the driver's parts
  // require.
  if (devmode.size() < sizeof(DEVMODEW) || reinterpret_cast<const DEVMODEW*>(devmode.data())->dmSize < 68 ||
      static_cast<size_t>(reinterpret_cast<const DEVMODEW*>(devmode.data())->dmSize) +
              reinterpret_cast<const DEVMODEW*>(devmode.data())->dmDriverExtra >
          devmode.size()) {
    error = "the devmode is not complete";
    return nullptr;
  }
  // Has to come before the devmode is moved into the device on the next line.
  const ULONG bitsPerPixel = ChosenBitsPerPixel(description, devmode);
  std::unique_ptr<RenderDevice> device(new RenderDevice(plugin, printer, std::move(devmode)));
  device->m_bitsPerPixel = bitsPerPixel;
  DEVOBJ& devobj = device->m_record->devobj;
  const DRVENABLEDATA merged{PRINTER_OEMINTF_VERSION, static_cast<ULONG>(device->m_entries.size()),
                             device->m_entries.data()};
  // Made before the plug-in is asked anything, so that hEngine is already set in the DEVOBJ it
  // receives. From here on, an early return destroys the device, which undoes what has been done
  // so far.
  device->m_hdev = standin::CreateGdiDevice(merged, &devobj);
  devobj.hEngine = reinterpret_cast<HANDLE>(device->m_hdev);

  std::optional<RenderGeometry> geometry =
      RenderGeometry::FromDevmode(device->Devmode(), papers, PrinterForms::Of(printer), error);
  if (!geometry) return nullptr;
  device->m_geometry = *geometry;
  // The adjustments apply to the unturned page, so they come before TurnWithPage, and the paper is
  // checked after both.
  device->AskAdjustments();
  device->m_geometry.TurnWithPage(quarterTurns);
  if (!device->m_geometry.HasPaper()) {
    error = device->m_geometry.MissingPaper();
    return nullptr;
  }
  device->m_geometry.FillGdiInfo(device->m_gdiInfo);
  device->m_gdiInfo.cBitsPixel = bitsPerPixel;
  // 256 colours for 8 bits, 2 for 1 bit; at 24 bits the value from FillGdiInfo stays.
  if (bitsPerPixel < kColourBits) device->m_gdiInfo.ulNumColors = 1u << bitsPerPixel;
  RenderGeometry::FillDevInfo(device->m_devInfo);
  DRVENABLEDATA core = CoreRenderEntries::Table();
  PDEVOEM pdevOEM = nullptr;
  std::u16string name = printerName;
  // The plug-in may change the GDIINFO and DEVINFO it is handed. TakeFrom below reads the geometry
  // back, so that later sizes follow its changes.
  if (FAILED(plugin.Uni().EnablePDEV(&devobj, name.data(), 0, nullptr, sizeof(GDIINFO), &device->m_gdiInfo,
                                     sizeof(DEVINFO), &device->m_devInfo, &core, &pdevOEM))) {
    error = "the rendering plug-in refused to enable the PDEV";
    return nullptr;
  }
  devobj.pdevOEM = pdevOEM;
  // Tells the destructor that DisablePDEV is due; a refused EnablePDEV gets no such call.
  device->m_pdevEnabled = true;
  device->m_geometry.TakeFrom(device->m_gdiInfo);

  DWORD hooks = 0;
  DWORD needed = 0;
  // Object mode needs both a successful answer and at least one hook flag; anything else means
  // banding.
  device->m_objectMode = SUCCEEDED(plugin.Uni().DriverDMS(&devobj, &hooks, sizeof(hooks), &needed)) && hooks != 0;
  if (device->m_objectMode) {
    device->m_hooks = hooks;
  } else {
    for (const auto& drawing : kDrawingHooks) {
      // The flags follow the plug-in's own hooks, not the merged table: drawing it does not hook
      // is left to the engine, which draws in the band bitmap itself.
      if (plugin.Hook(drawing.iFunc) != nullptr) device->m_hooks |= drawing.hook;
    }
    device->m_bandHeight = device->ChooseBandHeight();
  }
  return device;
}

// Runs before EnablePDEV, so pdevOEM is still null in the DEVOBJ the plug-in sees. An answer is
// applied only when the call returns exactly S_OK and sets done.
void RenderDevice::AskAdjustments() {
  if (!m_plugin.ImplementsPdevAdjustment()) return;
  IPrintOemUni3* uni = m_plugin.Uni3();
  PDEVOBJ devobj = DevObj();
  BOOL done = FALSE;
  PDEV_ADJUST_GRAPHICS_RESOLUTION resolution{};
  if (uni->GetPDEVAdjustment(devobj, PDEV_ADJUST_GRAPHICS_RESOLUTION_TYPE, &resolution, sizeof(resolution), &done) ==
          S_OK &&
      done) {
    m_geometry.AdjustResolution(resolution);
  }
  // Reset before the next question, or a call that leaves it untouched would seem to have
  // answered.
  done = FALSE;
  PDEV_ADJUST_PHYSICAL_PAPER_SIZE paper{};
  if (uni->GetPDEVAdjustment(devobj, PDEV_ADJUST_PHYSICAL_PAPER_SIZE_TYPE, &paper, sizeof(paper), &done) == S_OK &&
      done) {
    m_geometry.AdjustPaperSize(paper);
  }
  done = FALSE;
  PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA area{};
  if (uni->GetPDEVAdjustment(devobj, PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA_TYPE, &area, sizeof(area), &done) == S_OK &&
      done) {
    m_geometry.AdjustImageableArea(area);
  }
}

// Divides the band's byte budget by the row size. A page of 5100 x 6600 pixels in 24 bits has rows
// of 15300 bytes, so 16777216 / 15300 gives 1096 rows. The plug-in's own height, if it gives one,
// replaces that. It uses the printable area, so it must follow TakeFrom.
LONG RenderDevice::ChooseBandHeight() {
  const SIZEL page = m_geometry.Printable();
  const LONG rowBytes = RowBytes(page.cx, m_bitsPerPixel);
  LONG own = static_cast<LONG>(std::clamp<LONGLONG>(kBandBytes / std::max<LONG>(rowBytes, 1), kMinBandRows, page.cy));
  own = std::max<LONG>(1, std::min(own, page.cy));
  if (!m_plugin.ImplementsBandSize()) return own;
  DWORD height = 0;
  const HRESULT answer =
      m_plugin.Uni3()->SetBandSize(DevObj(), BandFormat(), static_cast<DWORD>(rowBytes), static_cast<DWORD>(page.cy),
                                   static_cast<DWORD>(page.cy), &height);
  // A height of 0 rows would never end the page: the core driver keeps its own then.
  if (answer != S_OK || height == 0) return own;
  // Compared as DWORDs before the cast, so a huge height becomes the page's length rather than a
  // negative number.
  return static_cast<LONG>(std::min<DWORD>(height, static_cast<DWORD>(page.cy)));
}

RenderDevice::~RenderDevice() {
  // The surface goes first, then the PDEV, then the engine device they belong to. The signature is
  // cleared last, so entry points called during this can still find the device.
  DisableSurface();
  if (m_pdevEnabled) m_plugin.Uni().DisablePDEV(DevObj());
  if (m_hdev != nullptr) standin::DeleteGdiDevice(m_hdev);
  m_record->signature = 0;
}

// The signature lies past the DEVOBJ, so a non-null pointer must lead to memory as large as a
// Record.
RenderDevice* RenderDevice::FromDevObj(PVOID pdevobj) {
  auto* record = static_cast<Record*>(pdevobj);
  return record != nullptr && record->signature == Record::kSignature ? record->owner : nullptr;
}

// Relies on the surface's dhpdev being the DEVOBJ address that Enable gave to CreateGdiDevice.
RenderDevice* RenderDevice::FromSurface(SURFOBJ* pso) { return pso != nullptr ? FromDevObj(pso->dhpdev) : nullptr; }

PDEVOBJ RenderDevice::DevObj() { return &m_record->devobj; }

ULONG RenderDevice::BandFormat() const {
  return m_bitsPerPixel == 1 ? BMF_1BPP : m_bitsPerPixel == 8 ? BMF_8BPP : BMF_24BPP;
}

// Bands of 1 or 8 bits get no palette handle here; object mode gets the default one at any depth.
HPALETTE RenderDevice::Palette() const {
  return m_objectMode || m_bitsPerPixel == kColourBits ? m_devInfo.hpalDefault : nullptr;
}

BOOL RenderDevice::EnableSurface(std::string& error) {
  const SIZEL page = m_geometry.Printable();
  if (page.cx <= 0 || page.cy <= 0) {
    error = "the page has no printable area";
    return FALSE;
  }
  if (m_objectMode) {
    m_hsurf = EngCreateDeviceSurface(reinterpret_cast<DHSURF>(DevObj()), page, BMF_24BPP);
  } else {
    // Top-down rows give a positive stride, without which ChooseStripRows offers no strips.
    m_hsurf =
        reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{page.cx, m_bandHeight}, 0, BandFormat(), BMF_TOPDOWN, nullptr));
  }
  if (m_hsurf == nullptr || !EngAssociateSurface(m_hsurf, m_hdev, m_hooks)) {
    error = "the page surface could not be made";
    DisableSurface();
    return FALSE;
  }
  if (!m_objectMode) EngMarkBandingSurface(m_hsurf);
  // Stays locked until DisableSurface, because erasing and strip drawing use the SURFOBJ directly.
  // ChooseStripRows reads it too, so the strips are set up after this.
  m_surface = EngLockSurface(m_hsurf);
  if (m_surface == nullptr) return FALSE;
  if (!m_objectMode) m_strips = standin::CoreBandStrips{&PullBands, &DrawRows, ChooseStripRows()};
  return TRUE;
}

// No strips (0) when a strip would be the whole band, or the band's rows run upwards.
LONG RenderDevice::ChooseStripRows() const {
  const LONG stride = m_surface->lDelta;
  if (stride <= 0) return 0;
  // Rounds down to whole multiples of 16, with 16 as the least. At a stride of 15300, 1048576 /
  // 15300 is 68, which becomes 64 rows.
  const LONG rows = std::max<LONG>(kStripRowMultiple,
                                   static_cast<LONG>(kStripBytes / stride) / kStripRowMultiple * kStripRowMultiple);
  return rows < m_surface->sizlBitmap.cy ? rows : 0;
}

// Also forgets the previous page's pull and painter, so a painter has to be set after this call.
void RenderDevice::OfferStrips(bool offered) {
  m_offered = offered && BandStrips() != nullptr;
  m_pulling = false;
  m_painter = nullptr;
}

// While m_pulling is set, the banding calls skip their erase, so the plug-in should pull before
// banding starts.
bool RenderDevice::PullBandsOfPage() {
  m_pulling = m_offered;
  return m_pulling;
}

// Draws rows [top, bottom), counted from the band's top, and returns the first one's address. Rows
// that fit in a strip share one buffer, so they hold only until the next call.
BYTE* RenderDevice::DrawBandRows(LONG top, LONG bottom) {
  if (!m_pulling || !m_painter || m_surface == nullptr || top < 0 || bottom <= top ||
      bottom > m_surface->sizlBitmap.cy) {
    return nullptr;
  }
  const size_t stride = static_cast<size_t>(m_surface->lDelta);
  const size_t rows = static_cast<size_t>(bottom - top);
  // Too many rows for the strip: they are whitened and drawn in place in the band.
  if (bottom - top > m_strips.stripRows) {
    BYTE* first = static_cast<BYTE*>(m_surface->pvScan0) + stride * static_cast<size_t>(top);
    std::memset(first, kWhiteByte, stride * rows);
    return m_painter(top, bottom) ? first : nullptr;
  }
  if (m_strip.empty()) {
    // The buffer is made at first use, for a full strip, and then kept. The plug-in calls this
    // through a function pointer, so running out of memory is reported as null instead of an
    // exception.
    try {
      m_strip.resize(stride * static_cast<size_t>(m_strips.stripRows));
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  // The buffer still holds the rows drawn last, and the painter expects white paper.
  std::memset(m_strip.data(), kWhiteByte, stride * rows);
  const LentRows lent(m_surface, m_strip.data(), top);
  // The painter runs while the rows are lent; the band's pointers are back before the caller reads
  // the strip.
  return m_painter(top, bottom) ? m_strip.data() : nullptr;
}

// Unlocks before deleting, and nulls each handle, so it can run after a half-made surface and
// again from the destructor.
void RenderDevice::DisableSurface() {
  m_strips = standin::CoreBandStrips{};
  OfferStrips(false);
  if (m_surface != nullptr) EngUnlockSurface(m_surface);
  m_surface = nullptr;
  if (m_hsurf != nullptr) EngDeleteSurface(m_hsurf);
  m_hsurf = nullptr;
}

PFN RenderDevice::EntryOf(ULONG iFunc) const {
  for (const DRVFN& entry : m_entries) {
    if (entry.iFunc == iFunc) return entry.pfn;
  }
  return nullptr;
}

// The plug-in's WritePrinter, if it has one, takes the data instead of the spooler. The byte count
// is passed on after a failure too.
HRESULT RenderDevice::WriteSpool(const void* data, DWORD size, DWORD* written) {
  DWORD done = 0;
  HRESULT result = S_OK;
  if (m_plugin.ImplementsWritePrinter()) {
    result = m_plugin.Uni2()->WritePrinter(DevObj(), const_cast<void*>(data), size, &done);
  } else if (!::WritePrinter(m_printer, const_cast<void*>(data), size, &done)) {
    result = E_FAIL;
  }
  if (written != nullptr) *written = done;
  return result;
}

// With dmCopies 3 the answer is 3 if dmFields has DM_COPIES, else 1. When m_coreCopies is set it
// is 1 whatever the devmode says.
DWORD RenderDevice::Copies() const {
  if (m_coreCopies) return 1;
  const DEVMODEW* devmode = Devmode();
  return (devmode->dmFields & DM_COPIES) && devmode->dmCopies > 0 ? static_cast<DWORD>(devmode->dmCopies) : 1;
}

// The parameters are taken by value because the callback wants a pointer it may write through.
// Only the HRESULT is returned; the callback's own result is dropped.
HRESULT RenderDevice::SendCallbackCommand(const CoreCommand& command, std::vector<DWORD> parameters) {
  INT result = 0;
  return m_plugin.Uni().CommandCallback(DevObj(), static_cast<DWORD>(command.callbackId),
                                        static_cast<DWORD>(parameters.size()),
                                        parameters.empty() ? nullptr : parameters.data(), &result);
}

BOOL RenderDevice::CoreStartPage() {
  if (m_inPage) return TRUE;
  // A failed start leaves the flag false, so the next call tries again.
  m_inPage = StartPagePrinter(m_printer) != FALSE;
  return m_inPage ? TRUE : FALSE;
}

// The plug-in may end a banded page itself after its last band and again from its SendPage hook:
// the page ends once.
BOOL RenderDevice::CoreSendPage() {
  if (!m_inPage) return TRUE;
  // Cleared before the call, so a page whose end fails is not ended a second time.
  m_inPage = false;
  return EndPagePrinter(m_printer);
}

// A band drawn in strips is erased a strip at a time as it is drawn.
BOOL RenderDevice::CoreStartBanding(POINTL* origin) {
  if (origin == nullptr || m_objectMode) return FALSE;
  m_bandTop = 0;
  *origin = POINTL{0, 0};
  if (!m_pulling) EraseBand();
  return TRUE;
}

// Moves one band down, or ends the page. With 6600 rows in bands of 1096, the tops run from 0 to
// 6576; the next, 7672, is past the end, so the origin becomes (-1, -1) and the result is that of
// CoreSendPage.
BOOL RenderDevice::CoreNextBand(POINTL* origin) {
  if (origin == nullptr || m_objectMode) return FALSE;
  m_bandTop += m_bandHeight;
  if (m_bandTop >= m_geometry.Printable().cy) {
    *origin = POINTL{-1, -1};
    return CoreSendPage();
  }
  *origin = POINTL{0, m_bandTop};
  if (!m_pulling) EraseBand();
  return TRUE;
}

// Whitens the whole bitmap, including rows of the last band that lie below the page.
void RenderDevice::EraseBand() {
  if (m_surface == nullptr) return;
  RECTL band{0, 0, m_surface->sizlBitmap.cx, m_surface->sizlBitmap.cy};
  EngEraseSurface(m_surface, &band, kWhite);
}

}  // namespace unidrv
