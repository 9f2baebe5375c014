// The two previews of the margins pop-up: the picture of the chosen layout (6319) and the page on
// the roll symbol with its margin indicators and bars (6087).
#include <winuser.h>
#include <wingdi_dc.h>

#include <algorithm>
#include <cmath>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/GdiObjects.h"
#include "uiplugin/model/FeatureInfo.h"
#include "uiplugin/model/FeatureUIInfo.h"
#include "uiplugin/pagelayout/CMarginLayoutFeature.h"
#include "uiplugin/pagelayout/LayoutFeatureIds.h"
#include "uiplugin/previewdraw/PreviewUtils.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

// Bitmaps of the resource library.
constexpr WORD kMarginsBackground = 260;
constexpr WORD kMarginIndicator = 215;
constexpr WORD kPaperPicture = 259;
constexpr WORD kMarginLine = 214;
// Only the size of this bitmap is used, as the source extent in DrawLayoutOnPaper.
constexpr WORD kLayoutSource = 109;

// The flood fill in ComposeMarginPreview stops at this colour, so it has to match the outline of
// the drawn roll.
constexpr COLORREF kPaperOutline = 0x808080;
constexpr COLORREF kWhitePaper = 0xFFFFFF;
constexpr double kPi = 3.1415925;

// Where the layout picture lands on the paper, by layout kind (kind 3 by enlargement).
constexpr RECT kPictureOnPaper[] = {
    {72, 114, 120, 88},   // kind 0: x, y, width, height
    {72, 114, 122, 90},   // kind 1
    {66, 108, 132, 102},  // kind 2
    {58, 102, 142, 114},  // kind 3, enlargement 0
    {60, 102, 134, 110},  // kind 3, enlargement 1
};

// The four translucent margin bars of the layouts that have them (kind 2; kind 3 with enlargement
// 0 and 1): the left and right edges at fixed places, the top and bottom edges measured from the
// paper's bottom Bp or from the picture's top Bp - Hb.
struct BarEdge {
  bool fromPaperBottom;
  int offset;
};
// Left and right are client pixels, which is why DrawTranslucentRect resets the world transform
// before drawing.
struct Bar {
  int left;
  BarEdge top;
  int right;
  BarEdge bottom;
};
constexpr bool kPaperBottom = true;
constexpr bool kPictureTop = false;
// The rows follow kind 2, then kind 3 with enlargement 0 and 1. Within a row the bars run left,
// right, top, bottom.
constexpr Bar kBars[3][4] = {
    {{62, {kPictureTop, 10}, 71, {kPaperBottom, -2}},
     {132, {kPictureTop, 10}, 140, {kPaperBottom, -2}},
     {71, {kPictureTop, 10}, 132, {kPictureTop, 18}},
     {69, {kPaperBottom, -8}, 132, {kPaperBottom, -2}}},
    {{65, {kPictureTop, 8}, 73, {kPaperBottom, 3}},
     {140, {kPictureTop, 10}, 148, {kPaperBottom, 6}},
     {73, {kPictureTop, 9}, 140, {kPictureTop, 17}},
     {69, {kPaperBottom, -3}, 140, {kPaperBottom, 5}}},
    {{68, {kPictureTop, 12}, 75, {kPaperBottom, 3}},
     {139, {kPictureTop, 10}, 145, {kPaperBottom, 3}},
     {75, {kPictureTop, 12}, 140, {kPictureTop, 20}},
     {69, {kPaperBottom, -3}, 140, {kPaperBottom, 3}}},
};

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The result applies first and then second; swapping the arguments changes where a turned picture
// lands.
XFORM Multiply(const XFORM& first, const XFORM& second) {
  XFORM result{};
  CombineTransform(&result, &first, &second);
  return result;
}

}  // namespace

// Returns 0 when the feature has no usable record, which DrawPreview takes as nothing to draw.
WORD CMarginLayoutFeature::PreviewBitmap(DWORD featureId) {
  _FEATURE_INFO* info = nullptr;
  if (m_pConfigWorker->GetFeatureInfo(&featureId, &info) != ZORU_SUCCESS || info == nullptr ||
      info->pUIInfo == nullptr) {
    return 0;
  }
  return static_cast<WORD>(info->pUIInfo->dwBitmapID);
}

