// Device contexts and graphics objects: making, selecting, describing and deleting them.
#include <algorithm>
#include <cstring>
#include <string>

#include "DcCall.h"
#include "GdiStock.h"
#include "standin/GdiDrawing.h"
#include "standin/PrinterNames.h"

namespace {

// The screen: one true-colour surface for the process, made on first use.
constexpr LONG kScreenWidth = 1024;
constexpr LONG kScreenHeight = 768;

// The holder is allocated once and not freed, so the bitmap also outlives the destruction of
// static objects. Callers share the same pixels: what one screen context draws, another one reads.
std::shared_ptr<GdiBitmap> ScreenBitmap() {
  static const auto* screen =
      new std::shared_ptr<GdiBitmap>(GdiBitmap::Create(kScreenWidth, kScreenHeight, 32, true, {}, false));
  return *screen;
}

// Compares without regard to case, folding the letters a to z alone, so "display" and "Display"
// match too. A null name is not the display.
bool IsDisplay(LPCWSTR name) {
  if (name == nullptr) return false;
  std::u16string text;
  for (const WCHAR* p = name; *p != 0; ++p) text.push_back(*p >= u'a' && *p <= u'z' ? *p - u'a' + u'A' : *p);
  return text == u"DISPLAY";
}

// The answer convention of GetObjectW: a null buffer asks for the full size, otherwise as much of
// the record as fits is copied and that count returned. A 16-byte LOGPEN asked for with c = 8
// gives its first 8 bytes and the answer 8; c of 0 or less with a buffer is refused.
template <typename T>
int CopyOut(const T& record, int c, LPVOID pv) {
  if (pv == nullptr) return sizeof(T);
  const int n = std::min<int>(c, sizeof(T));
  if (n <= 0) return RefusedCall(0);
  std::memcpy(pv, &record, static_cast<size_t>(n));
  return n;
}

HGDIOBJ Registered(const std::shared_ptr<GdiObject>& object) { return GdiObject::Register(object); }

// The visible area is the union of the rectangles, which may overlap. With a count of 0 the
// context gets null and not an empty region, so "no limit given" stays distinct from rectangles
// that cover nothing.
HDC ContextOver(DeviceContext::Kind kind, std::shared_ptr<GdiBitmap> bitmap, POINT origin, const RECT* visible,
                UINT count) {
  GdiRegion area;
  for (UINT i = 0; i < count; ++i) area = GdiRegion::Combine(area, GdiRegion(visible[i]), RGN_OR);
  return DeviceContext::Create(kind, std::move(bitmap), origin, count != 0 ? &area : nullptr);
}

}  // namespace

extern "C" {

// Only the driver name is compared with the display's; whatever else comes in goes the printer's
// way and needs a device name. A driver without a device therefore ends with
// ERROR_INVALID_PRINTER_NAME, and both names null with ERROR_INVALID_PARAMETER.
HDC WINAPI CreateDCW(LPCWSTR pwszDriver, LPCWSTR pwszDevice, LPCWSTR, const void*) {
  if (pwszDriver == nullptr && pwszDevice == nullptr) return RefusedCall<HDC>(nullptr);
  if (IsDisplay(pwszDriver)) return standin::CreateScreenDC({0, 0}, nullptr, 0);
  // A printer's context is made for a printer there is: a wrong name gets the error its opening gets.
  const DWORD refused = pwszDevice != nullptr ? standin::CheckPrinterName(pwszDevice) : ERROR_INVALID_PRINTER_NAME;
  if (refused != ERROR_SUCCESS) {
    SetLastError(refused);
    return nullptr;
  }
  // A printer's context: it measures and enumerates fonts (the machine's and the printer's own),
  // and has no surface to draw on here (drawing on it fails with ERROR_NOT_SUPPORTED).
  HDC printer = DeviceContext::Create(DeviceContext::Kind::kPrinter, nullptr, {0, 0}, nullptr);
  DeviceContext* context = DeviceContext::Find(printer);
  // Storing the name can throw after the context is registered. The handle has not reached the
  // caller yet, so it is deleted here or nobody could delete it.
  try {
    if (context != nullptr && pwszDevice != nullptr) context->SetDeviceName(pwszDevice);
  } catch (...) {
    DeviceContext::Delete(printer);
    throw;
  }
  return printer;
}

// The given context is only checked for being valid; nothing is taken over from it. Null is
// allowed and gives the same kind of memory context.
HDC WINAPI CreateCompatibleDC(HDC hdc) {
  if (hdc != nullptr && ContextOf(hdc) == nullptr) return nullptr;
  return DeviceContext::Create(DeviceContext::Kind::kMemory, nullptr, {0, 0}, nullptr);
}

BOOL WINAPI DeleteDC(HDC hdc) { return DeviceContext::Delete(hdc) ? TRUE : RefusedCall(); }

// Looks the context up with Find and not ContextOf, so an unknown handle answers 0 without
// touching the last error, just as an unknown index does.
int WINAPI GetDeviceCaps(HDC hdc, int index) {
  DeviceContext* dc = DeviceContext::Find(hdc);
  if (dc == nullptr) return 0;
  const GdiBitmap* bitmap = dc->state().bitmap.get();
  const bool printer = dc->GetKind() == DeviceContext::Kind::kPrinter;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
      return dc->Dpi();
    case TECHNOLOGY:
      return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZRES:
      return bitmap != nullptr ? bitmap->Width() : 0;
    case VERTRES:
      return bitmap != nullptr ? bitmap->Height() : 0;
    case BITSPIXEL:
      // With no bitmap to ask, a printer answers 24 bits and another kind of context 32.
      return bitmap != nullptr ? static_cast<int>(bitmap->BitsPerPixel()) : (printer ? 24 : 32);
    case PLANES:
      return 1;
    case NUMCOLORS:
      return -1;  // more than a palette holds
    case RASTERCAPS:
      return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHDIB;
    default:
      return 0;
  }
}

