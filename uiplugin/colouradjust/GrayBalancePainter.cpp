/*
 * Paints a dialog's two preview pictures and its three colour pads on request. Requests enter at
 * DrawPreview, which keeps the window's parent as the dialog; DrawPad and DrawPreview24 look their
 * controls up through it, so they need an earlier request. VDrawColorPreviewBmp recolours the
 * colour table of a palette bitmap and hands a 24-bit one to DrawPreview24, which recolours the
 * pixels instead. DrawPad builds a pad off screen from these calls and DarkenRect, then copies it
 * to the control in one step. Adjusted colours come from the dialog state's engine or, for a disc
 * control, from a temporary one.
 */
#include "uiplugin/colouradjust/GrayBalancePainter.h"

#include <winbase.h>
#include <winuser.h>

#include <cstring>

#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/GdiObjects.h"
#include "common/ownership/LocalBlock.h"
#include "common/ownership/ScopeExit.h"
#include "uiplugin/colouradjust/PackedDibResource.h"
#include "uiplugin/colouradjust/ResourceBitmapCopy.h"
#include "uiplugin/model/FeatureInfo.h"
#include "uiplugin/model/FeatureUIInfo.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

// The disc's centre pixel in both directions. A pad's point is counted from here, x to the right
// and y upwards.
constexpr int PadCentre = 50;

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

// A screen-compatible picture: a memory context with its own bitmap selected.
class MemoryPicture {
 public:
  MemoryPicture(HDC compatibleWith, int width, int height)
      : m_dc(CreateCompatibleDC(compatibleWith)), m_bitmap(CreateCompatibleBitmap(compatibleWith, width, height)) {
    // m_previous doubles as the success flag: it stays null when the context, the bitmap or the
    // selection fails, and operator bool reports just that.
    if (m_dc && m_bitmap) m_previous = SelectObject(m_dc.get(), m_bitmap.get());
  }
  ~MemoryPicture() {
    // The bitmap has to leave the context before the members are destroyed, because GDI does not
    // delete a bitmap that is still selected.
    if (m_previous != nullptr) SelectObject(m_dc.get(), m_previous);
  }
  MemoryPicture(const MemoryPicture&) = delete;
  MemoryPicture& operator=(const MemoryPicture&) = delete;
  explicit operator bool() const { return m_previous != nullptr; }
  HDC Dc() const { return m_dc.get(); }

 private:
  MemoryDC m_dc;
  GdiObject<HBITMAP> m_bitmap;
  HGDIOBJ m_previous = nullptr;
};

void FillWith(HDC dc, const RECT& rect, COLORREF colour) {
  GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
  FillRect(dc, &rect, brush.get());
}

// The empty BeginPaint and EndPaint pair validates the window, so its pending paint request is
// dropped without a pixel being drawn.
void PaintNothing(HWND window) {
  PAINTSTRUCT paint{};
  if (BeginPaint(window, &paint) != nullptr) EndPaint(window, &paint);
}

}  // namespace

GrayBalancePainter::GrayBalancePainter(CZoruConfigWorker* worker, IGrayBalanceDialogState& state)
    : m_pConfigWorker(worker), m_state(state) {}

HMODULE GrayBalancePainter::ResourceModule() const {
  return m_pConfigWorker != nullptr ? m_pConfigWorker->GetResourceModule() : nullptr;
}

bool GrayBalancePainter::SetupZonePreview(int controlId, GrayBalanceTransform& transform) const {
  for (size_t pad = 0; pad < Pads.size(); ++pad) {
    if (Pads[pad].disc != controlId) continue;
    // Moves the level's midpoint to zero: level 50 leaves the lightness alone, 20 gives -30 and 90
    // gives +40.
    GrayBalanceTransform::LightnessInputs lightness = {m_state.ZoneLevel(static_cast<int>(pad)) - 50, 0, 0, 0};
    transform.SetLightness(lightness);
    GrayBalanceTransform::ZoneBlock zones = GrayBalanceTransform::DefaultZones;
    transform.SetZones(zones);
    return true;
  }
  return false;
}