// Fails only when the layout mode cannot be read. An unreadable or unknown option returns success
// and keeps the former kind and enlargement, which change only together: margins with option 3
// gives kind 2 and enlargement 0, borderless with option 2 gives kind 3 and enlargement 1.
DWORD CMarginLayoutFeature::ReadLayoutState() {
  DWORD mode = 0;
  if (m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureLayoutMode, &mode, nullptr) != ZORU_SUCCESS) {
    return ZORU_FAILURE;
  }
  DWORD option = 0;
  if (mode == layout::LayoutWithMargins) {
    if (m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureMarginOptions, &option, nullptr) == ZORU_SUCCESS &&
        option >= 1 && option <= 3) {
      m_nLayoutKind = static_cast<int>(option) - 1;
      m_nEnlargement = 0;
    }
  } else if (mode == layout::LayoutBorderless) {
    if (m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureImageEnlargement, &option, nullptr) == ZORU_SUCCESS &&
        (option == 1 || option == 2)) {
      m_nLayoutKind = 3;
      m_nEnlargement = static_cast<int>(option) - 1;
    }
  }
  return ZORU_SUCCESS;
}

DWORD CMarginLayoutFeature::DrawPreview(DWORD featureId, HWND window, LONG_PTR value) {
  constexpr WCHAR kMethod[] = u"CMarginLayoutFeature::DrawPreview";
  if (window == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"hWndHolder is NULL");
    return ZORU_FAILURE;
  }
  const HDC windowDC = GetDC(window);
  if (windowDC == nullptr) return ZORU_FAILURE;
  if (value == 0 || m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, value == 0 ? u"hInstance is NULL" : u"m_pConfigWorker is NULL");
    // The context was obtained before these checks, so this early exit has to release it itself.
    ReleaseDC(window, windowDC);
    return ZORU_FAILURE;
  }
  // Stored only after the checks, so a refused call leaves the value that escape 52 later passes
  // back in.
  m_hPreviewInstance = value;
  DWORD status = ReadLayoutState();
  if (status == ZORU_SUCCESS && featureId == LayoutPicture) {
    // Remembered even if no bitmap is found below, so later invalidations and redraws still know
    // the window.
    m_hLayoutPictureWindow = window;
    GetClientRect(window, &m_rcClient);
    const WORD bitmap = PreviewBitmap(LayoutPicture);
    if (bitmap != 0) DrawLayoutPicture(windowDC, bitmap);
  }
  if (status == ZORU_SUCCESS && featureId == MarginPreview) {
    m_hMarginPreviewWindow = window;
    // Both previews share m_rcClient, so it must be read again for this window before
    // DrawMarginPreview and its helpers measure from it.
    GetClientRect(window, &m_rcClient);
    const WORD bitmap = PreviewBitmap(MarginPreview);
    if (bitmap != 0) status = DrawMarginPreview(window, bitmap);
  }
  ReleaseDC(window, windowDC);
  return status;
}

// Reads the options afresh instead of using m_nLayoutKind, which may hold an earlier choice. With
// margin option 4 after option 3 the kind stays 2, yet nothing is drawn here.
void CMarginLayoutFeature::DrawLayoutPicture(HDC dc, WORD bitmapId) {
  const HMODULE resources = m_pConfigWorker->GetResourceModule();
  const int w = Width(m_rcClient);
  const int h = Height(m_rcClient);
  DWORD mode = 0;
  DWORD option = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureLayoutMode, &mode, nullptr));
  if (mode == layout::LayoutWithMargins) {
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureMarginOptions, &option, nullptr));
  } else if (mode == layout::LayoutBorderless) {
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureImageEnlargement, &option, nullptr));
  }
  const auto stretch = [&](WORD id, int x, int y, int width, int height) {
    const PreviewUtils::ResourceBitmap picture = PreviewUtils::LoadResourceBitmap(resources, id);
    MemoryDC source(CreateCompatibleDC(dc));
    if (!picture.bitmap || !source) return;
    // Locals are destroyed in reverse order, so the selection goes before the context and the
    // bitmap it refers to.
    SelectedObject selected(source.get(), picture.bitmap.get());
    SetGraphicsMode(dc, GM_ADVANCED);
    // NOMIRRORBITMAP keeps the picture from being flipped in a right-to-left window.
    StretchBlt(dc, x, y, width, height, source.get(), 0, 0, picture.width, picture.height, SRCCOPY | NOMIRRORBITMAP);
  };
  const bool margins = mode == layout::LayoutWithMargins && option >= 1 && option <= 3;
  const bool borderless = mode == layout::LayoutBorderless && (option == 1 || option == 2);
  if (margins && option == 1) {
    // The background goes first and stays visible as a frame 10 pixels wide: in a 200 by 200
    // client the picture covers 180 by 180 from (10, 10).
    stretch(kMarginsBackground, 0, 0, w, h);
    stretch(bitmapId, 10, 10, w - 20, h - 20);
  } else if (margins || borderless) {
    stretch(bitmapId, 0, 0, w, h);
  }
}