int WINAPI SaveDC(HDC hdc) {
  DeviceContext* dc = ContextOf(hdc);
  return dc != nullptr ? dc->SaveState() : 0;
}

// Takes a level that SaveDC returned, or -1 for the latest one. Restoring a level uses it up
// together with those saved after it, so asking for it again is refused.
BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  return dc->RestoreState(nSavedDC) ? TRUE : RefusedCall();
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
  DeviceContext* dc = ContextOf(hdc);
  const std::shared_ptr<GdiObject> object = GdiObject::Find(h);
  // Both lookups are judged together: an unknown context also ends with ERROR_INVALID_PARAMETER,
  // which replaces the error ContextOf has set.
  if (dc == nullptr || object == nullptr) return RefusedCall<HGDIOBJ>(nullptr);
  if (object->Type() == OBJ_REGION) {
    // A region selected is a copy made the clip region; the answer is its kind.
    return reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(SelectClipRgn(hdc, reinterpret_cast<HRGN>(h))));
  }
  // Select answers null when the context does not take the object, for instance a bitmap that is
  // selected in another context; the caller then sees a refused call.
  HGDIOBJ previous = dc->Select(object);
  return previous != nullptr ? previous : RefusedCall<HGDIOBJ>(nullptr);
}

// Unregister decides whether the handle may go: an object still selected in a context is kept and
// the call fails, so callers select the previous object back first.
BOOL WINAPI DeleteObject(HGDIOBJ ho) { return GdiObject::Unregister(ho) ? TRUE : RefusedCall(); }

// Contexts have a lookup of their own and are tried first. Screen, surface and printer contexts
// share OBJ_DC; the memory kind alone has its own type.
DWORD WINAPI GetObjectType(HGDIOBJ h) {
  if (DeviceContext* dc = DeviceContext::Find(reinterpret_cast<HDC>(h))) {
    return dc->GetKind() == DeviceContext::Kind::kMemory ? OBJ_MEMDC : OBJ_DC;
  }
  const std::shared_ptr<GdiObject> object = GdiObject::Find(h);
  return object != nullptr ? object->Type() : RefusedCall<DWORD>(0);
}

HGDIOBJ WINAPI GetStockObject(int i) {
  const std::shared_ptr<GdiObject> object = GdiStock::Object(i);
  return object != nullptr ? object->Handle() : nullptr;
}

// Only the bitmap is tested for null, as a printer's context is made without one. The pen, brush,
// font and palette are used directly, so the state must hold one of each at any time.
HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return nullptr;
  const DeviceContext::State& s = dc->state();
  switch (type) {
    case OBJ_BITMAP:
      return s.bitmap != nullptr ? s.bitmap->Handle() : nullptr;
    case OBJ_PEN:
    case OBJ_EXTPEN:
      return s.pen->Handle();
    case OBJ_BRUSH:
      return s.brush->Handle();
    case OBJ_FONT:
      return s.font->Handle();
    case OBJ_PAL:
      return s.palette->Handle();
    default:
      return RefusedCall<HGDIOBJ>(nullptr);
  }
}