// The result may refer to the caller's temporary, so that object has to live as long as the
// reference is used.
const GrayBalanceTransform& GrayBalancePainter::TransformFor(int controlId, GrayBalanceTransform& temporary) const {
  return SetupZonePreview(controlId, temporary) ? temporary : m_state.Transform();
}

DWORD GrayBalancePainter::DrawPreview(DWORD featureId, HWND window) {
  // A request without a window keeps the dialog of the request before it.
  if (window != nullptr) m_hDialog = GetParent(window);
  DWORD status = ZORU_SUCCESS;
  if (featureId == FeatureAfterPreview || featureId == FeatureBeforePreview) {
    if (window == nullptr) return ZORU_FAILURE;
    if (m_pConfigWorker != nullptr) {
      _FEATURE_INFO* info = nullptr;
      status = m_pConfigWorker->GetFeatureInfo(&featureId, &info);
      // A failed query or missing UI information gives bitmap 0. Painting still runs its course,
      // and the query's status is what the caller gets back.
      const WORD bitmapId =
          status == ZORU_SUCCESS && info != nullptr && info->pUIInfo != nullptr ? LOWORD(info->pUIInfo->dwBitmapID) : 0;
      // The engine is brought up to date before either picture is drawn, since the after picture
      // reads it through TransformFor.
      m_state.UpdateTransform(window);
      PAINTSTRUCT paint{};
      const HDC dc = BeginPaint(window, &paint);
      if (dc == nullptr) return ZORU_FAILURE;
      const bool after = featureId == FeatureAfterPreview;
      // The plain bitmap goes down first and the preview covers it, so there is still a picture
      // when VDrawColorPreviewBmp returns early.
      DrawBackgroundBitmap(window, dc, bitmapId);
      VDrawColorPreviewBmp(m_hDialog, dc, bitmapId, after ? ControlAfterPreview : ControlBeforePreview, POINT{0, 0},
                           after, SRCCOPY);
      EndPaint(window, &paint);
    }
  }
  if (m_pConfigWorker == nullptr || m_hDialog == nullptr) return status;
  bool padRequest = false;
  bool knobRequest = false;
  // The window does not say which kind of request this is; the feature is looked up among the
  // pads' paint and knob features.
  for (const Pad& pad : Pads) {
    padRequest = padRequest || featureId == pad.padFeature;
    knobRequest = knobRequest || featureId == pad.knobFeature;
  }
  if (padRequest) {
    // A paint request for one pad redraws all three, each with its own zone level.
    for (int pad = 0; pad < static_cast<int>(Pads.size()); ++pad) DrawPad(pad, m_state.ZoneLevel(pad));
  }
  if (padRequest || knobRequest) {
    // With a single balance the first and last knobs are hidden and the middle one stays. This
    // follows the pad drawing, so the knobs are placed after their pads.
    m_state.PlaceKnob(0, m_state.SingleBalance());
    m_state.PlaceKnob(1, false);
    m_state.PlaceKnob(2, m_state.SingleBalance());
  }
  return status;
}

void GrayBalancePainter::DrawBackgroundBitmap(HWND window, HDC dc, WORD bitmapId) {
  (void)window;
  CopyResourceBitmap(ResourceModule(), dc, bitmapId, POINT{0, 0});
}