DWORD CMarginLayoutFeature::DrawMarginPreview(HWND window, WORD bitmapId) {
  PAINTSTRUCT paint{};
  const HDC paintDC = BeginPaint(window, &paint);
  if (paintDC == nullptr) return ZORU_FAILURE;
  const int side = Width(m_rcClient);
  MemoryDC composed(CreateCompatibleDC(paintDC));
  // Made compatible with the paint context, because a new memory context holds a monochrome bitmap
  // and would yield another one. The client's width serves for both sides.
  GdiObject<HBITMAP> picture(CreateCompatibleBitmap(paintDC, side, side));
  if (composed && picture) {
    SelectedObject selected(composed.get(), picture.get());
    m_hDrawingDC = composed.get();
    ComposeMarginPreview(window, composed.get(), bitmapId);
    // Turning comes last, so the roll, indicators, picture and bars all turn together.
    RotateConceptPreview(composed.get(), paintDC, m_rcClient);
    m_hDrawingDC = nullptr;
  }
  // Reached even when the memory context or bitmap could not be created, since each successful
  // BeginPaint needs its EndPaint. The preview then stays undrawn and the call still succeeds.
  EndPaint(window, &paint);
  return ZORU_SUCCESS;
}

void CMarginLayoutFeature::ComposeMarginPreview(HWND window, HDC composed, WORD bitmapId) {
  const auto [l, t, r, b] = m_rcClient;
  PreviewUtils::FillBackground(window, composed, m_rcClient);
  const int symbol = static_cast<int>(m_nPaperSymbolWidth);
  // In a 200 by 200 client with the width 93 this is left 85, top 12, right 179, bottom 182.
  m_rcPaperSymbol = RECT{r - 5 - symbol - 17, t + 12, r - 21, b - 18};
  PreviewUtils::VDrawRoll(composed, m_rcPaperSymbol, kWhitePaper);
  {
    SelectedObject brush(composed, GetStockObject(WHITE_BRUSH));
    // With that client the seed (50, 50) lies left of the roll, so the surroundings turn white up
    // to the outline. The roll must therefore already be drawn. The block ends the brush's
    // selection before the indicators follow.
    ExtFloodFill(composed, l + 50, t + 50, kPaperOutline, FLOODFILLBORDER);
  }
  // The indicators, the picture and the bars go onto the composed picture too, which reaches the
  // window once, whole, through RotateConceptPreview: a copy of the bare paper to the window first
  // would only show it unmarked (and, where the data file turns the picture, unturned) for a moment.
  DrawMarginIndicators(composed);
  // Must follow the indicators: it leaves a world transform on the context, which would shift
  // their coordinates, and its picture has to lie on top of them.
  DrawLayoutOnPaper(composed, bitmapId);
}

void CMarginLayoutFeature::DrawMarginIndicators(HDC dc) {
  const HMODULE resources = m_pConfigWorker->GetResourceModule();
  const PreviewUtils::ResourceBitmap indicator = PreviewUtils::LoadResourceBitmap(resources, kMarginIndicator);
  const PreviewUtils::ResourceBitmap paper = PreviewUtils::LoadResourceBitmap(resources, kPaperPicture);
  const PreviewUtils::ResourceBitmap line = PreviewUtils::LoadResourceBitmap(resources, kMarginLine);
  const bool borderless = m_nLayoutKind == 3;
  const int enlarged = borderless && m_nEnlargement == 1 ? 12 : 0;
  const int fitted = borderless && m_nEnlargement == 0 ? 9 : 0;
  const int clipped = m_nLayoutKind == 1 ? 3 : 0;
  const int inside = m_nLayoutKind == 2 ? 2 : 0;
  // At most one of the four corrections is non-zero, and kind 0 has none. With the paper's bottom
  // at 182 and a paper picture of height H, base is 182 - H for kinds 0 and 2, 179 - H for kind 1,
  // and 191 - H or 194 - H for borderless with enlargement 0 or 1. Kind 2 gets its 2 pixels in the
  // calls below.
  const int base = m_rcPaperSymbol.bottom - paper.height + enlarged + fitted - clipped;
  PreviewUtils::DrawTransparent(dc, indicator, m_rcPaperSymbol.left - indicator.width, inside + base - 1,
                                indicator.width, indicator.height);
  // The line takes the paper's width, not its bitmap's: with the paper from 85 to 179 it runs from
  // 83 to 177.
  PreviewUtils::DrawTransparent(dc, line, m_rcPaperSymbol.left - 2, inside + base + 3,
                                m_rcPaperSymbol.right - m_rcPaperSymbol.left, line.height);
}