int WINAPI GetObjectW(HANDLE h, int c, LPVOID pv) {
  const std::shared_ptr<GdiObject> object = GdiObject::Find(h);
  if (object == nullptr) return RefusedCall(0);
  switch (object->Type()) {
    case OBJ_BITMAP: {
      auto* bitmap = static_cast<GdiBitmap*>(object.get());
      // A DIB section has two descriptions. A size query or a buffer of at least
      // sizeof(DIBSECTION) gets the long one; a caller passing sizeof(BITMAP) gets the plain
      // BITMAP below, not the cut-off start of the long record.
      if (bitmap->IsDibSection() && (pv == nullptr || c >= static_cast<int>(sizeof(DIBSECTION)))) {
        DIBSECTION ds;
        bitmap->Describe(&ds);
        return CopyOut(ds, c, pv);
      }
      BITMAP bm;
      bitmap->Describe(&bm);
      return CopyOut(bm, c, pv);
    }
    case OBJ_PEN: {
      const auto* pen = static_cast<const GdiPen*>(object.get());
      const LOGPEN lp{pen->style, POINT{pen->width, 0}, pen->color};
      return CopyOut(lp, c, pv);
    }
    case OBJ_EXTPEN: {
      const auto* pen = static_cast<const GdiPen*>(object.get());
      const EXTLOGPEN ep{pen->style, static_cast<DWORD>(pen->width), BS_SOLID, pen->color, 0, 0, {0}};
      return CopyOut(ep, c, pv);
    }
    case OBJ_BRUSH: {
      const auto* brush = static_cast<const GdiBrush*>(object.get());
      const LOGBRUSH lb{brush->style, brush->color,
                        brush->pattern != nullptr ? reinterpret_cast<ULONG_PTR>(brush->pattern->Handle()) : 0};
      return CopyOut(lb, c, pv);
    }
    case OBJ_FONT:
      return CopyOut(static_cast<const GdiFont*>(object.get())->LogFont(), c, pv);
    case OBJ_PAL: {
      // A palette is described by its number of entries alone, as one WORD; the colours themselves
      // are not copied.
      const WORD entries = static_cast<WORD>(static_cast<const GdiPalette*>(object.get())->entries.size());
      return CopyOut(entries, c, pv);
    }
    default:
      return RefusedCall(0);
  }
}

BOOL WINAPI GdiFlush() { return TRUE; }

// The entries follow the header in memory, so the caller's block must really hold palNumEntries of
// them. They are copied, and the block may be freed after the call.
HPALETTE WINAPI CreatePalette(const LOGPALETTE* plpal) {
  if (plpal == nullptr || plpal->palVersion != 0x300 || plpal->palNumEntries == 0) {
    return RefusedCall<HPALETTE>(nullptr);
  }
  std::vector<PALETTEENTRY> entries(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
  return reinterpret_cast<HPALETTE>(Registered(std::make_shared<GdiPalette>(std::move(entries))));
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hPal, BOOL) {
  DeviceContext* dc = ContextOf(hdc);
  const auto palette = GdiObject::FindAs<GdiPalette>(hPal, OBJ_PAL);
  if (dc == nullptr || palette == nullptr) return RefusedCall<HPALETTE>(nullptr);
  return reinterpret_cast<HPALETTE>(dc->Select(palette));
}

// No entries are remapped, hence 0 for a valid context; GDI_ERROR tells the failure apart from
// that.
UINT WINAPI RealizePalette(HDC hdc) { return ContextOf(hdc) != nullptr ? 0 : GDI_ERROR; }

HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) {
  const DWORD style = static_cast<DWORD>(iStyle) & PS_STYLE_MASK;
  if (style > PS_INSIDEFRAME) return RefusedCall<HPEN>(nullptr);
  // A wide pen draws solid: only one-pixel pens have the cosmetic styles.
  const DWORD effective = cWidth > 1 && style != PS_NULL && style != PS_INSIDEFRAME ? PS_SOLID : style;
  // A negative width is stored as 0.
  return reinterpret_cast<HPEN>(Registered(std::make_shared<GdiPen>(effective, std::max(cWidth, 0), color, false)));
}

HPEN WINAPI ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle, const DWORD* pstyle) {
  if (plbrush == nullptr || plbrush->lbStyle != BS_SOLID) return RefusedCall<HPEN>(nullptr);
  const bool user = (iPenStyle & PS_STYLE_MASK) == PS_USERSTYLE;
  // Dashes and PS_USERSTYLE must come together: PS_USERSTYLE without an array is refused, and so
  // is PS_SOLID with 2 dashes. A count whose array is null counts as no dashes. More than 16
  // entries are refused before anything is copied.
  if (user != (cStyle != 0 && pstyle != nullptr) || cStyle > 16) return RefusedCall<HPEN>(nullptr);
  if ((iPenStyle & PS_TYPE_MASK) == PS_COSMETIC && cWidth != 1) return RefusedCall<HPEN>(nullptr);
  auto pen = std::make_shared<GdiPen>(iPenStyle, static_cast<LONG>(cWidth), plbrush->lbColor, true);
  // The pen takes its own copy of the dash lengths, so the caller's array need not outlive the
  // call.
  if (user) pen->userStyle.assign(pstyle, pstyle + cStyle);
  return reinterpret_cast<HPEN>(Registered(pen));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  return reinterpret_cast<HBRUSH>(Registered(std::make_shared<GdiBrush>(BS_SOLID, color)));
}