void GrayBalancePainter::VDrawColorPreviewBmp(HWND dialog, HDC dc, WORD bitmapId, int controlId, POINT offset,
                                              bool adjusted, DWORD rop) {
  GrayBalanceTransform temporary;
  if (dc == nullptr) return;
  RECT client{};
  GetClientRect(GetDlgItem(dialog, controlId), &client);
  SetMapMode(dc, MM_ANISOTROPIC);
  const PackedDibResource dib(ResourceModule(), bitmapId);
  if (!dib) return;
  // A 24-bit bitmap has no colour table to recolour, so it takes the road that changes each pixel.
  if (dib.BitsPerPixel() == 24) {
    DrawPreview24(dc, bitmapId, controlId, offset, adjusted, rop);
    return;
  }
  const DWORD count = dib.ColourCount();
  // Room for the header and one RGBQUAD per colour: 256 colours need 40 + 1024 bytes. The
  // resource's own table is left untouched.
  LocalBlock info(LocalAlloc(LPTR, sizeof(BITMAPINFOHEADER) + count * sizeof(RGBQUAD)));
  if (!info) return;
  auto* copy = BlockAs<BITMAPINFO>(info);
  std::memcpy(&copy->bmiHeader, &dib.Header(), sizeof(BITMAPINFOHEADER));
  // The 8 bytes cover LOGPALETTE's version, its count and the one entry it declares, so the block
  // holds one entry more than count.
  LocalBlock paletteRecord(LocalAlloc(LPTR, 8 + count * sizeof(PALETTEENTRY)));
  if (!paletteRecord) {
    // The place named here ends up in the log under another class's name, and the tests compare it
    // word for word.
    ThrowVOZException(u"CZoruAdvancedGrayscaleFeature::VDrawColorPreviewBmp", __LINE__, E_OUTOFMEMORY,
                      u"Allocation failed");
  }
  auto* palette = BlockAs<LOGPALETTE>(paletteRecord);
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<WORD>(count);
  const GrayBalanceTransform& transform = TransformFor(controlId, temporary);
  for (DWORD k = 0; k < count; ++k) {
    const RGBQUAD& from = dib.Colours()[k];
    int32_t red = from.rgbRed;
    int32_t green = from.rgbGreen;
    int32_t blue = from.rgbBlue;
    if (adjusted) transform.AdjustColor(from.rgbRed, from.rgbGreen, from.rgbBlue, &red, &green, &blue);
    // The two tables order their channels differently, RGBQUAD blue first and PALETTEENTRY red
    // first. The casts keep the low byte only, so AdjustColor's results have to lie within 0 to
    // 255.
    copy->bmiColors[k] = RGBQUAD{static_cast<BYTE>(blue), static_cast<BYTE>(green), static_cast<BYTE>(red), 0};
    palette->palPalEntry[k] =
        PALETTEENTRY{static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue), 0};
  }
  GdiObject<HPALETTE> created(CreatePalette(palette));
  if (!created) return;
  const HPALETTE previous = SelectPalette(dc, created.get(), FALSE);
  RealizePalette(dc);
  // CreatePalette has taken its own copy of the entries, so the record can go before the drawing.
  paletteRecord.reset();
  // The pixels come straight from the resource as indexes; only the table passed with them is the
  // adjusted copy, so the cost of adjusting grows with the colours and not with the picture's
  // size.
  StretchDIBits(dc, offset.x, offset.y, offset.x + Width(client), offset.y + Height(client), 0, 0, dib.Width(),
                dib.Height(), dib.Bits(), copy, DIB_RGB_COLORS, SRCCOPY);
  // The former palette goes back before `created` is destroyed, as a palette still selected must
  // not be deleted.
  SelectPalette(dc, previous, FALSE);
}

