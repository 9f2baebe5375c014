// The page geometry of a PDEV as the core driver sets it up: resolution, paper and printable area
// from the devmode as the printer description lists them (the paper by its id, or a custom paper
// by its own width and length; the resolution in dots per inch or as a quality level), turned for
// landscape, then adjusted by the rendering plug-in; and the GDIINFO and DEVINFO it makes of them.
#pragma once

#include <windows.h>
#include <printoem.h>

#include <optional>
#include <string>

#include "CorePaperList.h"
#include "PrinterForms.h"

namespace unidrv {

class RenderGeometry {
 public:
  // The geometry of a devmode (null: the description's default paper and resolution, portrait);
  // nullopt with a message naming a setting the printer cannot honour (a resolution it does not
  // have, a custom paper without a size). A paper id the description does not list, and a custom
  // paper whose length the devmode's 16-bit field could not hold, have no paper yet: the rendering
  // plug-in's physical paper size gives it (HasPaper(), else MissingPaper()).
  static std::optional<RenderGeometry> FromDevmode(const DEVMODEW* devmode, const CorePaperList& papers,
                                                   const PrinterForms& forms, std::string& error);

  // The plug-in's PDEV adjustments (PDEV_ADJUST_*_TYPE with its record).
  void AdjustResolution(const PDEV_ADJUST_GRAPHICS_RESOLUTION& resolution);
  void AdjustPaperSize(const PDEV_ADJUST_PHYSICAL_PAPER_SIZE& paper);
  void AdjustImageableArea(const PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA& area);
  // The plug-in gives the paper and printable area in the page's direction; a page that a print
  // processor turns by an odd number of quarters (on a devmode of the other orientation) turns them
  // with it, unless they already lie as the devmode's paper does.
  void TurnWithPage(int quarterTurns);

  LONG DpiX() const { return m_dpiX; }
  LONG DpiY() const { return m_dpiY; }
  // The printable area in device pixels (the surface), its origin on the paper, the paper.
  SIZEL Printable() const { return m_printable; }
  POINTL PrintableOrigin() const { return m_origin; }
  SIZEL Paper() const { return m_paper; }
  // The devmode's paper in micrometres, turned for landscape.
  SIZEL PaperMicrometres() const { return m_paperMicrometres; }

  // False while the paper waits for the plug-in's physical paper size.
  bool HasPaper() const { return m_paper.cx > 0 && m_paper.cy > 0; }
  // Why a job whose paper the plug-in did not give cannot print.
  const std::string& MissingPaper() const { return m_missingPaper; }

  void FillGdiInfo(GDIINFO& info) const;
  static void FillDevInfo(DEVINFO& info);
  // The geometry a plug-in left in GDIINFO after its EnablePDEV (it may set its own page).
  void TakeFrom(const GDIINFO& info);

 private:
  LONG m_dpiX = 300;
  LONG m_dpiY = 300;
  SIZEL m_paper{0, 0};
  SIZEL m_paperMicrometres{0, 0};
  POINTL m_origin{0, 0};
  SIZEL m_printable{0, 0};
  std::string m_missingPaper;
};

}  // namespace unidrv