HBRUSH WINAPI CreatePatternBrush(HBITMAP hbm) {
  const auto source = GdiObject::FindAs<GdiBitmap>(hbm, OBJ_BITMAP);
  if (source == nullptr) return RefusedCall<HBRUSH>(nullptr);
  // The brush keeps a copy: later drawing on the bitmap does not change it.
  auto copy =
      GdiBitmap::Create(source->Width(), source->Height(), source->BitsPerPixel(), source->IsTopDown(),
                        source->BitsPerPixel() <= 8 ? source->Colors() : std::vector<ULONG>(), source->IsDibSection());
  // Copying the source's byte count is right only because the copy was made with the same size,
  // depth, row order and kind. Changing one of those arguments above would make the two buffers
  // differ. The colour table travels separately, for depths up to 8 bits.
  std::memcpy(copy->Bits(), source->Bits(), source->ByteSize());
  auto brush = std::make_shared<GdiBrush>(BS_PATTERN, 0);
  brush->pattern = std::move(copy);
  return reinterpret_cast<HBRUSH>(Registered(brush));
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* plbrush) {
  if (plbrush == nullptr) return RefusedCall<HBRUSH>(nullptr);
  switch (plbrush->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(plbrush->lbColor);
    case BS_NULL:
      // No new object is made: the caller gets the shared stock brush, so two such calls return
      // the same handle.
      return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_PATTERN:
      // For a pattern brush lbHatch carries the bitmap's handle, not a hatch style.
      return CreatePatternBrush(reinterpret_cast<HBITMAP>(plbrush->lbHatch));
    default:
      return RefusedCall<HBRUSH>(nullptr);
  }
}

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* lplf) {
  if (lplf == nullptr) return RefusedCall<HFONT>(nullptr);
  return reinterpret_cast<HFONT>(Registered(std::make_shared<GdiFont>(*lplf)));
}

HFONT WINAPI CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                         DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                         DWORD iQuality, DWORD iPitchAndFamily, LPCWSTR pszFaceName) {
  LOGFONTW lf{};
  lf.lfHeight = cHeight;
  lf.lfWidth = cWidth;
  lf.lfEscapement = cEscapement;
  lf.lfOrientation = cOrientation;
  lf.lfWeight = cWeight;
  // Compared with 0 before narrowing: a plain cast to BYTE would turn a flag of 0x100 into 0.
  lf.lfItalic = static_cast<BYTE>(bItalic != 0);
  lf.lfUnderline = static_cast<BYTE>(bUnderline != 0);
  lf.lfStrikeOut = static_cast<BYTE>(bStrikeOut != 0);
  lf.lfCharSet = static_cast<BYTE>(iCharSet);
  lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
  lf.lfQuality = static_cast<BYTE>(iQuality);
  lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
  // Stops one short of LF_FACESIZE, so a long name is cut to 31 characters and the zero from lf{}
  // stays behind it as the terminator. A null name leaves the face name empty.
  for (size_t i = 0; pszFaceName != nullptr && i + 1 < LF_FACESIZE && pszFaceName[i] != 0; ++i) {
    lf.lfFaceName[i] = pszFaceName[i];
  }
  return CreateFontIndirectW(&lf);
}

}  // extern "C"

namespace standin {

// The context shares ownership of the bitmap and draws on it directly, without selecting it, so
// the same bitmap can be selected into a memory context meanwhile. A count without rectangles is
// refused before the list is read.
HDC CreateSurfaceDC(HBITMAP surface, POINT origin, const RECT* visible, UINT count) {
  auto bitmap = GdiObject::FindAs<GdiBitmap>(surface, OBJ_BITMAP);
  if (bitmap == nullptr || (count != 0 && visible == nullptr)) return RefusedCall<HDC>(nullptr);
  return ContextOver(DeviceContext::Kind::kSurface, std::move(bitmap), origin, visible, count);
}

HDC CreateScreenDC(POINT origin, const RECT* visible, UINT count) {
  if (count != 0 && visible == nullptr) return RefusedCall<HDC>(nullptr);
  return ContextOver(DeviceContext::Kind::kScreen, ScreenBitmap(), origin, visible, count);
}

}  // namespace standin