void GrayBalancePainter::DrawPreview24(HDC dc, WORD bitmapId, int controlId, POINT offset, bool adjusted, DWORD rop) {
  GrayBalanceTransform temporary;
  const PackedDibResource dib(ResourceModule(), bitmapId);
  if (!dib || dib.BitsPerPixel() != 24) return;
  const int width = dib.Width();
  const int height = dib.Height();
  const BITMAPINFO* sourceInfo = dib.Info();
  const uint8_t* sourceBits = dib.Bits();
  // Declared outside the branch because sourceInfo and sourceBits may point into it until
  // SetDIBits has read them.
  LocalBlock copy;
  if (adjusted) {
    const GrayBalanceTransform& transform = TransformFor(controlId, temporary);
    copy = dib.AdjustedCopy24([&transform](uint8_t& red, uint8_t& green, uint8_t& blue) {
      int32_t newRed = red;
      int32_t newGreen = green;
      int32_t newBlue = blue;
      // The results go into separate integers, and the references are written only after all three
      // channels have been computed.
      transform.AdjustColor(red, green, blue, &newRed, &newGreen, &newBlue);
      red = static_cast<uint8_t>(newRed);
      green = static_cast<uint8_t>(newGreen);
      blue = static_cast<uint8_t>(newBlue);
    });
    if (!copy) return;
    sourceInfo = BlockAs<BITMAPINFO>(copy);
    // Without a colour table the pixels follow the header directly.
    sourceBits = reinterpret_cast<const uint8_t*>(BlockAs<BITMAPINFOHEADER>(copy) + 1);
  }
  const HWND control = GetDlgItem(m_hDialog, controlId);
  RECT place{};
  GetWindowRect(control, &place);
  // Turns the screen rectangle into the control's own coordinates, reading the RECT as two points.
  // A borderless control of 160 by 120 gives 0, 0, 160, 120, so right and bottom serve as width
  // and height below.
  MapWindowPoints(nullptr, control, reinterpret_cast<POINT*>(&place), 2);
  MemoryPicture picture(dc, width, height);
  if (!picture) return;
  const HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(picture.Dc(), OBJ_BITMAP));
  SetDIBits(dc, bitmap, 0, static_cast<UINT>(height), sourceBits, sourceInfo, DIB_RGB_COLORS);
  SetStretchBltMode(dc, HALFTONE);
  BitBlt(dc, offset.x + place.left, offset.y + place.top, place.right, place.bottom, picture.Dc(), place.left,
         place.top, rop);
}

void GrayBalancePainter::DarkenRect(HDC dc, const RECT& rect, POINT offset, BYTE alpha) {
  if (dc == nullptr) return;
  MemoryDC black(CreateCompatibleDC(dc));
  if (!black) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = Width(rect);
  info.bmiHeader.biHeight = Height(rect);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // The new section's pixels are zero, which is black, and nothing is drawn into them.
  GdiObject<HBITMAP> section(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!section) return;
  SelectedObject selected(black.get(), section.get());
  // With no per-pixel alpha each channel keeps (255 - alpha) / 255 of its value: white under alpha
  // 127 becomes 128.
  AlphaBlend(dc, rect.left + offset.x, rect.top + offset.y, Width(rect), Height(rect), black.get(), 0, 0, Width(rect),
             Height(rect), BLENDFUNCTION{AC_SRC_OVER, 0, alpha, 0});
}

