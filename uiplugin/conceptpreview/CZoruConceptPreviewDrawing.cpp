// The drawing pass of the concept preview: the page picture with its motif, the medium column,
// the page turned and placed on the medium, the marks, and the copy to the control.
#include <winuser.h>
#include <wingdi_dc.h>

#include <algorithm>
#include <array>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "common/ownership/GdiObjects.h"
#include "uiplugin/conceptpreview/CZoruConceptPreview.h"
#include "uiplugin/previewdraw/PreviewUtils.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kColourMode = kFeatureColor;
constexpr DWORD kMirror = kFeatureMirrorImage;

// COLORREF values are written 0xBBGGRR, with blue in the high byte. So 0x0000FF is red, and
// kTintedRoll has red 0x66, green 0x99 and blue 0xFF, a light blue.
constexpr COLORREF kMidGrey = 0x808080;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kTintedRoll = 0xFF9966;
constexpr COLORREF kRed = 0x0000FF;

// The letter's colour and the bars' colours of each colour mode: colour (1 and any other), the
// greys of modes 2 and 3, black for mode 4.
struct MotifColours {
  COLORREF letter;
  // In the order of kBars in VDrawBarGraph, which uses one index for both arrays.
  std::array<COLORREF, 4> bars;
};
constexpr MotifColours kColourMotif = {0xFF0000, {0x0000FF, 0x00FFFF, 0x00FF00, 0xFF0000}};
constexpr MotifColours kGreyMotif = {0x404040, {0x757575, 0xF3F3F3, 0xCCCCCC, 0x404040}};
constexpr MotifColours kBlackMotif = {0x000000, {0, 0, 0, 0}};

const MotifColours& MotifOf(int colourMode) {
  if (colourMode == 2 || colourMode == 3) return kGreyMotif;
  if (colourMode == 4) return kBlackMotif;
  // Any unlisted mode is drawn in colour, as is the 1 that ColourMode returns when the selection
  // cannot be read.
  return kColourMotif;
}

void Line(HDC dc, int fromX, int fromY, int toX, int toY) {
  MoveToEx(dc, fromX, fromY, nullptr);
  // LineTo leaves out the end point itself, so callers that need the last pixel pass a coordinate
  // one beyond it.
  LineTo(dc, toX, toY);
}

