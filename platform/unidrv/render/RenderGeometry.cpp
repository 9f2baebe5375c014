#include "RenderGeometry.h"

#include <winspool.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace unidrv {

namespace {

constexpr LONG kDefaultDpi = 300;
constexpr LONG kMicrometresPerInch = 25400;
constexpr SIZEL kLetterMicrometres{215900, 279400};
// Resolutions the core driver takes from a plug-in's adjustment.
constexpr LONG kMinDpi = 36;
constexpr LONG kMaxDpi = 4800;
constexpr ULONG kGdiDriverVersion = 0x5000;
constexpr ULONG kRasterPrinter = 2;  // DT_RASPRINTER
constexpr short kCustomPaper = 256;  // DMPAPER_USER
// The devmode's quality levels (DMRES_*).
constexpr short kDraft = -1;
constexpr short kLow = -2;
constexpr short kHigh = -4;

LONG Pixels(LONG micrometres, LONG dpi) {
  return static_cast<LONG>(static_cast<long long>(micrometres) * dpi / kMicrometresPerInch);
}

LONG Micrometres(LONG pixels, LONG dpi) {
  return static_cast<LONG>(static_cast<long long>(pixels) * kMicrometresPerInch / dpi);
}

LONG DpiOf(short value, LONG fallback) { return value >= kMinDpi && value <= kMaxDpi ? value : fallback; }

std::string Dpi(LONG x, LONG y) { return std::to_string(x) + " x " + std::to_string(y) + " dpi"; }

// The resolution a devmode asks for among those the description lists: dots per inch, or a
// quality level (high the finest, medium the middle one, low and draft the coarsest).
std::optional<CoreResolution> ResolutionOf(const DEVMODEW* devmode, const CorePaperList& papers, std::string& error) {
  const std::vector<CoreResolution>& listed = papers.Resolutions();
  const CoreResolution fallback =
      papers.DefaultResolution() != nullptr ? *papers.DefaultResolution() : CoreResolution{kDefaultDpi, kDefaultDpi};
  if (devmode == nullptr || (devmode->dmFields & DM_PRINTQUALITY) == 0 || devmode->dmPrintQuality == 0) return fallback;
  const short quality = devmode->dmPrintQuality;
  if (quality < 0) {
    if (quality < kHigh || listed.empty()) {
      error = "the print quality " + std::to_string(quality) + " is not one the printer has";
      return std::nullopt;
    }
    std::vector<CoreResolution> sorted = listed;
    std::sort(sorted.begin(), sorted.end(), [](const CoreResolution& a, const CoreResolution& b) {
      return static_cast<long long>(a.x) * a.y < static_cast<long long>(b.x) * b.y;
    });
    if (quality == kHigh) return sorted.back();
    if (quality == kDraft || quality == kLow) return sorted.front();
    return sorted[sorted.size() / 2];
  }
  const CoreResolution asked{
      quality, (devmode->dmFields & DM_YRESOLUTION) && devmode->dmYResolution > 0 ? devmode->dmYResolution : quality};
  if (std::find(listed.begin(), listed.end(), asked) == listed.end()) {
    error = "the resolution " + Dpi(asked.x, asked.y) + " is not one the printer has";
    return std::nullopt;
  }
  return asked;
}

// The portrait paper a devmode asks for, in micrometres: the listed paper of its id, or a custom
// paper of its own width and length. {0, 0} leaves the paper to the plug-in's physical paper size,
// with the reason the job fails when the plug-in does not give one: an id the description does
// not list (a plug-in may offer papers of its own), or a length the devmode could not hold.
std::optional<SIZEL> PaperOf(const DEVMODEW* devmode, const CorePaperList& papers, const PrinterForms& forms,
                             std::string& error, std::string& waiting) {
  const CorePaper* fallback = papers.DefaultPaper();
  const SIZEL defaultPaper = fallback != nullptr ? fallback->size : kLetterMicrometres;
  if (devmode == nullptr) return defaultPaper;
  const bool hasId = (devmode->dmFields & DM_PAPERSIZE) != 0 && devmode->dmPaperSize != 0;
  const bool hasSize = (devmode->dmFields & DM_PAPERWIDTH) != 0 && (devmode->dmFields & DM_PAPERLENGTH) != 0;
  if (hasId && devmode->dmPaperSize != kCustomPaper) {
    const DWORD id = static_cast<WORD>(devmode->dmPaperSize);
    if (const CorePaper* paper = forms.PaperOf(papers, id)) return paper->size;
    waiting = "the paper size " + std::to_string(id) + " is not one of the printer's papers";
    return SIZEL{0, 0};
  }
  if (!hasSize) {
    if (!hasId) return defaultPaper;
    error = "the custom paper size has no width and length";
    return std::nullopt;
  }
  if (devmode->dmPaperWidth <= 0) {
    error = "the custom paper width " + std::to_string(devmode->dmPaperWidth) + " is not a size";
    return std::nullopt;
  }
  // A length beyond the field's 3.2767 m shows as 0 or below; only the plug-in knows it then.
  if (devmode->dmPaperLength <= 0) {
    waiting = "the custom paper length (" + std::to_string(devmode->dmPaperLength) +
              " tenths of a millimetre in the devmode, which holds 3.2767 m at most) came without the rendering "
              "plug-in's paper size";
    return SIZEL{devmode->dmPaperWidth * 100, 0};
  }
  return SIZEL{devmode->dmPaperWidth * 100, devmode->dmPaperLength * 100};
}

}  // namespace

