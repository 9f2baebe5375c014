/*
 * Draws a static control from a bitmap or, when the bitmap id is 0, from a system icon, and
 * reports double clicks to the plug-in for one feature. DrawItem chooses between DrawBitmap and
 * DrawSystemIcon. DrawBitmap composes the picture in memory over a background kept in
 * m_background, then copies the result to the control in one step. SetBitmapID only stores the id,
 * so a new bitmap appears at the next draw.
 */
#include "presentation/widgets/CZoruOwnerDrawnStaticControl.h"

#include <algorithm>

#include "presentation/widgets/IZoruWidgetOwner.h"
#include "uiplugin/contract/IZoruConfigUICallbacksIntf.h"
#include "uiplugin/contract/CZoruWidgetInfo.h"

namespace {

constexpr int kIconSide = 33;
constexpr int kDoubleClickFeature = 6003;

}  // namespace

CZoruOwnerDrawnStaticControl::CZoruOwnerDrawnStaticControl(CZoruWidgetInfo& info)
    : CZoruStaticControl(info), m_bitmapId(info.GetBitmapID()), m_iconId(info.GetIconID()) {}

void CZoruOwnerDrawnStaticControl::SetBitmapID(int id) {
  if (id == 0) return;
  m_bitmapId = id;
  m_bitmapChanged = true;
}

void CZoruOwnerDrawnStaticControl::OnControlDoubleClick(POINT screenPoint) {
  if (m_featureId != kDoubleClickFeature) return;
  HWND control = ControlWindow();
  RECT area;
  // The null test comes first because GetWindowRect needs a window. Rectangle and point are both
  // in screen coordinates, and the right and bottom edges lie outside: a rectangle from 100 to 150
  // takes 149 but not 150.
  if (control == nullptr || !GetWindowRect(control, &area) || !PtInRect(&area, screenPoint)) return;
  // The plug-in's answer changes nothing here: the message is handled either way.
  if (IZoruConfigUICallbacksIntf* callbacks = OwnerCallbacks()) {
    static_cast<void>(callbacks->OnControlClicked(kDoubleClickFeature));
  }
}

void CZoruOwnerDrawnStaticControl::DrawSystemIcon(const DRAWITEMSTRUCT& item) {
  GdiObject<HBRUSH> background(CreateSolidBrush(GetBkColor(item.hDC)));
  FillRect(item.hDC, &item.rcItem, background.get());
  // The system's own icons: shared, never destroyed.
  HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(m_iconId));
  if (icon != nullptr) DrawIconEx(item.hDC, 1, 1, icon, kIconSide, kIconSide, 0, nullptr, DI_NORMAL);
}

void CZoruOwnerDrawnStaticControl::DrawBitmap(const DRAWITEMSTRUCT& item) {
  GdiObject<HBITMAP> bitmap(LoadBitmapW(reinterpret_cast<HINSTANCE>(ResourceModule()), MAKEINTRESOURCEW(m_bitmapId)));
  if (!bitmap) return;
  BITMAP size{};
  GetObjectW(bitmap.get(), sizeof(size), &size);
  const int width = size.bmWidth;
  const int height = size.bmHeight;
  const int itemWidth = item.rcItem.right - item.rcItem.left;
  const int itemHeight = item.rcItem.bottom - item.rcItem.top;
  // The picture is composed over the whole control as well as the whole bitmap, so that a later,
  // larger bitmap of another option still finds the background behind its transparent pixels.
  const int canvasWidth = std::max(width, itemWidth);
  const int canvasHeight = std::max(height, itemHeight);
  MemoryDC picture(CreateCompatibleDC(item.hDC));
  SelectedObject pictureSelected(picture.get(), bitmap.get());
  // The mask: set (white) where the picture has its top-left pixel's colour.
  GdiObject<HBITMAP> mask(CreateBitmap(width, height, 1, 1, nullptr));
  MemoryDC maskDC(CreateCompatibleDC(item.hDC));
  SelectedObject maskSelected(maskDC.get(), mask.get());
  // A blit into a one-bit bitmap turns pixels of the source context's background colour white and
  // the others black, so this colour must be set before the copy.
  SetBkColor(picture.get(), GetPixel(picture.get(), 0, 0));
  BitBlt(maskDC.get(), 0, 0, width, height, picture.get(), 0, 0, SRCCOPY);
  // Captured at the first draw only, because later the context may already hold this control's own
  // picture.
  if (!m_background) {
    m_backgroundDC.reset(CreateCompatibleDC(item.hDC));
    m_background.reset(CreateCompatibleBitmap(item.hDC, canvasWidth, canvasHeight));
    SelectObject(m_backgroundDC.get(), m_background.get());
    BitBlt(m_backgroundDC.get(), 0, 0, canvasWidth, canvasHeight, item.hDC, item.rcItem.left, item.rcItem.top, SRCCOPY);
  }
  GdiObject<HBITMAP> composed(CreateCompatibleBitmap(item.hDC, canvasWidth, canvasHeight));
  MemoryDC composeDC(CreateCompatibleDC(item.hDC));
  SelectedObject composedSelected(composeDC.get(), composed.get());
  BitBlt(composeDC.get(), 0, 0, canvasWidth, canvasHeight, m_backgroundDC.get(), 0, 0, SRCCOPY);
  // Where the mask is white, the two XORs cancel and the background returns; where it is black,
  // the AND clears the pixel and the last XOR leaves the picture. Background 0x0F and picture 0xF0
  // give FF, FF, 0F in the first case and FF, 00, F0 in the second. composeDC must keep its
  // default black text and white background colours, which the mask is expanded with.
  BitBlt(composeDC.get(), 0, 0, width, height, picture.get(), 0, 0, SRCINVERT);
  BitBlt(composeDC.get(), 0, 0, width, height, maskDC.get(), 0, 0, SRCAND);
  BitBlt(composeDC.get(), 0, 0, width, height, picture.get(), 0, 0, SRCINVERT);
  BitBlt(item.hDC, 0, 0, itemWidth, itemHeight, composeDC.get(), 0, 0, SRCCOPY);
}

void CZoruOwnerDrawnStaticControl::DrawItem(const DRAWITEMSTRUCT* item) {
  if (item == nullptr || item->itemID == static_cast<UINT>(-1)) return;
  // Asks for one more paint with the background erased; clearing the flag keeps that paint from
  // asking again.
  if (m_bitmapChanged) {
    InvalidateRect(item->hwndItem, &item->rcItem, TRUE);
    m_bitmapChanged = false;
  }
  if (m_bitmapId == 0) {
    if (m_iconId != 0) DrawSystemIcon(*item);
    return;
  }
  DrawBitmap(*item);
}