// A rectangle filled with a solid colour and no outline.
void FillWithoutOutline(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  // The brush is declared before its selection, so it is destroyed after it; GDI does not delete a
  // brush still selected into a context.
  GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
  SelectedObject pen(dc, GetStockObject(NULL_PEN));
  SelectedObject selected(dc, brush.get());
  // Without a pen, Rectangle fills one pixel less at the right and bottom: corners 6 and 10 fill
  // columns 6 to 8. The bar graph's pixel positions depend on this.
  Rectangle(dc, left, top, right, bottom);
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

void CZoruConceptPreview::ReleaseDrawingContexts() {
  // The context goes back with the window it was taken for, so m_hPreviewWnd must not change in
  // between. The null check and the reset allow a call with nothing held.
  if (m_hWindowDC != nullptr) ReleaseDC(m_hPreviewWnd, m_hWindowDC);
  m_hWindowDC = nullptr;
}

// Draws in layers: the page into its own bitmap, the medium into the window picture, the page onto
// the medium, then the marks. The medium step overwrites the window picture and sets m_rcMedia, so
// it has to come before the page is placed.
void CZoruConceptPreview::VDrawConceptPreview() {
  VCalculatePaperMargin();
  // Inset of the motif from the paper's edge. With margins option 3 it stays at 1, because the
  // frame is then drawn 4 pixels further in by VDrawTextLines.
  m_nInset = m_bMarginsLayout != 0 && m_nMarginsOption != 3 ? 4 : 1;

  // The two pictures exist only during the paint.
  const int side = Width(m_rcWindow);
  MemoryDC memDC(CreateCompatibleDC(m_hWindowDC));
  // Made compatible with the window's context, not the new memory context: that one still holds
  // its initial monochrome bitmap and would yield a monochrome picture.
  GdiObject<HBITMAP> memBitmap(CreateCompatibleBitmap(m_hWindowDC, side, side));
  MemoryDC pageDC(CreateCompatibleDC(memDC.get()));
  GdiObject<HBITMAP> pageBitmap(CreateCompatibleBitmap(m_hWindowDC, Width(m_rcPaper), Height(m_rcPaper)));
  if (!memDC || !memBitmap || !pageDC || !pageBitmap) {
    // The control's context is held by a member and is not freed by leaving the function, so this
    // early exit must give it back. m_hMemDC and m_hPageDC have not been set yet.
    ReleaseDrawingContexts();
    return;
  }
  SelectedObject memSelected(memDC.get(), memBitmap.get());
  SelectedObject pageSelected(pageDC.get(), pageBitmap.get());
  m_hMemDC = memDC.get();
  m_hPageDC = pageDC.get();
  PreviewUtils::FillBackground(m_hPreviewWnd, m_hPageDC, m_rcWindow);

  m_rcPage = m_rcPaper;
  if (m_bRemoveTopBottom != 0) {
    // The trimmed edges are the paper's top and bottom. On a page that will be turned by a quarter
    // these are its left and right sides in the unturned page picture.
    if (Turned()) {
      m_rcPage.left += 2;
      m_rcPage.right -= 2;
    } else {
      m_rcPage.top += 2;
      m_rcPage.bottom -= 2;
    }
  }
  {
    SelectedObject brush(m_hPageDC, GetStockObject(WHITE_BRUSH));
    SelectedObject pen(m_hPageDC, GetStockObject(BLACK_PEN));
    Rectangle(m_hPageDC, m_rcPage.left, m_rcPage.top, m_rcPage.right, m_rcPage.bottom);
  }
  VDrawTextLines();
  VDrawPolygonE();
  VDrawBarGraph();
  // Washes a band 4 pixels wide just inside the outline, up to the dotted frame. It follows the
  // motif so that the text, letter and graph within the band fade too.
  if (m_bMarginsLayout != 0 && m_nMarginsOption == 3) {
    const auto [l, t, r, b] = m_rcPage;
    VFadeRect(m_hPageDC, RECT{l + 1, t + 1, r - 1, t + 5});
    VFadeRect(m_hPageDC, RECT{l + 1, t + 1, l + 5, b - 1});
    VFadeRect(m_hPageDC, RECT{r - 5, t + 1, r - 1, b - 1});
    VFadeRect(m_hPageDC, RECT{l + 1, b - 5, r - 1, b - 1});
  }

  if (m_bRollSymbol == 1) {
    VDrawRollSymbol();
  } else if (BIsRollInRange()) {
    VDrawLoadedSheet();
  } else {
    VClearMediaColumn();
  }
  // Works on the page picture alone, so it must run before VPlacePageOnMedia copies that picture;
  // the medium is not mirrored.
  VCheckAndDrawMirror();
  GdiFlush();
  // Leaves a world transform on the window picture that VPlacePageOnMedia uses and then resets. It
  // can also change m_nRotation, which the marks below read through Turned().
  VApplyRotation();
  VPlacePageOnMedia();

  bool marks = true;
  if (m_bRollSymbol != 0) {
    if (m_bCutter != 0) {
      // The page's height as it lies on the medium: after a quarter turn, that is the width of the
      // page picture.
      const int extent = Turned() ? Width(m_rcPage) : Height(m_rcPage);
      const int pageTop = std::min(Height(m_rcWindow) - extent, 130);
      const HMODULE resources = m_pConfigWorker != nullptr ? m_pConfigWorker->GetResourceModule() : nullptr;
      PreviewUtils::VDrawCutter(resources, m_hMemDC, m_rcMedia, pageTop);
    }
  } else {
    // For a loaded sheet, the edge marks depend on DIsBIDIAvailable(); for the roll symbol they do
    // not.
    marks = DIsBIDIAvailable();
  }
  if (marks) {
    if (m_bOverflowLeft != 0) VDrawOverflowEdge(1);
    if (m_bOverflowRight != 0) VDrawOverflowEdge(0);
  }
  if (m_bTooLong != 0 && m_bRollSymbol == 0 && DIsBIDIAvailable()) VDrawLengthLimit();

  // The finished picture goes to the control's context in one step; up to here that context only
  // served as the model for the bitmaps.
  RotateConceptPreview(m_hMemDC, m_hWindowDC, m_rcWindow);
  // The contexts belong to local objects that end with this function, so the members must not keep
  // their handles.
  m_hMemDC = nullptr;
  m_hPageDC = nullptr;
  ReleaseDrawingContexts();
}

void CZoruConceptPreview::VDrawTextLines() {
  const auto [l, t, r, b] = m_rcPaper;
  const int i = m_nInset;
  int x0 = l + i;
  int x1 = r - l - i;
  // Taken before the frame moves the edges in; the last line of a paragraph ends here, half way
  // across.
  const int xm = x1 / 2 + x0 / 2;
  int y = t + i;
  int yEnd = b - i;
  if (m_bMarginsLayout != 0) {
    // A dotted CreatePen pen has to be one pixel wide; a wider one draws solid.
    GdiObject<HPEN> dotted(CreatePen(PS_DOT, 1, 0));
    SelectedObject pen(m_hPageDC, dotted.get());
    SelectedObject brush(m_hPageDC, GetStockObject(NULL_BRUSH));
    if (m_nMarginsOption == 3) {
      Rectangle(m_hPageDC, x0 + 4, y + 4, x1 - 4, yEnd - 4);
    } else {
      Rectangle(m_hPageDC, x0, y, x1, yEnd);
      // Moves the text one pixel inside the frame so that the lines do not run over its dots.
      ++x0;
      ++y;
      --x1;
      --yEnd;
    }
  }
  // At least 2, which leaves a gap between lines and keeps the loop below advancing on a very
  // small page.
  const int pitch = std::max((std::max(r - l, b - t)) / 24, 2);
  const int paragraph = std::max((b - i - y) / 4, 3 * pitch);
  GdiObject<HPEN> grey(CreatePen(PS_SOLID, 1, kMidGrey));
  SelectedObject pen(m_hPageDC, grey.get());
  int left = 0;
  bool first = true;
  // left counts down the pixels remaining in a paragraph. On a 50 x 52 page with inset 4 the pitch
  // is 2 and paragraph is 10: an indented line at y 5, full lines at 7, 9, 11 and 13, a half line
  // at 15, and the next paragraph starts at 17.
  for (; y < yEnd; y += pitch, left -= pitch) {
    if (left > 0) {
      Line(m_hPageDC, x0, y, x1, y);
    } else if (first) {
      Line(m_hPageDC, x0 + i, y, x1, y);
      left = paragraph;
      first = false;
    } else {
      Line(m_hPageDC, x0, y, xm, y);
      first = true;
    }
  }
}

// Falls back to mode 1 after logging, so a missing worker or failed lookup still gives a picture.
// fullStop only selects the wording of the log line.
int CZoruConceptPreview::ColourMode(LPCWSTR method, bool fullStop) {
  if (m_pConfigWorker == nullptr) {
    ZLogMessage(LogLevel::Error, method, __LINE__,
                fullStop ? u"The config Worker is not yet set." : u"The config Worker is not yet set");
    return 1;
  }
  DWORD mode = 0;
  if (m_pConfigWorker->GetCurrentSelectedOption(kColourMode, &mode, nullptr) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, method, __LINE__,
                fullStop ? u"Cannot Retreive the option selected of the color option."
                         : u"Cannot Retreive the option selected of the color option");
    return 1;
  }
  return static_cast<int>(mode);
}