void GrayBalancePainter::DrawPad(int pad, int level) {
  const Pad& ids = Pads[static_cast<size_t>(pad)];
  const HWND outer = GetDlgItem(m_hDialog, ids.outer);
  const HWND disc = GetDlgItem(m_hDialog, ids.disc);
  const HWND knob = GetDlgItem(m_hDialog, ids.knob);
  const HWND swatch = GetDlgItem(m_hDialog, ids.swatch);
  // A pad is drawn only when all four controls exist; otherwise nothing is invalidated or painted.
  if (outer == nullptr || disc == nullptr || knob == nullptr || swatch == nullptr) return;
  RECT outerClient{};
  RECT discClient{};
  RECT swatchClient{};
  RECT outerPlace{};
  RECT discPlace{};
  RECT knobPlace{};
  GetClientRect(outer, &outerClient);
  GetClientRect(disc, &discClient);
  GetClientRect(swatch, &swatchClient);
  GetWindowRect(outer, &outerPlace);
  GetWindowRect(disc, &discPlace);
  GetWindowRect(knob, &knobPlace);

  // BeginPaint clips to the invalid area, so the whole ring is invalidated first. FALSE leaves the
  // old pixels unerased.
  InvalidateRect(outer, nullptr, FALSE);
  InvalidateRect(knob, nullptr, FALSE);
  PAINTSTRUCT paint{};
  const HDC shown = BeginPaint(outer, &paint);
  if (shown == nullptr) return;
  ScopeExit endPaint([&] { EndPaint(outer, &paint); });
  // Read before anything is painted. The corner lies outside the ring's circle and is refilled
  // with this same colour, so the next paint finds it again.
  const COLORREF background = GetPixel(shown, 0, 0);

  const HDC display = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  ScopeExit deleteDisplay([&] { DeleteDC(display); });
  // Both pictures are made compatible with the display, as a bitmap made for a fresh memory
  // context would be monochrome.
  MemoryPicture composed(display, Width(outerClient), Height(outerClient));
  MemoryPicture darkened(display, Width(discClient), Height(discClient));
  if (!composed || !darkened) return;

  // The ring on the dialog's background, inside the pad's circle.
  FillWith(composed.Dc(), outerClient, background);
  GdiObject<HRGN> ring(
      CreateEllipticRgn(outerClient.left + 1, outerClient.top + 1, outerClient.right + 1, outerClient.bottom + 1));
  SelectClipRgn(composed.Dc(), ring.get());
  VDrawColorPreviewBmp(m_hDialog, composed.Dc(), BitmapRing, ids.outer, POINT{3, 2}, false, SRCCOPY);

  // The colour disc darkened to the zone's grey level.
  PatBlt(darkened.Dc(), 0, 0, Width(discClient), Height(discClient), WHITENESS);
  GdiObject<HRGN> discShape(
      CreateEllipticRgn(discClient.left - 1, discClient.top - 1, discClient.right + 1, discClient.bottom + 1));
  SelectClipRgn(darkened.Dc(), discShape.get());
  VDrawColorPreviewBmp(m_hDialog, darkened.Dc(), BitmapDisc, ids.disc, POINT{0, 0}, false, SRCCOPY);
  // A higher level darkens more: level 25 gives alpha 63, level 50 gives 127.
  DarkenRect(darkened.Dc(), discClient, POINT{0, 0}, static_cast<BYTE>(static_cast<int>(level * 2.55) & 0xFF));

  // The colour under the knob.
  DWORD x = 0;
  DWORD y = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(ids.featureX, &x, nullptr));
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(ids.featureY, &y, nullptr));
  // Taken from the disc after darkening, and from a picture the knob is never drawn on. The point
  // 20, 30 reads pixel 70, 20, because y grows upwards in the options and downwards in the
  // picture.
  const COLORREF swatchColour =
      GetPixel(darkened.Dc(), static_cast<int>(x) + PadCentre, PadCentre - static_cast<int>(y));

  BitBlt(composed.Dc(), discPlace.left - outerPlace.left, discPlace.top - outerPlace.top, Width(discClient),
         Height(discClient), darkened.Dc(), 0, 0, SRCAND);
  // The knob is drawn without the circular clip, so the ring's edge does not cut it.
  SelectClipRgn(composed.Dc(), nullptr);
  // Above level 50 the disc is more than half darkened, and MERGEPAINT ORs in the inverted knob,
  // turning its black pixels white. Up to 50, SRCAND leaves them black.
  VDrawColorPreviewBmp(m_hDialog, composed.Dc(), BitmapKnob, ids.knob,
                       POINT{knobPlace.left - outerPlace.left, knobPlace.top - outerPlace.top}, false,
                       level > 50 ? MERGEPAINT : SRCAND);
  BitBlt(shown, 0, 0, Width(outerClient), Height(outerClient), composed.Dc(), 0, 0, SRCCOPY);
  // The guard serves the early returns above. From here the paint is ended by hand, before the
  // swatch's begins, and must not be ended twice.
  endPaint.Dismiss();
  EndPaint(outer, &paint);

  InvalidateRect(swatch, nullptr, FALSE);
  PAINTSTRUCT swatchPaint{};
  const HDC swatchDc = BeginPaint(swatch, &swatchPaint);
  if (swatchDc != nullptr) {
    FillWith(swatchDc, swatchClient, swatchColour);
    EndPaint(swatch, &swatchPaint);
  }
  // The knob is a child of the pad's area: validating it keeps it from painting over the pad.
  PaintNothing(knob);
}
