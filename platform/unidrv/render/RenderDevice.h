// One PDEV of the core driver's render side: the record the plug-in sees (DEVOBJ), the devmode it
// was enabled with, its geometry, the engine's device with the merged entry points (the plug-in's
// hooks over the core driver's own), the surface of the chosen mode, and the page state of the
// core driver's own document and page entry points.
#pragma once

#include <windows.h>
#include <printoem.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GpdDescription.h"
#include "RenderGeometry.h"
#include "RenderPlugin.h"
#include "standin/CoreBandStrips.h"

namespace unidrv {

class RenderDevice {
 public:
  // Enables a PDEV for a devmode (the public part and the driver's parts): the plug-in's PDEV
  // adjustments, its EnablePDEV with the GDIINFO and DEVINFO the core driver filled, and its choice
  // of object or raster mode. The colour mode the devmode's core part chose (the description's
  // default when it chose none) gives the bits per pixel of GDIINFO and of the raster bands. Null
  // with a message when the devmode asks for what the printer's papers and resolutions cannot
  // give, or the plug-in refuses. A device on which a print processor plays pages turned by a
  // quarter (`quarterTurns` odd) has the plug-in's paper and printable area turned with them.
  static std::unique_ptr<RenderDevice> Enable(RenderPlugin& plugin, const GpdDescription& description,
                                              const CorePaperList& papers, HANDLE printer,
                                              const std::u16string& printerName, std::vector<BYTE> devmode,
                                              std::string& error, int quarterTurns = 0);
  // Disables the surface, the plug-in's PDEV and the engine's device.
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  // The device of a PDEV record or a surface the core driver made; null for anything else.
  static RenderDevice* FromDevObj(PVOID pdevobj);
  static RenderDevice* FromSurface(SURFOBJ* pso);

  PDEVOBJ DevObj();
  bool ObjectMode() const { return m_objectMode; }
  const RenderGeometry& Geometry() const { return m_geometry; }
  // The palette the page is drawn through: the device's on a colour surface; null (the format's
  // own, black and white or the greys) on a 1- or 8-bit band, whose pixels are indices.
  HPALETTE Palette() const;
  // The bits per pixel of the chosen colour mode: 1, 8 or 24.
  ULONG BitsPerPixel() const { return m_bitsPerPixel; }
  const DEVMODEW* Devmode() const { return reinterpret_cast<const DEVMODEW*>(m_devmode.data()); }
  size_t DevmodeBytes() const { return m_devmode.size(); }

  // The surface of the mode (a device-managed page, or an engine bitmap of one band); null before
  // EnableSurface and after DisableSurface.
  [[nodiscard]] BOOL EnableSurface(std::string& error);
  void DisableSurface();
  SURFOBJ* Surface() const { return m_surface; }
  LONG BandHeight() const { return m_bandHeight; }

  // The merged entry point of a function index: the plug-in's hook, else the core driver's own.
  template <typename F>
  F Entry(ULONG iFunc) const {
    return reinterpret_cast<F>(EntryOf(iFunc));
  }

  // Page data for the spooler, through the plug-in's WritePrinter when it implements it.
  [[nodiscard]] HRESULT WriteSpool(const void* data, DWORD size, DWORD* written);
  // The copy count the plug-in is told (SVI_COPIES): the devmode's, or one once the core driver
  // makes the copies itself by playing the pages again.
  DWORD Copies() const;
  void PlayCopiesInCore() { m_coreCopies = true; }
  // Hands a command of the printer description with a callback id to the plug-in
  // (CommandCallback) with its parameters.
  [[nodiscard]] HRESULT SendCallbackCommand(const CoreCommand& command, std::vector<DWORD> parameters);

  // The core driver's own document, page and band entry points.
  [[nodiscard]] BOOL CoreStartPage();
  [[nodiscard]] BOOL CoreSendPage();
  [[nodiscard]] BOOL CoreStartBanding(POINTL* origin);
  [[nodiscard]] BOOL CoreNextBand(POINTL* origin);

  // Strips (standin/CoreBandStrips.h): the job offers them for a page before its StartBanding (and
  // takes them back after its last band), the plug-in pulls them, and while a band is sent the
  // painter plays the page on the rows the plug-in asks for.
  using RowPainter = std::function<BOOL(LONG top, LONG bottom)>;
  void OfferStrips(bool offered);
  [[nodiscard]] bool PullsBands() const { return m_pulling; }
  // The plug-in's CoreBandStrips::PullBands: whether the page was offered strips.
  bool PullBandsOfPage();
  void SetRowPainter(RowPainter painter) { m_painter = std::move(painter); }
  // The rows of CoreBandStrips::DrawRows.
  BYTE* DrawBandRows(LONG top, LONG bottom);
  const standin::CoreBandStrips* BandStrips() const { return m_strips.stripRows > 0 ? &m_strips : nullptr; }

 private:
  struct Record;
  RenderDevice(RenderPlugin& plugin, HANDLE printer, std::vector<BYTE> devmode);
  static ULONG ChosenBitsPerPixel(const GpdDescription& description, std::vector<BYTE>& devmode);
  ULONG BandFormat() const;
  PFN EntryOf(ULONG iFunc) const;
  void AskAdjustments();
  LONG ChooseBandHeight();
  void EraseBand();
  LONG ChooseStripRows() const;

  RenderPlugin& m_plugin;
  HANDLE m_printer;
  std::vector<BYTE> m_devmode;
  std::unique_ptr<Record> m_record;
  RenderGeometry m_geometry;
  GDIINFO m_gdiInfo{};
  DEVINFO m_devInfo{};
  std::vector<DRVFN> m_entries;
  HDEV m_hdev = nullptr;
  bool m_pdevEnabled = false;
  bool m_objectMode = false;
  FLONG m_hooks = 0;
  HSURF m_hsurf = nullptr;
  SURFOBJ* m_surface = nullptr;
  LONG m_bandHeight = 0;
  ULONG m_bitsPerPixel = 24;
  LONG m_bandTop = 0;
  bool m_inPage = false;
  bool m_coreCopies = false;
  standin::CoreBandStrips m_strips{};  // no strip rows: bands drawn whole only
  bool m_offered = false;
  bool m_pulling = false;
  RowPainter m_painter;
  std::vector<BYTE> m_strip;  // made when first drawn in
};

}  // namespace unidrv