void CZoruConceptPreview::VDrawPolygonE() {
  const auto [l, t, r, b] = m_rcPaper;
  const int i = m_nInset;
  const int x0 = l + i;
  const int y0 = t + i;
  // The letter is 4 units wide and 5 high, a quarter of the shorter inner side. With 42 x 44
  // pixels inside the insets, u is 2 and the letter 8 x 10. The minimum of 1 keeps it from
  // collapsing.
  const int u = std::max(1, std::min(r - l - 2 * i, b - t - 2 * i) / 20);
  const RECT square = {x0, y0, x0 + 5 * u, y0 + 5 * u};
  // Clears the text lines behind the letter, which would otherwise show between its arms.
  FillRect(m_hPageDC, &square, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const MotifColours& colours = MotifOf(ColourMode(u"CZoruConceptPreview::VDrawPolygonE", false));
  const POINT letter[] = {{x0, y0},
                          {x0, y0 + 5 * u},
                          {x0 + 4 * u, y0 + 5 * u},
                          {x0 + 4 * u, y0 + 4 * u},
                          {x0 + u, y0 + 4 * u},
                          {x0 + u, y0 + 3 * u},
                          {x0 + 3 * u, y0 + 3 * u},
                          {x0 + 3 * u, y0 + 2 * u},
                          {x0 + u, y0 + 2 * u},
                          {x0 + u, y0 + u},
                          {x0 + 4 * u, y0 + u},
                          {x0 + 4 * u, y0}};
  GdiObject<HBRUSH> brush(CreateSolidBrush(colours.letter));
  SelectedObject pen(m_hPageDC, GetStockObject(NULL_PEN));
  SelectedObject selected(m_hPageDC, brush.get());
  Polygon(m_hPageDC, letter, 12);
}

void CZoruConceptPreview::VDrawBarGraph() {
  const auto [l, t, r, b] = m_rcPaper;
  const int i = m_nInset;
  // The graph is a square half as wide as the shorter inner side, in the lower left corner. On a
  // 50 x 52 page with inset 4, c is 42 and the square runs from (4, 27) to (25, 48).
  const int c = std::min(r - 2 * i - l, b - t - 2 * i);
  const RECT g = {l + i, b - i - c / 2, l + i + c / 2, b - i};
  // If the insets leave a negative half side, the square would be upside down, with its top below
  // its bottom.
  if (g.top > b - i) return;
  FillWithoutOutline(m_hPageDC, g.left, g.top, g.right, g.bottom, kWhite);
  const int u = std::max(1, c / 20);
  const MotifColours& colours = MotifOf(ColourMode(u"CZoruConceptPreview::VDrawBarGraph", true));
  // Each bar's left edge and top in units from the graph's left and top; two units wide.
  constexpr std::array<std::array<int, 2>, 4> kBars = {{{1, 7}, {3, 4}, {5, 5}, {7, 2}}};
  for (size_t bar = 0; bar < kBars.size(); ++bar) {
    // With u 2 and the square at (4, 27), the first bar has corners (6, 41) and (10, 48), and
    // fills up to column 8 and row 46.
    FillWithoutOutline(m_hPageDC, g.left + kBars[bar][0] * u, g.top + kBars[bar][1] * u,
                       g.left + (kBars[bar][0] + 2) * u, g.bottom, colours.bars[bar]);
  }
  GdiObject<HPEN> black(CreatePen(PS_SOLID, 1, 0));
  SelectedObject pen(m_hPageDC, black.get());
  SelectedObject brush(m_hPageDC, GetStockObject(NULL_BRUSH));
  // Drawn last and unfilled, so the frame stays whole over the bars.
  Rectangle(m_hPageDC, g.left, g.top, g.right, g.bottom);
}

void CZoruConceptPreview::VFadeRect(HDC target, const RECT& area) {
  PreviewUtils::FadeRect(m_hPreviewWnd, m_rcWindow, target, area);
}

template <typename Draw>
bool CZoruConceptPreview::DrawMediaColumn(int copyWidth, int copyHeight, Draw draw) {
  const int width = Width(m_rcWindow);
  const int height = Height(m_rcWindow);
  // The copy covers the window picture with background as well as the medium, so nothing drawn
  // there earlier survives. On false, callers that set m_rcMedia afterwards leave it as it was.
  GdiObject<HBITMAP> column(CreateCompatibleBitmap(m_hWindowDC, width, height));
  MemoryDC columnDC(CreateCompatibleDC(m_hMemDC));
  if (!column || !columnDC) return false;
  SelectedObject selected(columnDC.get(), column.get());
  PreviewUtils::FillBackground(m_hPreviewWnd, columnDC.get(), m_rcWindow);
  draw(columnDC.get());
  return BitBlt(m_hMemDC, m_rcWindow.left, m_rcWindow.top, copyWidth, copyHeight, columnDC.get(), m_rcWindow.left,
                m_rcWindow.top, SRCCOPY) != FALSE;
}

void CZoruConceptPreview::VDrawRollSymbol() {
  const auto [wl, wt, wr, wb] = m_rcWindow;
  // Set before drawing because the callback reads it. In a 150-pixel control with a 90-pixel
  // column, the medium spans x 55 to 145 and starts at y 12.
  m_rcMedia = RECT{wr - 5 - m_nMediaColumnWidth, wt + 12, wr - 5, wb};
  DrawMediaColumn(Width(m_rcWindow), Height(m_rcWindow),
                  [&](HDC dc) { PreviewUtils::VDrawRoll(dc, m_rcMedia, m_bTintedRoll != 0 ? kTintedRoll : kWhite); });
}

void CZoruConceptPreview::VDrawLoadedSheet() {
  const auto [wl, wt, wr, wb] = m_rcWindow;
  // Without a known length, the sheet is taken to be as long as the page lies, so the comparison
  // below cannot find the page too long.
  if (m_dMediaLength <= 0) {
    double length = m_dPageLength;
    double width = m_dPageWidth;
    VSwapForOrientation(length, width);
    m_dMediaLength = length;
  }
  double a = m_dPageWidth;
  double b = m_dPageLength;
  VSwapForOrientation(a, b);
  m_bTooLong = b > m_dMediaLength ? 1 : 0;
  // A height measured up from the window's bottom, despite the name. A 24-inch sheet on the
  // default scale gives 68 + 2 = 70, so its top is at y 80 in a 150-pixel control.
  m_nMediaTop = std::min(Px(m_dMediaLength), static_cast<int>(wb)) + 2;
  const int cw = m_nMediaColumnWidth;
  // The sheet stands on the window's bottom, as the page does and as the red lines that mark its
  // end and edges are measured: from the top, a longer sheet would look shorter, and one longer
  // than the window would not be drawn at all.
  const RECT sheet = {wr - 5 - cw, wb - m_nMediaTop, wr - 5, wb};
  const bool openAtTop = m_dMediaLength > m_dLongSheet;
  const int side = Width(m_rcWindow);
  if (!DrawMediaColumn(side, side, [&](HDC dc) {
        GdiObject<HPEN> grey(CreatePen(PS_SOLID, 1, kMidGrey));
        {
          SelectedObject pen(dc, grey.get());
          Line(dc, sheet.left, sheet.top, sheet.left + cw, sheet.top);
          // Runs to one pixel above the top so that the corner is drawn. The outline must be
          // closed, or the flood fill, which stops only at this grey, would spill over the
          // background.
          Line(dc, sheet.right, sheet.bottom - 1, sheet.right, sheet.top - 1);
          Line(dc, sheet.left, sheet.top, sheet.left, sheet.bottom);
          Line(dc, sheet.right, sheet.bottom - 1, sheet.left, sheet.bottom - 1);
          SelectedObject brush(dc, GetStockObject(WHITE_BRUSH));
          ExtFloodFill(dc, sheet.left + 1, sheet.top + 1, kMidGrey, FLOODFILLBORDER);
        }
        // The top edge is needed as a border for the fill, so it is whitened only afterwards.
        if (openAtTop) {
          SelectedObject pen(dc, GetStockObject(WHITE_PEN));
          Line(dc, sheet.left, sheet.top, sheet.left + cw, sheet.top);
        }
      })) {
    return;
  }
  m_rcMedia = sheet;
}

void CZoruConceptPreview::VClearMediaColumn() {
  // Without a medium there is no end or left edge to overflow, so flags from earlier steps must
  // not lead to marks.
  m_bTooLong = 0;
  m_bOverflowLeft = 0;
  const auto [wl, wt, wr, wb] = m_rcWindow;
  if (DrawMediaColumn(Width(m_rcWindow), Height(m_rcWindow), [](HDC) {})) {
    m_rcMedia = RECT{wr - m_nMediaColumnWidth - 5, wt + m_nMediaTop, wr - 5, wb};
  }
}

void CZoruConceptPreview::VCheckAndDrawMirror() {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CZoruConceptPreview::VCheckAndDrawMirror", __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is invalid");
    return;
  }
  DWORD mirror = 0;
  if (m_pConfigWorker->GetCurrentSelectedOption(kMirror, &mirror, nullptr) != ZORU_SUCCESS || mirror != 2) return;
  // A negative width covers the columns before its corner: the page's columns left to right - 1
  // change places, and the page keeps both its edges. One column more would read the column right
  // of the page, beyond the page picture.
  const auto [l, t, r, b] = m_rcPage;
  StretchBlt(m_hPageDC, r, t, l - r, b - t, m_hPageDC, l, t, r - l, b - t, SRCCOPY);
}

