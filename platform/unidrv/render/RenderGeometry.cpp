#include "RenderGeometry.h"

#include <winspool.h>

#include <cmath>
#include <vector>

namespace unidrv {

namespace {

constexpr LONG kDefaultDpi = 300;
constexpr LONG kMicrometresPerInch = 25400;
constexpr SIZEL kLetterMicrometres{215900, 279400};
// Resolutions the core driver accepts from a devmode.
constexpr LONG kMinDpi = 36;
constexpr LONG kMaxDpi = 4800;
constexpr ULONG kGdiDriverVersion = 0x5000;
constexpr ULONG kRasterPrinter = 2;  // DT_RASPRINTER

LONG Pixels(LONG micrometres, LONG dpi) {
  return static_cast<LONG>(static_cast<long long>(micrometres) * dpi / kMicrometresPerInch);
}

LONG Micrometres(LONG pixels, LONG dpi) {
  return static_cast<LONG>(static_cast<long long>(pixels) * kMicrometresPerInch / dpi);
}

LONG DpiOf(short value, LONG fallback) { return value >= kMinDpi && value <= kMaxDpi ? value : fallback; }

// The form of a paper-size index (1-based, the spooler's built-in forms in paper-size order).
bool FormSize(HANDLE printer, short paperSize, SIZEL& micrometres) {
  if (printer == nullptr || paperSize < 1) return false;
  DWORD needed = 0;
  DWORD count = 0;
  EnumFormsW(printer, 1, nullptr, 0, &needed, &count);
  if (needed == 0) return false;
  std::vector<BYTE> block(needed);
  if (!EnumFormsW(printer, 1, block.data(), needed, &needed, &count)) return false;
  if (static_cast<DWORD>(paperSize) > count) return false;
  const auto* forms = reinterpret_cast<const FORM_INFO_1W*>(block.data());
  micrometres = forms[paperSize - 1].Size;
  return micrometres.cx > 0 && micrometres.cy > 0;
}

}  // namespace

RenderGeometry RenderGeometry::FromDevmode(HANDLE printer, const DEVMODEW* devmode) {
  RenderGeometry geometry;
  SIZEL paper = kLetterMicrometres;
  if (devmode != nullptr) {
    if (devmode->dmFields & DM_PRINTQUALITY) geometry.m_dpiX = DpiOf(devmode->dmPrintQuality, kDefaultDpi);
    geometry.m_dpiY = (devmode->dmFields & DM_YRESOLUTION) ? DpiOf(devmode->dmYResolution, geometry.m_dpiX)
                                                            : geometry.m_dpiX;
    SIZEL form{};
    if ((devmode->dmFields & DM_PAPERWIDTH) && (devmode->dmFields & DM_PAPERLENGTH) && devmode->dmPaperWidth > 0 &&
        devmode->dmPaperLength > 0) {
      paper = SIZEL{devmode->dmPaperWidth * 100, devmode->dmPaperLength * 100};
    } else if ((devmode->dmFields & DM_PAPERSIZE) && FormSize(printer, devmode->dmPaperSize, form)) {
      paper = form;
    }
    if ((devmode->dmFields & DM_ORIENTATION) && devmode->dmOrientation == DMORIENT_LANDSCAPE) {
      std::swap(paper.cx, paper.cy);
    }
  }
  geometry.m_paperMicrometres = paper;
  geometry.m_paper = SIZEL{Pixels(paper.cx, geometry.m_dpiX), Pixels(paper.cy, geometry.m_dpiY)};
  geometry.m_printable = geometry.m_paper;
  return geometry;
}

void RenderGeometry::AdjustResolution(const PDEV_ADJUST_GRAPHICS_RESOLUTION& resolution) {
  const LONG dpiX = DpiOf(static_cast<short>(std::min<DWORD>(resolution.dwX, kMaxDpi)), m_dpiX);
  const LONG dpiY = DpiOf(static_cast<short>(std::min<DWORD>(resolution.dwY, kMaxDpi)), m_dpiY);
  auto rescale = [](LONG pixels, LONG from, LONG to) { return Pixels(Micrometres(pixels, from), to); };
  m_paper = SIZEL{rescale(m_paper.cx, m_dpiX, dpiX), rescale(m_paper.cy, m_dpiY, dpiY)};
  m_printable = SIZEL{rescale(m_printable.cx, m_dpiX, dpiX), rescale(m_printable.cy, m_dpiY, dpiY)};
  m_origin = POINTL{rescale(m_origin.x, m_dpiX, dpiX), rescale(m_origin.y, m_dpiY, dpiY)};
  m_dpiX = dpiX;
  m_dpiY = dpiY;
}

void RenderGeometry::AdjustPaperSize(const PDEV_ADJUST_PHYSICAL_PAPER_SIZE& paper) {
  if (paper.dwWidth == 0 || paper.dwHeight == 0 || paper.dwWidth > INT32_MAX || paper.dwHeight > INT32_MAX) return;
  m_paper = SIZEL{static_cast<LONG>(paper.dwWidth), static_cast<LONG>(paper.dwHeight)};
  m_printable = SIZEL{std::min(m_printable.cx, m_paper.cx), std::min(m_printable.cy, m_paper.cy)};
}

void RenderGeometry::AdjustImageableArea(const PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA& area) {
  // An area that does not fit the paper is not taken.
  const unsigned long long right = static_cast<unsigned long long>(area.dwLeft) + area.dwWidth;
  const unsigned long long bottom = static_cast<unsigned long long>(area.dwTop) + area.dwHeight;
  if (area.dwWidth == 0 || area.dwHeight == 0 || right > static_cast<unsigned long long>(m_paper.cx) ||
      bottom > static_cast<unsigned long long>(m_paper.cy)) {
    return;
  }
  m_origin = POINTL{static_cast<LONG>(area.dwLeft), static_cast<LONG>(area.dwTop)};
  m_printable = SIZEL{static_cast<LONG>(area.dwWidth), static_cast<LONG>(area.dwHeight)};
}

void RenderGeometry::FillGdiInfo(GDIINFO& info) const {
  info = GDIINFO{};
  info.ulVersion = kGdiDriverVersion;
  info.ulTechnology = kRasterPrinter;
  // Negative sizes are micrometres.
  info.ulHorzSize = static_cast<ULONG>(-Micrometres(m_printable.cx, m_dpiX));
  info.ulVertSize = static_cast<ULONG>(-Micrometres(m_printable.cy, m_dpiY));
  info.ulHorzRes = static_cast<ULONG>(m_printable.cx);
  info.ulVertRes = static_cast<ULONG>(m_printable.cy);
  info.cBitsPixel = 24;
  info.cPlanes = 1;
  info.ulNumColors = static_cast<ULONG>(-1);
  info.ulLogPixelsX = static_cast<ULONG>(m_dpiX);
  info.ulLogPixelsY = static_cast<ULONG>(m_dpiY);
  info.ulAspectX = static_cast<ULONG>(m_dpiY);
  info.ulAspectY = static_cast<ULONG>(m_dpiX);
  info.ulAspectXY = static_cast<ULONG>(std::lround(std::sqrt(double(m_dpiX) * m_dpiX + double(m_dpiY) * m_dpiY)));
  info.xStyleStep = 1;
  info.yStyleStep = 1;
  info.denStyleStep = std::max<LONG>(1, m_dpiX / 50);
  info.ptlPhysOffset = m_origin;
  info.szlPhysSize = m_paper;
  info.ulDevicePelsDPI = static_cast<ULONG>(m_dpiX);
}

void RenderGeometry::FillDevInfo(DEVINFO& info) {
  info = DEVINFO{};
  info.flGraphicsCaps = GCAPS_BEZIERS | GCAPS_ALTERNATEFILL | GCAPS_WINDINGFILL | GCAPS_HALFTONE | GCAPS_OPAQUERECT;
  info.iDitherFormat = BMF_24BPP;
}

void RenderGeometry::TakeFrom(const GDIINFO& info) {
  if (info.ulLogPixelsX == 0 || info.ulLogPixelsY == 0 || info.ulHorzRes == 0 || info.ulVertRes == 0 ||
      info.ulHorzRes > INT32_MAX || info.ulVertRes > INT32_MAX) {
    return;
  }
  m_dpiX = static_cast<LONG>(info.ulLogPixelsX);
  m_dpiY = static_cast<LONG>(info.ulLogPixelsY);
  m_printable = SIZEL{static_cast<LONG>(info.ulHorzRes), static_cast<LONG>(info.ulVertRes)};
  m_origin = info.ptlPhysOffset;
  m_paper = info.szlPhysSize.cx > 0 && info.szlPhysSize.cy > 0 ? info.szlPhysSize : m_printable;
}

}  // namespace unidrv