std::optional<RenderGeometry> RenderGeometry::FromDevmode(const DEVMODEW* devmode, const CorePaperList& papers,
                                                          const PrinterForms& forms, std::string& error) {
  const std::optional<CoreResolution> resolution = ResolutionOf(devmode, papers, error);
  if (!resolution) return std::nullopt;
  std::string waiting;
  std::optional<SIZEL> paper = PaperOf(devmode, papers, forms, error, waiting);
  if (!paper) return std::nullopt;
  if (devmode != nullptr && (devmode->dmFields & DM_ORIENTATION) && devmode->dmOrientation == DMORIENT_LANDSCAPE) {
    std::swap(paper->cx, paper->cy);
  }
  RenderGeometry geometry;
  geometry.m_dpiX = resolution->x;
  geometry.m_dpiY = resolution->y;
  if (paper->cx > 0 && paper->cy > 0) geometry.m_paperMicrometres = *paper;
  geometry.m_paper = SIZEL{Pixels(geometry.m_paperMicrometres.cx, geometry.m_dpiX),
                           Pixels(geometry.m_paperMicrometres.cy, geometry.m_dpiY)};
  geometry.m_printable = geometry.m_paper;
  if (!geometry.HasPaper()) geometry.m_missingPaper = std::move(waiting);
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
  const bool hadPaper = HasPaper();
  m_paper = SIZEL{static_cast<LONG>(paper.dwWidth), static_cast<LONG>(paper.dwHeight)};
  // A paper the devmode could not give is the plug-in's, whole.
  m_printable = hadPaper ? SIZEL{std::min(m_printable.cx, m_paper.cx), std::min(m_printable.cy, m_paper.cy)} : m_paper;
  if (!hadPaper) m_paperMicrometres = SIZEL{Micrometres(m_paper.cx, m_dpiX), Micrometres(m_paper.cy, m_dpiY)};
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

void RenderGeometry::TurnWithPage(int quarterTurns) {
  if (quarterTurns % 2 == 0 || !HasPaper() || m_paper.cx == m_paper.cy) return;
  const bool paperAcross = m_paper.cx > m_paper.cy;
  const bool devmodeAcross = m_paperMicrometres.cx > m_paperMicrometres.cy;
  if (paperAcross == devmodeAcross) return;
  // The printable area keeps its origin: the printer places the raster at the margins the job's
  // header names, which the plug-in gives as they are.
  std::swap(m_paper.cx, m_paper.cy);
  std::swap(m_printable.cx, m_printable.cy);
  std::swap(m_dpiX, m_dpiY);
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