void CZoruConceptPreview::VApplyRotation() {
  // Adds 90 degrees to the turn chosen below: value 3 (270) becomes 4 (none), 4 becomes 6 (90), 6
  // becomes 0 (180), and the rest become 3.
  if (m_nProductType == 3 && m_nOrientation == 2) {
    // A further quarter turn.
    switch (m_nRotation) {
      case 3:
        m_nRotation = 4;
        break;
      case 4:
        m_nRotation = 6;
        break;
      case 6:
        m_nRotation = 0;
        break;
      default:
        m_nRotation = 3;
        break;
    }
  }
  const int pageWidth = Width(m_rcPage);
  const int pageHeight = Height(m_rcPage);
  if (pageWidth > pageHeight && ((m_nRotation == 5 && m_nPaperSource == 257) || m_nPaperSource == 259)) {
    m_nRotation = 3;
  }
  if (m_nRotation == 4) return;
  // Turning about the origin carries the page to negative coordinates; the shift brings it back.
  // For a half turn of a 50-pixel page it is 49, so column 0 lands on column 49 and the reverse.
  XFORM shift = {1, 0, 0, 1, 0, 0};
  int angle = 180;
  if (m_nRotation == 3) {
    angle = 270;
    shift.eDx = static_cast<FLOAT>(pageHeight);
  } else if (m_nRotation == 6) {
    angle = 90;
    shift.eDy = static_cast<FLOAT>(pageWidth);
  } else {
    shift.eDx = static_cast<FLOAT>(pageWidth - 1);
    shift.eDy = static_cast<FLOAT>(pageHeight - 1);
  }
  // A turn the device context refuses leaves the preview unturned; it is only a picture.
  static_cast<void>(PreviewUtils::VDrawRotate(angle, m_hMemDC, &shift));
}