void CMarginLayoutFeature::SetRotationTransform(double degrees, HDC source, HDC target, const XFORM& then) {
  const double radians = degrees * kPi / 180.0;
  BITMAP picture{};
  // The picture's size comes from the bitmap selected in source, so the caller must select it
  // first.
  GetObjectW(GetCurrentObject(source, OBJ_BITMAP), sizeof(picture), &picture);
  // For a 200 by 200 client and a 160 by 120 bitmap the shift is -(200 - 80) = -120 across and
  // -(200 - 60) = -140 down.
  const XFORM toCorner = {1,
                          0,
                          0,
                          1,
                          static_cast<FLOAT>(-(Width(m_rcClient) - picture.bmWidth * 0.5)),
                          static_cast<FLOAT>(-(Height(m_rcClient) - picture.bmHeight * 0.5))};
  const auto cosine = static_cast<FLOAT>(std::cos(radians));
  const auto sine = static_cast<FLOAT>(std::sin(radians));
  const XFORM turn = {cosine, sine, -sine, cosine, 0, 0};
  // The order is shift, turn, then the caller's transform. With that shift, 180 degrees and a
  // final move by (90, 134), a point (x, y) lands at (210 - x, 274 - y).
  const XFORM whole = Multiply(Multiply(toCorner, turn), then);
  // SetWorldTransform fails unless the context is in advanced mode. It replaces the earlier
  // transform, so successive calls do not add up.
  SetGraphicsMode(target, GM_ADVANCED);
  SetWorldTransform(target, &whole);
}

void CMarginLayoutFeature::DrawLayoutOnPaper(HDC dc, WORD bitmapId) {
  const HMODULE resources = m_pConfigWorker->GetResourceModule();
  const PreviewUtils::ResourceBitmap picture = PreviewUtils::LoadResourceBitmap(resources, bitmapId);
  const PreviewUtils::ResourceBitmap source = PreviewUtils::LoadResourceBitmap(resources, kLayoutSource);
  MemoryDC pictureDC(CreateCompatibleDC(dc));
  // Leaving here also skips the margin bars, and the context keeps its transform.
  if (!picture.bitmap || !pictureDC) return;
  SelectedObject selected(pictureDC.get(), picture.bitmap.get());
  const XFORM onPaper = {1, 0, 0, 1, 90, 134};
  SetRotationTransform(180.0, pictureDC.get(), dc, onPaper);
  // Kinds 0 to 2 use their own row; kind 3 uses row 3, or 4 when enlarged. The max keeps a
  // negative kind from becoming a huge index.
  const size_t row = m_nLayoutKind < 3 ? static_cast<size_t>(std::max(m_nLayoutKind, 0)) : 3 + (m_nEnlargement == 1);
  const RECT& place = kPictureOnPaper[row];
  // In this table right and bottom hold a width and a height, so they go in directly, without
  // Width or Height.
  StretchBlt(dc, place.left, place.top, place.right, place.bottom, pictureDC.get(), 0, 0, source.width, source.height,
             SRCCOPY);
  // Removes the half turn but not the shift: in the example above, points still move by -30 and
  // -6. Drawing added after this in client pixels must first reset the transform.
  SetRotationTransform(0.0, pictureDC.get(), dc, onPaper);
  // The bars come after the picture because they fade what is already there.
  if (m_nLayoutKind >= 2) DrawMarginBars(dc, picture.height);
}

void CMarginLayoutFeature::DrawMarginBars(HDC dc, int pictureHeight) {
  // Expects kind 2 or 3: a lower kind would pick a borderless row, so the caller filters those
  // out.
  const Bar(&bars)[4] = kBars[m_nLayoutKind == 2 ? 0 : 1 + (m_nEnlargement == 1 ? 1 : 0)];
  const int paperBottom = m_rcPaperSymbol.bottom;
  const int pictureTop = paperBottom - pictureHeight;
  // With the paper's bottom at 182 and a picture 120 high, the picture's top is 62. The first bar
  // of kind 2 then spans 62 to 71 across and 72 to 180 down.
  const auto at = [&](const BarEdge& edge) { return (edge.fromPaperBottom ? paperBottom : pictureTop) + edge.offset; };
  for (const Bar& bar : bars) DrawTranslucentRect(dc, RECT{bar.left, at(bar.top), bar.right, at(bar.bottom)});
}

void CMarginLayoutFeature::DrawTranslucentRect(HDC dc, const RECT& area) {
  // Needs the advanced mode that SetRotationTransform has already set. MWT_IDENTITY ignores the
  // matrix argument, so null is allowed.
  ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
  PreviewUtils::FadeRect(m_hMarginPreviewWindow, m_rcClient, dc, area);
}