void CZoruConceptPreview::VPlacePageOnMedia() {
  const RECT& m = m_rcMedia;
  GdiObject<HRGN> clip;
  if (m_bRollSymbol != 0) {
    // Reaches 20 pixels left of the roll below its top, so a page overflowing there remains partly
    // visible. The upper right corner is cut off at a slant.
    const POINT around[] = {{m.right + 1, m.bottom}, {m.left - 20, m.bottom}, {m.left - 20, m.top + 26},
                            {m.left, m.top + 26},    {m.left, m.top},         {m.right - 4, m.top},
                            {m.right + 1, m.top + 6}};
    clip.reset(CreatePolygonRgn(around, 7, WINDING));
  } else {
    clip.reset(CreateRectRgn(m_rcWindow.left + 2, m_rcWindow.top + 2, m.right + 2, m.bottom));
  }
  // A clip region is in device coordinates, so neither the turn nor the moved origin below shifts
  // it.
  SelectClipRgn(m_hMemDC, clip.get());

  const int pageWidth = Width(m_rcPage);
  const int pageHeight = Height(m_rcPage);
  int pw = pageWidth;
  int ph = pageHeight;
  const int shaved = m_bRemoveTopBottom != 0 ? 2 : 0;
  const int extent = Turned() ? ph : pw;
  const int cw = m_nMediaColumnWidth;
  // Distance from the page's right edge to the medium's. On a 68-pixel column, a 50-pixel page
  // gets 9 when centred and 18 for alignment 3, where the left edges meet. An 82-pixel page gets
  // -7 and -14 and sticks out to the right.
  int offset = -1;  // the page's right edge one pixel right of the medium's
  if (m_nAlignment == 2) offset = static_cast<int>(cw * 0.5 - extent * 0.5);
  if (m_nAlignment == 3) offset = cw - extent;
  // Skips the two trimmed rows, or columns on a turned page, that hold background and not page.
  POINT source = {0, shaved};
  if (Turned()) {
    std::swap(pw, ph);
    source = {shaved, 0};
  }
  POINT previous{};
  // The viewport origin applies after the world transform, so the page turns about its own corner
  // and is then moved to stand on the window's bottom.
  SetViewportOrgEx(m_hMemDC, m.right - offset - pw, Height(m_rcWindow) - ph, &previous);
  BitBlt(m_hMemDC, 0, 0, pageWidth, pageHeight, m_hPageDC, source.x, source.y, SRCCOPY);
  // Both the turn and the origin must be undone before the wash and the marks, which use plain
  // window coordinates.
  ModifyWorldTransform(m_hMemDC, nullptr, MWT_IDENTITY);
  SetViewportOrgEx(m_hMemDC, previous.x, previous.y, nullptr);

  // Runs after the page is placed so that the parts of it beyond the medium are washed out too,
  // and while the clip still applies.
  VFadeOutsideMedia();
  SelectClipRgn(m_hMemDC, nullptr);
}

void CZoruConceptPreview::VFadeOutsideMedia() {
  const RECT& m = m_rcMedia;
  const auto [wl, wt, wr, wb] = m_rcWindow;
  GdiObject<HPEN> grey(CreatePen(PS_SOLID, 1, kMidGrey));
  SelectedObject pen(m_hMemDC, grey.get());
  if (m_bRollSymbol != 0) {
    VFadeRect(m_hMemDC, RECT{wl, m.top + 25, m.left, wb});
    return;
  }
  if (!BIsRollInRange()) return;
  VFadeRect(m_hMemDC, RECT{wl, m.top, m.left, wb});
  VFadeRect(m_hMemDC, RECT{wl, wt, m.right, m.top});
  // The page and the wash may have covered the sheet's edges, so they are drawn again; a sheet
  // above m_dLongSheet stays open at the top.
  Line(m_hMemDC, m.left, m.bottom, m.left, m.top);
  if (!(m_dMediaLength > m_dLongSheet)) Line(m_hMemDC, m.left, m.top, m.right, m.top);
}

void CZoruConceptPreview::VDrawDashedRedLine(int fromX, int fromY, int toX, int toY) {
  const LOGBRUSH red = {BS_SOLID, kRed, 0};
  // A geometric pen, because a cosmetic one can only be one pixel wide.
  GdiObject<HPEN> dashed(ExtCreatePen(PS_GEOMETRIC | PS_DASH, 4, &red, 0, nullptr));
  SelectedObject pen(m_hMemDC, dashed.get());
  POINT previous{};
  MoveToEx(m_hMemDC, fromX, fromY, &previous);
  LineTo(m_hMemDC, toX, toY);
  MoveToEx(m_hMemDC, previous.x, previous.y, nullptr);
}

void CZoruConceptPreview::VDrawOverflowEdge(int side) {
  const auto [wl, wt, wr, wb] = m_rcWindow;
  const bool across = Turned() || (m_nOrientation == 2 && m_nProductType == 3);
  const int extent = across ? Width(m_rcPaper) : Height(m_rcPaper);
  // Side 0 is the right edge, any other the left. In a 150-pixel control with a 68-pixel column,
  // the lines stand at x 144 and 76.
  int x = side == 0 ? wr - 6 : wr - m_nMediaColumnWidth - 6;
  int y = wb - extent;
  if (m_bRollSymbol == 0) {
    // A page longer than the sheet is marked only up to the sheet's top; on a roll the line starts
    // no higher than y 12, where the symbol begins.
    if (extent > m_nMediaTop && m_nMediaTop > 0) {
      x += 4;
      y = wb - m_nMediaTop;
    }
  } else if (extent > wb - 12) {
    y = 12;
  }
  VDrawDashedRedLine(x, y, x, wb);
}

void CZoruConceptPreview::VDrawLengthLimit() {
  const auto [wl, wt, wr, wb] = m_rcWindow;
  const bool across = Turned() || (m_nOrientation == 2 && m_nProductType == 3);
  const int extent = across ? Height(m_rcPaper) : Width(m_rcPaper);
  const int y = wb - m_nMediaTop;
  // The line spans the page if it is narrower than the medium, else the medium. An 82-pixel page
  // on a 61-pixel sheet in a 150-pixel control gives a line from x 87 to 146.
  const int from = extent < m_nMediaColumnWidth ? wr - extent - 4 : wr - m_nMediaColumnWidth - 2;
  VDrawDashedRedLine(from, y, wr - 4, y);
}
